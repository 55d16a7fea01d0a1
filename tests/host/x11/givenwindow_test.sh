# velmora on a window it was given: by -window-id, by XSCREENSAVER_WINDOW
# (with --root, as the daemon starts it), on a window of depth 32 and on the
# root window. It draws velmora-render's picture there, follows the window's
# size, and ends with 0 when the window is destroyed.
# Usage: givenwindow_test.sh VELMORA VELMORA_RENDER XTESTTOOL
. "$(dirname "$0")/xtest.sh"
VELMORA=$1 RENDER=$2 XTESTTOOL=$3
new_screen 640x480x24
SEED=7 STEPS=120000
reference_rgb "$SEED" 400x300 "$STEPS" "$WORK/reference.rgb"

# A window made by xtesttool, which destroys it on request; WINDOW is its id.
HOLDERPID=""
make_window() {
  WINDOW=
  rm -f "$WORK/holder.in" "$WORK/holder.out"
  mkfifo "$WORK/holder.in"
  "$XTESTTOOL" window "$@" <"$WORK/holder.in" >"$WORK/holder.out" &
  HOLDERPID=$!
  exec 7>"$WORK/holder.in"
  wait_for 10 grep -q '^0x' "$WORK/holder.out" && WINDOW=$(head -n 1 "$WORK/holder.out")
}
tell_holder() { echo "$1" >&7; wait_for 10 grep -q "^$2\$" "$WORK/holder.out"; }
drop_holder() {
  exec 7>&-
  [ -n "$HOLDERPID" ] && wait "$HOLDERPID" 2>/dev/null
  HOLDERPID=""
}

# How velmora is told of the window | the window's depth.
CASES=("-window-id|24" "--window-id|24" "XSCREENSAVER_WINDOW|24" "-window-id|32")
for CASE in "${CASES[@]}"; do
  HOW=${CASE%%|*} DEPTH=${CASE##*|}
  NAME="$HOW, depth $DEPTH"
  if [ "$DEPTH" = 32 ]; then make_window 400 300 32; else make_window 400 300; fi
  if [ -z "$WINDOW" ]; then
    fail "$NAME: xtesttool made no window"
    drop_holder
    continue
  fi
  if [ "$HOW" = "XSCREENSAVER_WINDOW" ]; then
    XSCREENSAVER_WINDOW=$WINDOW start_velmora --root --seed "$SEED" -steps "$STEPS"
  else
    start_velmora "$HOW" "$WINDOW" --seed "$SEED" -steps "$STEPS"
  fi
  if wait_for 60 window_shows "$WINDOW" "$WORK/reference.rgb"; then
    pass "$NAME: draws velmora-render's picture into window $WINDOW"
  else
    fail "$NAME: window $WINDOW never showed velmora-render's picture"
  fi
  if [ "$CASE" = "${CASES[0]}" ]; then
    tell_holder "resize 200 150" resized
    reference_rgb "$SEED" 400x300 "$STEPS" "$WORK/halved.rgb" 200x150
    # Halving takes every other pixel, from the second on, as ImageMagick's
    # point filter does.
    if wait_for 20 window_shows "$WINDOW" "$WORK/halved.rgb"; then
      pass "$NAME: the window shrunk to 200x150 shows the canvas at half its size"
    else
      fail "$NAME: the window shrunk to 200x150 does not show the canvas scaled"
    fi
  fi
  tell_holder destroy destroyed
  expect_end "$NAME: window destroyed" 0 ""
  drop_holder
done

# The root window of a 320x240 screen.
new_screen 320x240x24
reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/root.rgb"
start_velmora -root --seed "$SEED" -steps "$STEPS"
if wait_for 60 window_shows root "$WORK/root.rgb"; then
  pass "-root: draws velmora-render's picture on the whole screen"
else
  fail "-root: the screen never showed velmora-render's picture"
fi
kill -TERM "$VELMORAPID"
expect_end "-root: SIGTERM" 143 ""

finish
