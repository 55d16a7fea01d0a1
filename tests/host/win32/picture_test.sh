# The picture on the screen is the canvas, the right way up and pixel for
# pixel: at the end of a cycle the full-screen saver rests for two seconds,
# and the screen then equals the canvas that velmora-render draws for the
# same seed, size and number of steps. The saver seeds its generator with
# the whole seconds of its clock at start; secondsprobe reads the same clock
# before the start and once the screen stands still, which brackets the seed.
# The looks start with the saver, and the canvas after any of the first
# cycles is accepted, so that a slow start of the looks cannot miss the rest.
# Usage: picture_test.sh VELMORA_SCR VELMORA_RENDER SECONDSPROBE SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 RENDER=$2 SECONDSPROBE=$3 PROBE=$4
need_environment

WORK=$TESTWORK
SIZE=$(root_size)

xdo mousemove --sync 512 384
read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
start_saver_run "$PROBE" 600 "$SCR" /s
# The deadline is more than two whole cycles on a loaded machine.
if ! wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 180; then
  fail "the screen at rest: $RESTERROR"
  keep_file "$WORK/rest.png" picture-test-rest.png
elif [ "$RESTFLIPPED" = -1 ]; then
  fail "the screen shows the canvas of seed $RESTSEED upside down"
else
  pass "the screen at rest is the canvas of seed $RESTSEED after $RESTCYCLES cycle(s), row 0 at the top, pixel for pixel"
fi

XWINDOW=$(find_window SCREENSAVER 30) || fail "no saver window"
xdo windowfocus --sync "$XWINDOW" key space
expect_run_exit_zero "closed by a key" 10
finish
