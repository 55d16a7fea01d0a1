# velmora-wayland on weston, which has no layer shell: one full-screen
# window per output, with velmora-render's picture at the output's size;
# --wallpaper refused; the end on a key press.
#
# Headless weston has no seat at all, so the key is pressed on a weston in
# a window of a private Xvfb (its x11 backend, whose seat has the X
# server's keyboard and pointer), through xdotool. (A weston nested in
# headless sway gets a keyboard from sway's seat only while wtype's
# keyboard lives, and passed none of its keys on.) weston-screenshooter,
# which weston allows its clients with --debug, photographs weston's
# output.
# Usage: weston_test.sh VELMORA_WAYLAND VELMORA_RENDER
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2
SEED=2718 STEPS=100000

# start_on_weston ARGS...: velmora-wayland as a client of the last weston.
start_on_weston() {
  XDG_RUNTIME_DIR=$WESTONRUNTIME WAYLAND_DISPLAY=$WESTONDISPLAY start_velmora "$@"
}

if ! start_weston headless 400 300 2>"$WORK/weston.err"; then
  echo "FAIL no headless weston: $(cat "$WORK/weston.err")"
  exit 1
fi
reference_rgb "$SEED" 400x300 "$STEPS" "$WORK/reference.rgb"
start_on_weston --seed "$SEED" --steps "$STEPS" --speed 0
if wait_for 60 weston_shows "$WORK/reference.rgb"; then
  pass "headless weston 400x300: a full-screen window with velmora-render's picture"
else
  fail "headless weston 400x300: its output never showed velmora-render's picture ($(velmora_state))"
fi
kill -TERM "$VELMORAPID"
expect_end "on weston, SIGTERM" 143 ""

start_on_weston --wallpaper
expect_end "--wallpaper on weston (no layer shell)" 1 "velmora-wayland: *"
stop_weston

# On Xvfb: the key's end. The X pointer is put on weston's window (at the
# top left corner of a screen without a window manager) before the
# program starts, so that the key goes to that window and no pointer move
# comes after the program's window appears.
if ! start_xvfb 640x480x24 2>"$WORK/xvfb.err"; then
  echo "FAIL no Xvfb: $(cat "$WORK/xvfb.err")"
  finish
fi
if start_weston x11 320 240 2>"$WORK/weston.err"; then
  xdo mousemove 160 120
  reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/onx.rgb"
  start_on_weston --seed "$SEED" --steps "$STEPS" --speed 0
  if wait_for 60 weston_shows "$WORK/onx.rgb"; then
    pass "weston on Xvfb, 320x240: a full-screen window with velmora-render's picture"
  else
    fail "weston on Xvfb, 320x240: its output never showed velmora-render's picture ($(velmora_state))"
  fi
  if velmora_running; then pass "on weston, the pointer on its window ends nothing"; else fail "on weston, it ended before a key"; fi
  xdo key q
  expect_end "on weston, key q" 0 ""
else
  fail "no weston on Xvfb: $(cat "$WORK/weston.err")"
fi

finish
