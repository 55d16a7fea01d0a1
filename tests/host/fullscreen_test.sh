# Full-screen mode: the window, the picture, and which input ends the saver.
# Usage: fullscreen_test.sh VELMORA_SCR SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2
need_environment
trap 'stop_saver_run; xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L' EXIT

# Fractions of a screenshot: pure white, pure black, and clearly coloured.
fraction_white() { convert "$1" -fill black +opaque white -format '%[fx:mean]' info:; }
fraction_black() { convert "$1" -fill white +opaque black -format '%[fx:1-mean]' info:; }
fraction_coloured() {
  convert "$1" -colorspace HSL -channel G -separate +channel -threshold 25% -format '%[fx:mean]' info:
}

# Soon the screen shows a white field with ribbons: mostly white, some black
# spine pixels, some colour. Screenshots are taken and looked at one after
# the other until one shows it, or until a deadline of more than two whole
# cycles on a loaded machine (a cycle starts on a white field, and the end
# of one turns the screen white again).
check_picture() {
  local SHOT=$PWD/fullscreen-look.png WHITE=0 BLACK=0 COLOURED=0 LOOKS=0
  local DEADLINE=$(( $(now_ms) + 120000 ))
  while [ "$(now_ms)" -lt "$DEADLINE" ] && saver_running; do
    import -window root "$SHOT" 2>/dev/null || continue
    LOOKS=$((LOOKS + 1))
    WHITE=$(fraction_white "$SHOT") BLACK=0 COLOURED=0
    awk -v W="$WHITE" 'BEGIN { exit !(W >= 0.5) }' || continue
    BLACK=$(fraction_black "$SHOT") COLOURED=$(fraction_coloured "$SHOT")
    if awk -v W="$WHITE" -v B="$BLACK" -v C="$COLOURED" 'BEGIN { exit !(W >= 0.5 && B >= 0.0002 && C >= 0.005) }'; then
      pass "$1: white field with ribbons in screenshot $LOOKS (white $WHITE, black $BLACK, coloured $COLOURED)"
      mv "$SHOT" "$PWD/fullscreen-screenshot.png"
      return
    fi
  done
  rm -f "$SHOT"
  fail "$1: no white field with ribbons in $LOOKS screenshots over 120 s (last: white $WHITE, black $BLACK, coloured $COLOURED)"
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
  # shellcheck disable=SC2086
  start_saver_run "$PROBE" 240 "$SCR" $ARGS
  OUTPUT=$(wine "$PROBE" fullscreen)
  if probe_passed "$OUTPUT"; then pass "$NAME: one topmost pop-up over the screen"; else fail "$NAME: window"; fi
  echo "$OUTPUT" | sed 's/^/     /'
  XWINDOW=$(find_xwindow SCREENSAVER 5) || fail "$NAME: no X window for the saver"
  if [ "$CASE" = "${CASES[0]}" ]; then check_picture "$NAME"; fi
  xdo windowfocus --sync "$XWINDOW"
  send_harmless_input "$NAME"
  # shellcheck disable=SC2086
  xdo $ENDING
  expect_run_exit_zero "$NAME, ended by $ENDING" 10
  xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L
done

finish
