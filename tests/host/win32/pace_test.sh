# The pace that a user chooses under HKCU\Software\Velmora, in the real
# velmora.scr under Wine, in a prefix of its own (the values must not reach
# the other tests):
#   - Speed=600 (600 steps a frame, a frame every 20 ms: a cycle takes about
#     33 s): from 4 s after the start the screen changes at every look and
#     its ink only grows, where the unpaced saver, whose cycle is drawn in
#     under a second, would be resting or wiping;
#   - Speed=1000001 and Linger=60: the first frame draws a whole cycle, and
#     the picture then at rest is velmora-render's canvas of that cycle,
#     pixel for pixel; it is still there when the unpaced saver's two
#     seconds of rest would long be over;
#   - a Speed that is no REG_DWORD, with Linger=60: the saver is unpaced, as
#     by default: the first cycle's canvas rests and is gone in seconds.
# Usage: pace_test.sh VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 RENDER=$3 SECONDSPROBE=$4
need_environment

WORK=$PWD/pace-test
rm -rf "$WORK"
mkdir -p "$WORK"
at_end 'rm -rf "$WORK"'
make_wine_prefix "$TESTWORK/prefix"
SIZE=$(root_size)
PACEKEY='HKCU\Software\Velmora'

# set_pace NAME=TYPE:DATA...: the key holding just these values.
set_pace() {
  local VALUE NAME TYPE
  wine reg delete "$PACEKEY" /f >/dev/null 2>&1
  for VALUE in "$@"; do
    NAME=${VALUE%%=*} TYPE=${VALUE#*=}
    wine reg add "$PACEKEY" /v "$NAME" /t "${TYPE%%:*}" /d "${TYPE#*:}" /f >/dev/null 2>&1 ||
      fail "reg add $PACEKEY $VALUE"
  done
}

# The share of white pixels in an 8-bit RGB screen file, in millionths.
white_share() {
  convert -size "$SIZE" -depth 8 "rgb:$1" -fill black +opaque white -format '%[fx:int(mean * 1000000)]' info:
}

# Ends the running saver with a key, as a user would.
close_saver() {
  local XWINDOW
  if XWINDOW=$(find_window SCREENSAVER 30); then
    xdo windowfocus --sync "$XWINDOW" key space
    expect_run_exit_zero "$1: closed by a key" 10
  else
    fail "$1: no saver window"
    stop_saver_run
  fi
}

# --- Speed=600: still drawing 4 s after the start. As before the other
# two starts, a Wine program runs between the pointer's move and the
# saver's start: once, on two loaded cores, this start, then without one,
# showed no saver window in 60 s while the two others passed.
set_pace Speed=REG_DWORD:600
xdo mousemove --sync 512 384
read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
START=$(now_ms)
start_saver_run "$PROBE" 600 "$SCR" /s
if find_window SCREENSAVER 60 >/dev/null; then
  wait_for 30 eval '[ $(( $(now_ms) - START )) -ge 4000 ]'
  LOOKS=0 CHANGED=0 GREW=0 PREVIOUS="" PREVIOUSWHITE="" FIRSTWHITE="" WHITE=""
  # Looks for two seconds, and at least five of them.
  while saver_running && { [ $(( $(now_ms) - START )) -lt 6000 ] || [ "$LOOKS" -lt 5 ]; }; do
    screenshot root "rgb:$WORK/look.rgb" || continue
    LOOKS=$((LOOKS + 1))
    HASH=$(md5sum <"$WORK/look.rgb")
    WHITE=$(white_share "$WORK/look.rgb")
    [ -n "$FIRSTWHITE" ] || FIRSTWHITE=$WHITE
    if [ -n "$PREVIOUS" ]; then
      [ "$HASH" != "$PREVIOUS" ] && CHANGED=$((CHANGED + 1))
      [ "$WHITE" -gt "$PREVIOUSWHITE" ] && GREW=$((GREW + 1))
    fi
    PREVIOUS=$HASH PREVIOUSWHITE=$WHITE
    sleep 0.2
  done
  echo "     $LOOKS looks from 4 s after the start, white share $FIRSTWHITE to $WHITE millionths"
  if [ "$LOOKS" -ge 5 ] && [ "$CHANGED" -eq $((LOOKS - 1)) ]; then
    pass "Speed=600: from 4 s after the start the picture changes at every look"
  else
    fail "Speed=600: the picture changed between $CHANGED of $((LOOKS - 1)) pairs of looks"
  fi
  if [ "$LOOKS" -ge 5 ] && [ "$GREW" -eq 0 ] && [ "$FIRSTWHITE" -lt 1000000 ] && [ "$WHITE" -lt "$FIRSTWHITE" ]; then
    pass "Speed=600: the picture is still being drawn: its ink only grows, no white pass"
  else
    fail "Speed=600: the white share grew between $GREW pairs of looks (first $FIRSTWHITE, last $WHITE)"
  fi
else
  fail "Speed=600: no saver window ($(saver_running && echo "the saver runs" || echo "the saver ended: $(tr -d '\r' <"$RUNOUTPUT" | head -c 300)"))"
fi
close_saver "Speed=600"

# --- Speed=1000001, Linger=60: the whole cycle in one frame, exact, resting.
set_pace Speed=REG_DWORD:1000001 Linger=REG_DWORD:60
xdo mousemove --sync 512 384
read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
start_saver_run "$PROBE" 600 "$SCR" /s
if ! wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then
  fail "Speed=1000001: the screen at rest: $RESTERROR"
elif [ "$RESTCYCLES" != 1 ] || [ "$RESTFLIPPED" = -1 ]; then
  fail "Speed=1000001: the screen at rest is the canvas after $RESTCYCLES cycles (upside down: $RESTFLIPPED)"
else
  pass "Speed=1000001: the screen at rest is velmora-render's canvas of seed $RESTSEED after one cycle, pixel for pixel"
  cp "$WORK/rest.rgb" "$WORK/rested.rgb"
  RESTEDAT=$(now_ms)
  wait_for 30 eval '[ $(( $(now_ms) - RESTEDAT )) -ge 4000 ]'
  if screenshot root "rgb:$WORK/later.rgb" && cmp -s "$WORK/later.rgb" "$WORK/rested.rgb"; then
    pass "Linger=60: the picture still rests 4 s later"
  else
    fail "Linger=60: the picture no longer rests 4 s later"
  fi
fi
close_saver "Speed=1000001"

# --- A Speed of another type: unpaced, Linger not looked at.
set_pace Speed=REG_SZ:600 Linger=REG_DWORD:60
xdo mousemove --sync 512 384
read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
start_saver_run "$PROBE" 600 "$SCR" /s
if ! wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then
  fail "Speed as text: the screen at rest: $RESTERROR"
else
  pass "Speed as text: the unpaced saver rests on the canvas of seed $RESTSEED after $RESTCYCLES cycle(s)"
  cp "$WORK/rest.rgb" "$WORK/rested.rgb"
  if wait_for 20 eval 'screenshot root "rgb:$WORK/later.rgb" && ! cmp -s "$WORK/later.rgb" "$WORK/rested.rgb"'; then
    pass "Speed as text: the rest ends within seconds, Linger=60 not taken"
  else
    fail "Speed as text: the picture still rests 20 s later"
  fi
fi
close_saver "Speed as text"
finish
