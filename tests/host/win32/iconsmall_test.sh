# The small images of an icon (16, 24 and 32 pixels) read as Velmora's: a
# quarter of their pixels or more of strong colour (chroma 40% or more),
# and the black of a spine (a pixel darker than 40% grey). The whole
# picture scaled down is pale noise there, with a tenth of strong colour.
# Usage: iconsmall_test.sh VELMORA.ICO
. "$(dirname "$0")/../../lib/testenv.sh"
ICON=$1
icotool -x -o "$TESTWORK" "$ICON" || { fail "icotool cannot read $ICON"; end_checks; }
for SIZE in 16 24 32; do
  IMAGE=$(find "$TESTWORK" -name "*_${SIZE}x${SIZE}x32.png" | head -n 1)
  if [ -z "$IMAGE" ]; then fail "no ${SIZE}x$SIZE image in $ICON"; continue; fi
  STRONG=$(convert "$IMAGE" -alpha off -colorspace HCL -channel G -separate -threshold 40% -format '%[fx:round(100*mean)]' info:)
  DARKEST=$(convert "$IMAGE" -alpha off -colorspace Gray -format '%[fx:round(100*minima)]' info:)
  if [ "$STRONG" -ge 25 ]; then pass "${SIZE}x$SIZE: $STRONG% strong colour"; else fail "${SIZE}x$SIZE: only $STRONG% strong colour, want 25% or more"; fi
  if [ "$DARKEST" -lt 40 ]; then pass "${SIZE}x$SIZE: a spine, its darkest pixel $DARKEST% grey"; else fail "${SIZE}x$SIZE: no spine, its darkest pixel $DARKEST% grey"; fi
done
end_checks
