#!/usr/bin/env bash
# Draws the fourteen category icons (gold on transparent) with ImageMagick at
# 8x, then stores them at 14 px and 28 px (the @2x file for sharp screens).
# The PNGs are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
gold='#FFD700'
dark='#101419'
draw() {  # name, then ImageMagick drawing arguments on a 112 x 112 canvas
  local name=$1
  shift
  convert -size 112x112 xc:none -fill "$gold" -stroke none "$@" /tmp/tarnwick-icon-$$.png
  convert /tmp/tarnwick-icon-$$.png -filter Lanczos -resize 28x28 "$name@2x.png"
  convert /tmp/tarnwick-icon-$$.png -filter Lanczos -resize 14x14 "$name.png"
  rm -f /tmp/tarnwick-icon-$$.png
}
draw animals -draw "ellipse 56,76 24,20 0,360" -draw "circle 24,48 24,34" -draw "circle 44,26 44,12" \
  -draw "circle 68,26 68,12" -draw "circle 88,48 88,34"
draw arts -draw "ellipse 56,58 48,42 0,360" -fill "$dark" -draw "circle 74,80 74,70" \
  -draw "circle 32,50 32,42" -draw "circle 50,30 50,22" -draw "circle 74,34 74,26"
draw food -draw "circle 56,66 56,28" -draw "rectangle 52,10 60,32" -draw "ellipse 76,22 16,8 0,360"
draw funny -draw "circle 56,56 56,10" -fill "$dark" -draw "circle 40,44 40,35" -draw "circle 72,44 72,35" \
  -fill none -stroke "$dark" -strokewidth 9 -draw "arc 30,44 82,86 20,160"
draw history -draw "polygon 12,34 56,8 100,34" -draw "rectangle 18,38 94,46" -draw "rectangle 24,50 38,90" \
  -draw "rectangle 49,50 63,90" -draw "rectangle 74,50 88,90" -draw "rectangle 12,94 100,104"
draw money -draw "circle 56,56 56,8" -fill "$dark" -font DejaVu-Sans-Bold -pointsize 66 -gravity center \
  -annotate +0+2 "£"
draw names -draw "circle 56,34 56,10" -draw "ellipse 56,104 42,40 180,360"
draw places -draw "circle 56,42 56,8" -draw "polygon 24,52 56,108 88,52" -fill "$dark" -draw "circle 56,42 56,28"
draw premium -draw "polygon 12,84 12,30 36,56 56,18 76,56 100,30 100,84" -draw "rectangle 12,90 100,102"
draw professions -fill none -stroke "$gold" -strokewidth 9 -draw "roundrectangle 38,16 74,44 6,6" \
  -stroke none -fill "$gold" -draw "roundrectangle 8,36 104,98 10,10" -fill "$dark" -draw "rectangle 8,60 104,66"
draw science -draw "polygon 42,10 70,10 70,44 102,100 10,100 42,44" -fill "$dark" -draw "circle 44,80 44,73" \
  -draw "circle 66,72 66,66" -draw "rectangle 34,10 78,16"
draw sport -draw "circle 56,56 56,8" -fill none -stroke "$dark" -strokewidth 7 -draw "arc -18,20 46,92 -60,60" \
  -draw "arc 66,20 130,92 120,240"
draw trades -draw "translate 56,56 rotate -45 rectangle -7,-14 7,50" -draw "translate 56,56 rotate -45 roundrectangle -36,-38 36,-14 5,5"
draw vehicles -draw "polygon 28,56 42,28 78,28 94,56" -draw "roundrectangle 6,52 106,86 12,12" -fill "$dark" \
  -draw "polygon 36,54 46,36 74,36 84,54" -stroke "$gold" -strokewidth 6 -draw "circle 30,86 30,74" -draw "circle 82,86 82,74"
