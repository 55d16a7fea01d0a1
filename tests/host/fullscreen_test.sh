# Full-screen mode: the window, the picture, and which input ends the saver.
# Usage: fullscreen_test.sh VELMORA_SCR SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2
need_environment
trap 'stop_saver; xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L' EXIT

# Fractions of a screenshot: pure white, pure black, and clearly coloured.
fraction_white() { convert "$1" -fill black +opaque white -format '%[fx:mean]' info:; }
fraction_black() { convert "$1" -fill white +opaque black -format '%[fx:1-mean]' info:; }
fraction_coloured() {
  convert "$1" -colorspace HSL -channel G -separate +channel -threshold 25% -format '%[fx:mean]' info:
}

# Within a few seconds the screen shows a white field with ribbons: mostly
# white, some black spine pixels, some colour. A cycle's picture fills the
# screen within a second or two, so screenshots are taken in quick
# succession over more than a whole cycle and looked at afterwards.
check_picture() {
  local DIR=$PWD/fullscreen-screenshots SHOT WHITE BLACK COLOURED K
  rm -rf "$DIR"
  mkdir -p "$DIR"
  for K in $(seq -w 1 40); do
    import -window root "$DIR/shot-$K.png"
  done
  for SHOT in "$DIR"/shot-*.png; do
    WHITE=$(fraction_white "$SHOT") BLACK=0 COLOURED=0
    awk -v W="$WHITE" 'BEGIN { exit !(W >= 0.5) }' || continue
    BLACK=$(fraction_black "$SHOT") COLOURED=$(fraction_coloured "$SHOT")
    if awk -v W="$WHITE" -v B="$BLACK" -v C="$COLOURED" 'BEGIN { exit !(W >= 0.5 && B >= 0.0002 && C >= 0.005) }'; then
      pass "$1: white field with ribbons in $(basename "$SHOT") (white $WHITE, black $BLACK, coloured $COLOURED)"
      cp "$SHOT" "$PWD/fullscreen-screenshot.png"
      rm -rf "$DIR"
      return
    fi
  done
  fail "$1: no white field with ribbons in 40 screenshots (last: white $WHITE, black $BLACK, coloured $COLOURED)"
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
  xdo mousemove 512 384
  sleep 0.2
  # shellcheck disable=SC2086
  start_saver "$SCR" $ARGS
  if OUTPUT=$(wine "$PROBE" fullscreen); then pass "$NAME: one topmost pop-up over the screen"; else fail "$NAME: window"; fi
  echo "$OUTPUT" | sed 's/^/     /'
  XWINDOW=$(find_xwindow SCREENSAVER 5) || fail "$NAME: no X window for the saver"
  if [ "$CASE" = "${CASES[0]}" ]; then check_picture "$NAME"; fi
  xdo windowfocus --sync "$XWINDOW"
  send_harmless_input "$NAME"
  # shellcheck disable=SC2086
  xdo $ENDING
  expect_exit_zero "$NAME, ended by $ENDING" 10
  xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L
done

finish
