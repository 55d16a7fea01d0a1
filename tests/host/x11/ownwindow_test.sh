# velmora in a window of its own: title, size, picture, the same canvas as
# velmora-render, the canvas scaled when the window grows, and the three
# ways that end it.
# Usage: ownwindow_test.sh VELMORA VELMORA_RENDER XTESTTOOL
. "$(dirname "$0")/xtest.sh"
VELMORA=$1 RENDER=$2 XTESTTOOL=$3
new_screen 1280x1024x24

# The default window: its title and size, and ribbons on white. The
# picture of seed 12345 holds after 20,000 steps, its shares of white,
# black and colour far from the bounds of shows_ribbons, so the look finds
# it whatever the time the look takes: a picture left to run is mostly
# colour after some tens of seconds, and a short one of another seed may
# have too little black.
start_velmora --seed 12345 -steps 20000
if WINDOW=$(find_velmora_window); then
  pass "a window titled Velmora"
  SIZE=$("$XTESTTOOL" size "$WINDOW")
  if [ "$SIZE" = "1024x768" ]; then pass "default size 1024x768"; else fail "default size $SIZE"; fi
  if wait_for 20 window_shows_ribbons "$WINDOW" "$WORK/ribbons.png"; then
    pass "a white field with ribbons ($SHOTINFO)"
  else
    fail "no white field with ribbons ($SHOTINFO)"
  fi
  xdo windowfocus --sync "$WINDOW" key q
  expect_end "q" 0 ""
else
  fail "no window titled Velmora ($(velmora_state))"
  stop_velmora
fi

# The same canvas as velmora-render for the same seed, size and steps; then
# the window doubled in size shows every canvas pixel twice over. Keys and
# buttons that end nothing come before the resize: once the doubled picture
# shows, velmora has read them (events come in order) and must still run.
SEED=20240611 STEPS=150000
reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/reference.rgb"
reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/doubled.rgb" 640x480
start_velmora -geometry 320x240 --seed "$SEED" -steps "$STEPS"
if WINDOW=$(find_velmora_window); then
  SIZE=$("$XTESTTOOL" size "$WINDOW")
  if [ "$SIZE" = "320x240" ]; then pass "-geometry 320x240"; else fail "-geometry 320x240 gave $SIZE"; fi
  if wait_for 60 window_shows "$WINDOW" "$WORK/reference.rgb"; then
    pass "--seed $SEED on 320x240: the window shows velmora-render's picture after $STEPS steps"
  else
    fail "--seed $SEED on 320x240: the window never showed velmora-render's picture"
  fi
  xdo windowfocus --sync "$WINDOW"
  xdo key a space Return
  xdo click 1
  xdo click 3
  xdo windowsize "$WINDOW" 640 480
  if wait_for 20 window_shows "$WINDOW" "$WORK/doubled.rgb"; then
    pass "resized to 640x480: the canvas shown at twice its size"
  else
    fail "resized to 640x480: the canvas not shown scaled"
  fi
  if velmora_running; then pass "keys a, space, Return and buttons 1, 3 end nothing"; else fail "ended by a key or button"; fi
  xdo windowfocus --sync "$WINDOW" key Escape
  expect_end "Escape" 0 ""
else
  fail "no window titled Velmora ($(velmora_state))"
  stop_velmora
fi

# A huge window costs its frame only while it lasts: a 300x200 window
# grown to 8000x8000 shows the canvas scaled through a frame of 256 MB, in
# a shared segment; shrunk, a frame of its new size takes that one's
# place; back at 300x200, the canvas goes straight to the window again
# and the frame's segment is given back. On a server without
# MIT-SHM the picture is the same, and velmora (which ends quietly by
# Escape) says nothing of the missing extension.
segment_bytes() { awk -v P="$VELMORAPID" '$5 == P { SUM += $4 } END { print SUM + 0 }' /proc/sysvipc/shm; }
reference_rgb "$SEED" 300x200 20000 "$WORK/small.rgb"
for SERVER in "with MIT-SHM|" "without MIT-SHM|-extension MIT-SHM"; do
  IFS='|' read -r NAME EXTENSIONS <<<"$SERVER"
  # shellcheck disable=SC2086
  new_screen 1280x1024x24 $EXTENSIONS
  start_velmora -geometry 300x200 --seed "$SEED" -steps 20000
  if ! WINDOW=$(find_velmora_window) || ! wait_for 60 window_shows "$WINDOW" "$WORK/small.rgb"; then
    fail "$NAME: no window with velmora-render's picture ($(velmora_state))"
    stop_velmora
    continue
  fi
  pass "$NAME: velmora-render's picture of 20000 steps"
  if [ -z "$EXTENSIONS" ]; then
    xdo windowsize "$WINDOW" 8000 8000
    if wait_for 30 eval '[ "$(segment_bytes)" -gt 256000000 ]'; then
      pass "$NAME: grown to 8000x8000, a frame of $(segment_bytes) bytes in shared memory"
    else
      fail "$NAME: grown to 8000x8000, shared segments of only $(segment_bytes) bytes"
    fi
    xdo windowsize "$WINDOW" 600 400
    if wait_for 30 eval '[ "$(segment_bytes)" -le $(((300 * 200 + 600 * 400) * 4)) ]'; then
      pass "$NAME: shrunk to 600x400, segments of $(segment_bytes) bytes, no more than the canvas and a 600x400 frame"
    else
      fail "$NAME: shrunk to 600x400, shared segments of $(segment_bytes) bytes kept"
    fi
    xdo windowsize "$WINDOW" 300 200
    if wait_for 30 eval '[ "$(segment_bytes)" -le $((300 * 200 * 4)) ]'; then
      pass "$NAME: back at 300x200, only the canvas's segment is left"
    else
      fail "$NAME: back at 300x200, shared segments of $(segment_bytes) bytes kept"
    fi
    if wait_for 20 window_shows "$WINDOW" "$WORK/small.rgb"; then
      pass "$NAME: back at 300x200, the picture unscaled"
    else
      fail "$NAME: back at 300x200, not the picture"
    fi
  fi
  xdo windowfocus --sync "$WINDOW" key Escape
  expect_end "$NAME: Escape" 0 ""
done

# The window manager's close request, and q with Shift held.
start_velmora --window -geometry 200x150
if WINDOW=$(find_velmora_window); then
  "$XTESTTOOL" close "$WINDOW"
  expect_end "WM_DELETE_WINDOW" 0 ""
else
  fail "no window titled Velmora ($(velmora_state))"
  stop_velmora
fi
start_velmora -geometry 200x150
if WINDOW=$(find_velmora_window); then
  xdo windowfocus --sync "$WINDOW" key shift+q
  expect_end "Shift+q" 0 ""
else
  fail "no window titled Velmora ($(velmora_state))"
  stop_velmora
fi

finish
