#!/usr/bin/env bash
# Renders the application icon's PNG sizes from the scalable one, next to it in
# the hicolor layout that the install copies. The PNGs are committed, so a build
# never needs this: run it after changing the SVG (needs rsvg-convert, package
# librsvg2-bin).
set -euo pipefail
hicolor="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/icons/hicolor"
id=uk.tarnwick.Tarnwick
svg="$hicolor/scalable/apps/$id.svg"

for size in 48 128 256; do
  dir="$hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$dir/$id.png"
  echo "$dir/$id.png"
done
