# The picture on the screen is the canvas, the right way up and pixel for
# pixel: at the end of its first cycle the full-screen saver rests for two
# seconds, and a screenshot then equals the canvas that velmora-render draws
# for the same seed, size and number of steps. The saver seeds its generator
# with the whole seconds of its clock at start; secondsprobe reads the same
# clock before the start and once the window is up, which brackets the seed.
# Usage: picture_test.sh VELMORA_SCR VELMORA_RENDER SECONDSPROBE SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 RENDER=$2 SECONDSPROBE=$3 PROBE=$4
need_environment
trap stop_saver_run EXIT

CYCLESTEPS=1000001
WORK=$PWD/picture-test
rm -rf "$WORK"
mkdir -p "$WORK"
read -r SCREENW SCREENH < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')

xdo mousemove --sync 512 384
BEFORE=$(wine "$SECONDSPROBE" | tr -d '\r')
start_saver_run "$PROBE" 600 "$SCR" /s
XWINDOW=$(find_xwindow SCREENSAVER 30) || fail "no saver window"
AFTER=$(wine "$SECONDSPROBE" | tr -d '\r')
echo "     the saver's clock read ${BEFORE} s before its start, ${AFTER} s with its window up"

# While the ribbons are drawn two screenshots a moment apart differ; in the
# rest at the end of the first cycle the screen stands still. The deadline
# is more than two whole cycles on a loaded machine.
REST=""
if wait_for_still_screen "$WORK/rest.rgb" 1000 180; then
  REST=$WORK/rest.rgb
  pass "the screen stands still at the end of the first cycle"
else
  fail "the screen never stood still for a second within 180 s"
fi

if [ -n "$REST" ]; then
  MATCHED=""
  for SEED in $(seq "${BEFORE%.*}" "${AFTER%.*}"); do
    CODE=$(exit_code_of "$PROBE" 600 "$RENDER" --seed "$SEED" --size "${SCREENW}x${SCREENH}" --steps "$CYCLESTEPS" \
      --out "$(windows_path "$WORK/seed-$SEED.bmp")" 2>/dev/null)
    [ "$CODE" = 0 ] || { fail "velmora-render for seed $SEED: exit code $CODE"; continue; }
    convert "$WORK/seed-$SEED.bmp" -depth 8 "rgb:$WORK/seed-$SEED.rgb"
    convert "$WORK/seed-$SEED.bmp" -flip -depth 8 "rgb:$WORK/seed-$SEED-flipped.rgb"
    if cmp -s "$REST" "$WORK/seed-$SEED.rgb"; then
      MATCHED=$SEED
      break
    fi
    if cmp -s "$REST" "$WORK/seed-$SEED-flipped.rgb"; then
      fail "the screen shows the canvas of seed $SEED upside down"
      MATCHED=flipped
      break
    fi
  done
  if [ -z "$MATCHED" ]; then
    fail "the screen at rest is no canvas of the seeds ${BEFORE%.*} to ${AFTER%.*}"
    convert -size "${SCREENW}x${SCREENH}" -depth 8 "rgb:$REST" "$PWD/picture-test-rest.png"
  elif [ "$MATCHED" != flipped ]; then
    pass "the screen at rest is the canvas of seed $MATCHED after $CYCLESTEPS steps, row 0 at the top, pixel for pixel"
  fi
fi

xdo windowfocus --sync "$XWINDOW" key space
expect_run_exit_zero "closed by a key" 10
rm -rf "$WORK"
finish
