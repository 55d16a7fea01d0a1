# Full-screen mode: the window, the picture, and which input ends the saver.
# Usage: fullscreen_test.sh VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 RENDER=$3 SECONDSPROBE=$4
need_environment
WORK=$PWD/fullscreen-test
rm -rf "$WORK"
mkdir -p "$WORK"
at_end 'xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L'

# Fractions of the still screen: pure black and clearly coloured.
fraction_black() { convert "$1" -fill white +opaque black -format '%[fx:1-mean]' info:; }
fraction_coloured() {
  convert "$1" -colorspace HSL -channel G -separate +channel -threshold 25% -format '%[fx:mean]' info:
}

# At a cycle's rest the whole screen is the canvas of the screen's size that
# velmora-render draws for the saver's seed, ribbons on a white field (see
# wait_for_rest_canvas), up to a deadline of more than two whole cycles on a
# loaded machine; and it shows ribbons: black spines and colour.
check_picture() {
  local SIZE BLACK COLOURED
  SIZE=$(root_size)
  if ! wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then
    [ -f "$WORK/rest.png" ] && cp "$WORK/rest.png" "$PWD/fullscreen-failed.png"
    fail "$1: the screen at rest: $RESTERROR"
    return
  fi
  cp "$WORK/rest.png" "$PWD/fullscreen-screenshot.png"
  BLACK=$(fraction_black "$WORK/rest.png") COLOURED=$(fraction_coloured "$WORK/rest.png")
  if [ "$RESTFLIPPED" = -1 ]; then
    fail "$1: the screen at rest shows the canvas of seed $RESTSEED upside down"
  elif awk -v B="$BLACK" -v C="$COLOURED" 'BEGIN { exit !(B >= 0.0002 && C >= 0.005) }'; then
    pass "$1: the whole $SIZE screen at rest is the canvas of seed $RESTSEED after $RESTCYCLES cycle(s)," \
      "pixel for pixel (black $BLACK, coloured $COLOURED)"
  else
    fail "$1: the screen at rest is the canvas of seed $RESTSEED, but without ribbons (black $BLACK, coloured $COLOURED)"
  fi
}

# Input that must not end the saver: wheel turns, the side buttons, a key
# and a button released without a press, and a pointer that stays still.
send_harmless_input() {
  xdo click 4
  xdo click 5
  xdo click 8
  xdo keyup a
  xdo mouseup 1
  expect_running "$1: after wheel, side buttons, releases and a still pointer" 1.5
}

# Command line | input that ends the saver.
CASES=(
  "|key a"
  "/s|keydown Alt_L"
  "/S|mousedown 1"
  "/p:1234|mousedown 3"
  "-c|mousedown 2"
  "/s|mousemove_relative 1 0"
  "/s|mousemove_relative -- 0 -1"
)
for CASE in "${CASES[@]}"; do
  ARGS=${CASE%%|*} ENDING=${CASE##*|}
  NAME="velmora.scr${ARGS:+ $ARGS}"
  xdo mousemove --sync 512 384
  # The picture, in the first case, is looked at from the saver's start.
  [ "$CASE" != "${CASES[0]}" ] || BEFORE=$(wine "$SECONDSPROBE" | tr -d '\r')
  # shellcheck disable=SC2086
  start_saver_run "$PROBE" 240 "$SCR" $ARGS
  [ "$CASE" != "${CASES[0]}" ] || check_picture "$NAME"
  OUTPUT=$(wine "$PROBE" fullscreen)
  if probe_passed "$OUTPUT"; then pass "$NAME: one topmost pop-up over the screen"; else fail "$NAME: window"; fi
  echo "$OUTPUT" | sed 's/^/     /'
  XWINDOW=$(find_window SCREENSAVER 5) || fail "$NAME: no X window for the saver"
  xdo windowfocus --sync "$XWINDOW"
  send_harmless_input "$NAME"
  # shellcheck disable=SC2086
  xdo $ENDING
  expect_run_exit_zero "$NAME, ended by $ENDING" 10
  xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L
done

rm -rf "$WORK"
finish
