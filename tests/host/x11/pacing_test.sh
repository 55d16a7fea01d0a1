# Pacing by frames and steps: velmora stopped (VELMORA_TEST_STOP_FRAMES)
# once K frames at -speed S are on the window shows exactly velmora-render's
# picture after K x S steps. Since each frame puts only the tiles that its
# strokes painted, the picture also proves that nothing painted was left
# out. On a 16-bit screen the picture is the same, rounded to the visual;
# -fps draws its rates in the bottom-left corner and leaves the rest alone;
# the stock options are taken.
# Usage: pacing_test.sh VELMORA VELMORA_RENDER XTESTTOOL
. "$(dirname "$0")/xtest.sh"
VELMORA=$1 RENDER=$2 XTESTTOOL=$3

velmora_stopped() { [ "$(ps -o stat= -p "$VELMORAPID" 2>/dev/null | cut -c1)" = "T" ]; }

# start_stopping FRAMES ARGS...: velmora, stopping itself after FRAMES.
start_stopping() {
  local FRAMES=$1
  shift
  VELMORA_TEST_STOP_FRAMES=$FRAMES start_velmora "$@"
}

# A picture rounded to 5, 6 and 5 bits a channel, as a 16-bit visual holds it.
rounded_565() {
  convert "$1" -alpha off -channel R -fx 'round(u*31)/31' -channel G -fx 'round(u*63)/63' \
    -channel B -fx 'round(u*31)/31' +channel -depth 8 "rgb:$2"
}

# Name | screen | canvas | frames | steps per frame | where and options.
CASES=(
  "the default speed, own window|640x480x24|320x240|40|600|-geometry 320x240"
  "one step a frame|640x480x24|320x240|90|1|-geometry 320x240 -delay 1000"
  "37 steps a frame, the root window|320x240x24|320x240|60|37|-root -delay 5000"
  "a 16-bit screen, the root window|320x240x16|320x240|30|500|-root -delay 5000"
  "a 16-bit screen, own window|640x480x16|200x150|25|800|-geometry 200x150 -delay 5000"
)
SEED=4711
for CASE in "${CASES[@]}"; do
  IFS='|' read -r NAME SCREEN SIZE FRAMES SPEED ARGS <<<"$CASE"
  new_screen "$SCREEN"
  STEPS=$((FRAMES * SPEED))
  # shellcheck disable=SC2086
  start_stopping "$FRAMES" --seed "$SEED" -speed "$SPEED" $ARGS
  if ! wait_for 60 velmora_stopped; then
    fail "$NAME: velmora never stopped after $FRAMES frames ($(velmora_state))"
    stop_velmora
    continue
  fi
  if [[ "$ARGS" == -root* ]]; then WINDOW=root; else WINDOW=$(find_velmora_window); fi
  "$RENDER" --seed "$SEED" --size "$SIZE" --steps "$STEPS" --out "$WORK/reference.bmp" >/dev/null
  if [ "${SCREEN##*x}" = 16 ]; then
    rounded_565 "$WORK/reference.bmp" "$WORK/expected.rgb"
    window_rgb "$WINDOW" >"$WORK/shown.rgb"
    convert -size "$SIZE" -depth 8 "rgb:$WORK/shown.rgb" "$WORK/shown.png"
    convert -size "$SIZE" -depth 8 "rgb:$WORK/expected.rgb" "$WORK/expected.png"
    # Each level of 31 or 63 is at least 4 of 255 from the next; the way
    # a screenshot widens the levels to 8 bits is well within 1 %.
    DIFFERENT=$(compare -metric AE -fuzz 1% "$WORK/shown.png" "$WORK/expected.png" null: 2>&1)
    if [ "$DIFFERENT" = 0 ]; then
      pass "$NAME: after $FRAMES frames, velmora-render's picture of $STEPS steps rounded to 5-6-5 bits"
    else
      fail "$NAME: after $FRAMES frames, $DIFFERENT pixels differ from velmora-render's $STEPS steps rounded"
    fi
  else
    convert "$WORK/reference.bmp" -alpha off -depth 8 "rgb:$WORK/expected.rgb"
    if window_shows "$WINDOW" "$WORK/expected.rgb"; then
      pass "$NAME: after $FRAMES frames of $SPEED, velmora-render's picture of $STEPS steps"
    else
      fail "$NAME: after $FRAMES frames of $SPEED, not velmora-render's picture of $STEPS steps"
    fi
  fi
  stop_velmora
done

# Flat out, as the issue's hostile caller ran it (-speed 0 -delay 0): only
# what changed goes to the window, and nothing once the picture holds.
# 3000 steps are three slices of 1000, each handing its tiles over once, so
# at most three frames are ever put: velmora set to stop itself at the
# fourth never stops, however long it holds, while the window shows
# velmora-render's whole picture.
new_screen 320x240x24
"$RENDER" --seed "$SEED" --size 320x240 --steps 3000 --out "$WORK/reference.bmp" >/dev/null
convert "$WORK/reference.bmp" -alpha off -depth 8 "rgb:$WORK/expected.rgb"
start_stopping 4 -root --seed "$SEED" -steps 3000 -speed 0 -delay 0
if wait_for 60 window_shows root "$WORK/expected.rgb"; then
  pass "flat out: the window shows velmora-render's picture of 3000 steps"
