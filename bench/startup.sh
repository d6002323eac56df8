#!/usr/bin/env bash
# Whole-process start-up, side by side: the bare four-tab Qt window, the same
# window making one HTTPS request through libcurl once it is up, and the
# product's window (with its service at a loopback port nothing listens on),
# each started RUNS times in turn under Xvfb. For every run it takes the wall
# time from launch to the window being mapped (the root window's MapNotify, as
# xev sees it), the peak resident memory up to that moment (the process is
# stopped there and its VmHWM read), and, after letting it run on for two
# seconds (the product has then probed the service and loaded its libraries),
# the peak over the whole run as /usr/bin/time -v reports it, and the CPU time.
# Prints the medians and the ratios: start and the first frame's memory against
# the bare window, the memory after 2 s against the bare window that made its
# HTTPS request (the product has made its own by then).
#   bench/startup.sh [RUNS] [OTHER]  (default 10; needs xvfb, x11-utils, time)
# OTHER, when given, is a third program measured in the same runs (an earlier
# build of the product, say), so that before and after compare side by side.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARNWICK_BUILD_DIR:-$root/build}"
runs="${1:-10}"
other="${2:-}"
bare="$build/bench/bare_tab_window"
product="$build/bench/tarnwick_startup_client"
for program in "$bare" "$product" ${other:+"$other"}; do
  [[ -x "$program" ]] || { echo "missing $program: run scripts/build first" >&2; exit 1; }
done

if [[ -z "${DISPLAY:-}" || "${TARNWICK_STARTUP_INNER:-}" != 1 ]]; then
  exec env TARNWICK_STARTUP_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One launch of a program with its arguments: prints
# "<ms to mapped> <peak KiB at the first frame> <cpu ms> <peak KiB after 2 s>".
measure() {
  local program=$1 events="$work/events" timing="$work/time"
  shift
  : >"$events"
  stdbuf -oL xev -root -event substructure >"$events" 2>/dev/null &
  local watcher=$!
  sleep 0.3
  local start
  start=$(date +%s%N)
  /usr/bin/time -v -o "$timing" "$program" "$@" >/dev/null 2>&1 &
  local runner=$!
  local mapped=""
  for _ in $(seq 1 2000); do
    if grep -q '^MapNotify' "$events"; then
      mapped=$(date +%s%N)
      break
    fi
    sleep 0.002
  done
  local child first
  child=$(pgrep -P "$runner" | head -n1)
  kill -STOP "$child" 2>/dev/null || true
  first=$(awk '/^VmHWM:/ {print $2}' "/proc/$child/status" 2>/dev/null || echo 0)
  kill -CONT "$child" 2>/dev/null || true
  kill "$watcher" 2>/dev/null || true
  sleep 2
  kill -TERM "$child" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  [[ -n "$mapped" ]] || { echo "the window never appeared: $program" >&2; exit 1; }
  local kib user sys
  kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$timing")
  user=$(awk -F': ' '/User time/ {print $2}' "$timing")
  sys=$(awk -F': ' '/System time/ {print $2}' "$timing")
  echo "$(((mapped - start) / 1000000)) $first $(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}') $kib"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >"$work/bare" && : >"$work/https" && : >"$work/product" && : >"$work/other"
for _ in $(seq 1 "$runs"); do
  measure "$bare" >>"$work/bare"
  measure "$bare" --https >>"$work/https"
  measure "$product" >>"$work/product"
  [[ -z "$other" ]] || measure "$other" >>"$work/other"
done

report() {
  local label=$1 file=$2
  printf '%-12s map %5s ms   peak at first frame %6s KiB   peak after 2 s %6s KiB   cpu %5s ms\n' "$label" \
    "$(cut -d' ' -f1 "$file" | median)" "$(cut -d' ' -f2 "$file" | median)" "$(cut -d' ' -f4 "$file" | median)" \
    "$(cut -d' ' -f3 "$file" | median)"
}
echo "start-up over $runs runs each (medians)"
report bare "$work/bare"
report bare+https "$work/https"
report tarnwick "$work/product"
[[ -z "$other" ]] || report other "$work/other"
# Start and the first frame against the bare window; 2 s against the bare
# window that made its HTTPS request.
ratios() {
  local label=$1 file=$2
  awk -v label="$label" -v bm="$(cut -d' ' -f1 "$work/bare" | median)" -v pm="$(cut -d' ' -f1 "$file" | median)" \
    -v bk="$(cut -d' ' -f2 "$work/bare" | median)" -v pk="$(cut -d' ' -f2 "$file" | median)" \
    -v hl="$(cut -d' ' -f4 "$work/https" | median)" -v pl="$(cut -d' ' -f4 "$file" | median)" \
    'BEGIN {printf "%-12s map %.2f x bare   peak at first frame %.2f x bare   peak after 2 s %.2f x bare+https\n", label, pm / bm, pk / bk, pl / hl}'
}
ratios ratio "$work/product"
[[ -z "$other" ]] || ratios other "$work/other"
