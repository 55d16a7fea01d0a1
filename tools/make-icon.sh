#!/usr/bin/env bash
# Makes velmora.scr's icon from Velmora's own picture: velmora-render draws
# seed 12345 on a 768x768 canvas for 100,000 steps (white still shows
# between the first ribbons), and ImageMagick scales it to each size of the
# group icon, 16 to 256 pixels, which icoutils' icotool puts into one .ico
# file (the 256-pixel image as PNG, the others as bitmaps). The whole
# picture is pale noise at 16, 24 and 32 pixels: those show a crop of it
# instead, a disc of strong green with its black spine and a band of
# orange beside it, which reads at any of them. The same renderer gives the same file, byte
# for byte: the PNG files carry no time stamps.
#
#   bash tools/make-icon.sh VELMORA-RENDER OUT.ico
#
# res/velmora.ico is this script's output; tests/host/win32/icon_test.sh
# makes it again and compares.
set -euo pipefail
RENDER=${1:?usage: make-icon.sh VELMORA-RENDER OUT.ico}
OUT=${2:?usage: make-icon.sh VELMORA-RENDER OUT.ico}
for TOOL in convert icotool; do
  command -v "$TOOL" >/dev/null || { echo "make-icon.sh: $TOOL is missing (bash tools/install-deps.sh windows)" >&2; exit 2; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$RENDER" --seed 12345 --size 768x768 --steps 100000 --out "$WORK/picture.bmp" >/dev/null
SMALL=()
for SIZE in 16 24 32 48 64 256; do
  CROP=()
  [ "$SIZE" -gt 32 ] || CROP=(-crop 180x180+260+205 +repage)
  convert "$WORK/picture.bmp" "${CROP[@]}" -resize "${SIZE}x$SIZE" -strip -define png:exclude-chunks=date,time \
    "PNG32:$WORK/$SIZE.png"
  [ "$SIZE" = 256 ] || SMALL+=("$WORK/$SIZE.png")
done
icotool -c -b 32 -o "$WORK/velmora.ico" "${SMALL[@]}" --raw="$WORK/256.png"
mv "$WORK/velmora.ico" "$OUT"
