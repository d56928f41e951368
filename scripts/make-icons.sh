#!/usr/bin/env bash
# Renders the program icon (data/resource/art/veltara.svg) into the hicolor
# sizes the desktop menus and the package use: data/icons/hicolor/<n>x<n>/apps.
# The PNGs are committed, so building never needs the converter; run this
# again after changing the icon (needs rsvg-convert, Debian librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
for n in 16 22 24 32 48 64 128 256; do
  dir="data/icons/hicolor/${n}x${n}/apps"
  mkdir -p "$dir"
  rsvg-convert -w "$n" -h "$n" data/resource/art/veltara.svg -o "$dir/veltara.png"
done
