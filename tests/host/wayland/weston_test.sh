# velmora-wayland on weston, which has no layer shell: one full-screen
# window per output, with velmora-render's picture at the output's size;
# --wallpaper refused; the end on a key press.
#
# Headless weston has no seat at all, so the key is pressed on a weston
# nested in headless sway (its wayland backend: one window of sway, whose
# seat it takes on), where wtype's keyboard reaches it through sway.
# weston-screenshooter, which weston allows its clients with --debug,
# photographs weston's output.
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

# Nested in sway: the key's end.
new_sway 1 640x480
if start_weston wayland 320 240 2>"$WORK/weston.err"; then
  reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/nested.rgb"
  start_on_weston --seed "$SEED" --steps "$STEPS" --speed 0
  if wait_for 60 weston_shows "$WORK/nested.rgb"; then
    pass "nested weston 320x240: a full-screen window with velmora-render's picture"
  else
    fail "nested weston 320x240: its output never showed velmora-render's picture ($(velmora_state))"
  fi
  press_key q
  expect_end "on weston, key q" 0 ""
else
  fail "no weston nested in sway: $(cat "$WORK/weston.err")"
fi

finish