else
  fail "flat out: the window never showed velmora-render's picture of 3000 steps ($(velmora_state))"
fi
if wait_for 2 velmora_stopped; then
  fail "flat out: frames are still put while the picture holds (velmora stopped at its fourth)"
else
  pass "flat out: no frame put while the picture holds"
fi
stop_velmora

# -fps, with the stock options beside it: after 60 frames (over a second at
# the default delay, so the rates are measured) the bottom-left corner
# holds light text on black, and the rest of the window is the picture.
new_screen 640x480x24
start_stopping 60 -geometry 320x240 --seed "$SEED" -fps -mono -install -pair -visual default -sync -xrm '*x: 1'
if wait_for 60 velmora_stopped && WINDOW=$(find_velmora_window); then
  "$RENDER" --seed "$SEED" --size 320x240 --steps $((60 * 600)) --out "$WORK/reference.bmp" >/dev/null
  shoot -window "$WINDOW" "$WORK/fps.png"
  # The top 200 rows as the renderer has them; the bottom-left corner not.
  TOP=$(compare -metric AE "$WORK/fps.png[320x200+0+0]" "$WORK/reference.bmp[320x200+0+0]" null: 2>&1)
  CORNER=$(convert "$WORK/fps.png[120x30+0+210]" -alpha off -fill white +opaque black -format '%[fx:1-mean]' info:)
  if [ "$TOP" = 0 ]; then pass "-fps: the picture above the rates is velmora-render's"; else fail "-fps: $TOP pixels of the picture differ"; fi
  if awk -v B="$CORNER" 'BEGIN { exit !(B > 0.3 && B < 0.98) }'; then
    pass "-fps: the rates, light text on black, in the bottom-left corner (black $CORNER)"
  else
    fail "-fps: no text on black in the bottom-left corner (black $CORNER)"
  fi
else
  fail "-fps with the stock options: velmora never stopped after 60 frames ($(velmora_state))"
fi
stop_velmora

# The rates are measured: the corner of the first frame ("FPS: ...", no
# second measured yet) and of a frame once a second has passed differ. At
# one step a frame on seed 1, velmora-render's picture keeps that corner
# white for 2000 steps (40 s of frames), so only the text can change it.
"$RENDER" --seed 1 --size 320x240 --steps 2000 --out "$WORK/white.bmp" >/dev/null
corner_of() { convert "$1[160x34+0+206]" -alpha off -depth 8 "rgb:$2"; }
corner_of "$WORK/white.bmp" "$WORK/white.rgb"
convert -size 160x34 xc:white -depth 8 "rgb:$WORK/allwhite.rgb"
corner_changed() { shoot -window "$WINDOW" "$WORK/later.png" && corner_of "$WORK/later.png" "$WORK/later.rgb" && ! cmp -s "$WORK/first.rgb" "$WORK/later.rgb"; }
start_stopping 1 -geometry 320x240 --seed 1 -speed 1 -fps
if ! cmp -s "$WORK/white.rgb" "$WORK/allwhite.rgb"; then
  fail "-fps: velmora-render's corner of seed 1 is not white after 2000 steps"
elif wait_for 60 velmora_stopped && WINDOW=$(find_velmora_window) && shoot -window "$WINDOW" "$WORK/first.png"; then
  corner_of "$WORK/first.png" "$WORK/first.rgb"
  kill -CONT "$VELMORAPID"
  if wait_for 20 corner_changed; then
    pass "-fps: the text in the corner changes once a second is measured"
  else
    fail "-fps: the text in the corner never changed"
  fi
else
  fail "-fps: velmora never stopped after its first frame ($(velmora_state))"
fi
stop_velmora

# One picture per head: two velmoras started together without -seed (as the
# daemon starts one per head, here on the two screens of one server)
# differ from their first frames; with the same -seed they are the same.
# Each stops itself after 3 frames.
stop_xvfb
start_xvfb 200x150x24 -screen 1 200x150x24 2>"$WORK/xvfb.err" || { fail "no Xvfb with two screens: $(cat "$WORK/xvfb.err")"; finish; }
XVFBPID=$SERVERPID
HEADS=$DISPLAY
OTHERPID=""
other_stopped() { [ "$(ps -o stat= -p "$OTHERPID" 2>/dev/null | cut -c1)" = "T" ]; }
two_heads_same() {
  DISPLAY=$HEADS.0 VELMORA_TEST_STOP_FRAMES=3 "$VELMORA" -root "$@" 2>>"$VELMORAERR" &
  OTHERPID=$!
  DISPLAY=$HEADS.1 start_stopping 3 -root "$@"
  wait_for 30 velmora_stopped && wait_for 30 other_stopped || fail "the two velmoras did not both stop ($(velmora_state))"
  local FIRST SECOND
  FIRST=$(DISPLAY=$HEADS.0 window_rgb root | md5sum)
  SECOND=$(DISPLAY=$HEADS.1 window_rgb root | md5sum)
  kill -KILL "$OTHERPID"
  wait "$OTHERPID" 2>/dev/null
  stop_velmora
  [ "$FIRST" = "$SECOND" ]
}
if two_heads_same; then fail "two heads without -seed show the same picture"; else pass "two heads without -seed differ after 3 frames"; fi
if two_heads_same --seed 99; then pass "two heads with --seed 99 show the same picture"; else fail "two heads with --seed 99 differ"; fi
finish
