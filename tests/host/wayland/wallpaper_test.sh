# velmora-wayland --wallpaper on headless sway: the picture on the
# background layer, below windows (the saver's is above them); no input
# ends it, and keys go to the focused window; SIGTERM, SIGINT and SIGHUP
# end it, by the signal.
# Usage: wallpaper_test.sh VELMORA_WAYLAND VELMORA_RENDER POINTERTOOL
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3
SEED=4711 STEPS=20000

# Two outputs: the pictures are looked at on HEADLESS-1 while the pointer
# rests on HEADLESS-2, since sway draws its cursor into the output it is
# on; it comes over to HEADLESS-1 for the input.
new_sway 2 320x240 320x240
start_pointer
LAYOUT="640 240"
point abs 480 120 $LAYOUT
reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/reference.rgb"

# A window, weston's flower demonstration, which sway tiles over
# the whole of HEADLESS-1; WINDOWPID is its process.
start_window() {
  sway_msg focus output HEADLESS-1 >/dev/null
  start_background "${ASCLIENT[@]}" weston-flower >"$WORK/window.out" 2>&1
  WINDOWPID=$STARTEDPID
  wait_for 20 eval 'sway_msg -t get_tree | grep -q "\"pid\": $WINDOWPID"' || return 1
  # Focusing the output put the cursor in its middle.
  point abs 480 120 $LAYOUT
}

# With no window the wallpaper shows its picture; a window covers it; gone,
# the picture shows again. Input of every kind ends nothing.
start_velmora --wallpaper --seed "$SEED" --steps "$STEPS"
if wait_for 60 output_shows HEADLESS-1 "$WORK/reference.rgb"; then
  pass "--wallpaper, no window: the output shows velmora-render's picture"
else
  fail "--wallpaper, no window: never velmora-render's picture ($(velmora_state))"
fi
if start_window; then
  if wait_for 20 eval '! output_shows HEADLESS-1 "$WORK/reference.rgb"'; then
    pass "--wallpaper: a window covers the picture"
  else
    fail "--wallpaper: a window does not cover the picture"
  fi
  stop_started "$WINDOWPID"
  if wait_for 20 output_shows HEADLESS-1 "$WORK/reference.rgb"; then
    pass "--wallpaper: the window gone, the picture shows again"
  else
    fail "--wallpaper: the window gone, the picture does not show again"
  fi
else
  fail "weston-flower's window never came: $(cat "$WORK/window.out")"
  stop_started "$WINDOWPID"
fi
point abs 160 120 $LAYOUT
press_key q
press_key -k Escape
point click 272
point click 273
point scroll 1
point rel 30 20
point rel -40 -30
point abs 480 120 $LAYOUT
# Once the resized picture shows, it has read the input before the resize.
size_output HEADLESS-1 300x200
reference_rgb "$SEED" 300x200 "$STEPS" "$WORK/resized.rgb"
if shows_still_running HEADLESS-1 "$WORK/resized.rgb"; then
  pass "--wallpaper: keys, buttons, a scroll and moves end nothing"
else
  fail "--wallpaper: input ended it, or no new picture after a resize ($(velmora_state))"
fi
# No keyboard of its own: a key goes to the window that has the focus
# (weston's event demonstration, which logs its keys).
start_background "${ASCLIENT[@]}" stdbuf -oL weston-eventdemo --log-key >"$WORK/demo.out" 2>&1
DEMOPID=$STARTEDPID
if wait_for 20 eval 'sway_msg -t get_tree | grep -q "\"pid\": $DEMOPID"'; then
  press_key x
  if wait_for 20 grep -q "state: pressed" "$WORK/demo.out" && velmora_running; then
    pass "--wallpaper: a key goes to the focused window"
  else
    fail "--wallpaper: the key did not reach the focused window ($(velmora_state))"
  fi
else
  fail "weston-eventdemo's window never came: $(cat "$WORK/demo.out")"
fi
stop_started "$DEMOPID"
kill -TERM "$VELMORAPID"
expect_end "--wallpaper, SIGTERM" 143 ""
size_output HEADLESS-1 320x240

# The stop signals end it by the signal: signal | exit status.
for CASE in INT:130 HUP:129; do
  start_velmora --wallpaper
  if wait_for 30 output_changes HEADLESS-1; then
    kill "-${CASE%:*}" "$VELMORAPID"
    expect_end "--wallpaper, SIG${CASE%:*}" "${CASE#*:}" ""
  else
    fail "--wallpaper, SIG${CASE%:*}: it did not start drawing ($(velmora_state))"
    stop_velmora
  fi
done

# The saver, by contrast, covers a window.
if start_window; then
  start_velmora --seed "$SEED" --steps "$STEPS"
  if wait_for 60 output_shows HEADLESS-1 "$WORK/reference.rgb"; then
    pass "the saver covers a window with its picture"
  else
    fail "the saver does not cover a window ($(velmora_state))"
  fi
  kill -TERM "$VELMORAPID"
  expect_end "the saver over a window, SIGTERM" 143 ""
  stop_started "$WINDOWPID"
else
  fail "weston-flower's window never came: $(cat "$WORK/window.out")"
  stop_started "$WINDOWPID"
fi

finish
