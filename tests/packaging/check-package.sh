#!/usr/bin/env bash
# Builds the Debian package from an already built tree and checks it the way a
# distribution would look at it: what it installs (nothing more, nothing less),
# its control fields, and that the desktop entry, the AppStream metadata and the
# icons agree with each other and pass their validators. Installs nothing.
#
#   tests/packaging/check-package.sh [BUILD_DIR]   (default: $TARNWICK_BUILD_DIR or build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-${TARNWICK_BUILD_DIR:-$root/build}}" && pwd)"
id=uk.tarnwick.Tarnwick

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# --- build the package -------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack did not build the package" >&2
  exit 1
fi
debs=("$work"/out/tarnwick_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  cat "$work/cpack.log" >&2
  echo "FAIL: expected one tarnwick_*.deb, found: ${debs[*]}" >&2
  exit 1
fi
deb="${debs[0]}"
echo "package: $(basename "$deb")"

# --- what it installs --------------------------------------------------------
expected_files=(
  ./usr/bin/tarnwick
  ./usr/bin/tarnwick-demo
  ./usr/bin/tarnwick-service
  "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  "./usr/share/icons/hicolor/48x48/apps/$id.png"
  "./usr/share/icons/hicolor/128x128/apps/$id.png"
  "./usr/share/icons/hicolor/256x256/apps/$id.png"
  ./usr/share/doc/tarnwick/copyright
)
dpkg-deb -c "$deb" >"$work/contents"
# Regular files only (directories end in "/"), as "MODE PATH".
awk '$1 !~ /^d/ { print $1, $6 }' "$work/contents" | sort -k2 >"$work/files"
printf '%s\n' "${expected_files[@]}" | sort >"$work/expected"
if ! diff <(awk '{ print $2 }' "$work/files") "$work/expected" >"$work/files.diff"; then
  fail "package files differ from the expected list (< in package only, > missing):"
  cat "$work/files.diff" >&2
fi
for prog in tarnwick tarnwick-demo tarnwick-service; do
  mode="$(awk -v p="./usr/bin/$prog" '$2 == p { print $1 }' "$work/files")"
  [[ $mode == -rwxr-xr-x ]] || fail "/usr/bin/$prog has mode '${mode:-missing}', not -rwxr-xr-x"
done
if awk '$1 !~ /^d/ && $2 != "root/root" { bad = 1 } END { exit !bad }' "$work/contents"; then
  fail "files not owned by root/root:"
  awk '$2 != "root/root"' "$work/contents" >&2
fi

# --- control fields ----------------------------------------------------------
dpkg-deb --info "$deb" >"$work/info"
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == tarnwick ]] || fail "Package is '$(field Package)', not tarnwick"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not the project's $version"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Section) ]] || fail "no Section"
[[ -n $(field Description) ]] || fail "no Description"
[[ -n $(field Architecture) && $(field Architecture) != all ]] || fail "Architecture is '$(field Architecture)'"
depends="$(field Depends)"
[[ -n $depends ]] || fail "no Depends (shared library dependencies were not computed)"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libcurl4 libc6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# --- the files themselves ----------------------------------------------------
root_fs="$work/root"
dpkg-deb -x "$deb" "$root_fs"
desktop="$root_fs/usr/share/applications/$id.desktop"
metainfo="$root_fs/usr/share/metainfo/$id.metainfo.xml"

if [[ -f $desktop ]]; then
  # Errors make it exit non-zero; warnings only print. Hints are advice, not faults.
  if ! desktop-file-validate "$desktop" >"$work/dfv" 2>&1 || grep -qi 'warning' "$work/dfv"; then
    fail "desktop-file-validate:"
    cat "$work/dfv" >&2
  fi
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [[ $(entry Exec) =~ ^tarnwick($|[[:space:]]) ]] || fail "desktop Exec is '$(entry Exec)', not tarnwick"
  [[ $(entry Icon) == "$id" ]] || fail "desktop Icon is '$(entry Icon)', not $id"
  [[ $(entry Categories) == *Utility\;* ]] || fail "desktop Categories lacks Utility"
  for word in registration plate "number plate"; do
    grep -Eq "^Keywords=(.*;)?$word;" "$desktop" || fail "desktop Keywords lacks '$word'"
  done
fi

if [[ -f $metainfo ]]; then
  if ! appstreamcli validate --no-net --explain "$metainfo" >"$work/asv" 2>&1; then
    fail "appstreamcli validate:"
    cat "$work/asv" >&2
  fi
  grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $id.desktop"
fi

# The programs as packaged report the project's version, without a display.
for prog in tarnwick tarnwick-demo tarnwick-service; do
  [[ -x $root_fs/usr/bin/$prog ]] || continue
  said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root_fs/usr/bin/$prog" --version 2>&1)" || true
  [[ $said == "$prog $version" ]] || fail "$prog --version says '$said', not '$prog $version'"
done

# PNG width and height are bytes 16..23, big-endian.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 48 128 256; do
  png="$root_fs/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -f $png ]] || continue
  [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$size px icon is not a PNG"
  [[ $(png_size "$png") == "${size}x${size}" ]] || fail "$size px icon is $(png_size "$png")"
done
svg="$root_fs/usr/share/icons/hicolor/scalable/apps/$id.svg"
if [[ -f $svg ]] && ! grep -q '<svg' "$svg"; then fail "scalable icon is not an SVG"; fi

if ((failures > 0)); then
  echo "--- dpkg-deb --info" >&2
  cat "$work/info" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "Depends: $depends"
echo "package checks passed"
