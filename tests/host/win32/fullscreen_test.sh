# Full-screen mode: the window, the picture, and which input ends the saver.
# Usage: fullscreen_test.sh VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 RENDER=$3 SECONDSPROBE=$4
need_environment
WORK=$TESTWORK
at_end 'xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L'
# The relay trace's list of calls is set for one run only: a test that
# ends before that run is over takes it out of the shared prefix.
DEBUGKEY='HKCU\Software\Wine\Debug'
RELAYSET=0
at_end '[ "$RELAYSET" = 0 ] || set_registry_value "$DEBUGKEY" RelayInclude absent'
SCRW=$(windows_path "$(readlink -f "$SCR")")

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
    keep_file "$WORK/rest.png" fullscreen-failed.png
    fail "$1: the screen at rest: $RESTERROR"
    return
  fi
  keep_file "$WORK/rest.png" fullscreen-screenshot.png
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

# The case traced with Wine's relay and class channels: the class as it is
# registered (its style, and no background brush), the pointer taken off
# the screen once, before the window is made, and the presenting timer's
# rate, as the preview test checks it (check_presenting). The relay trace
# is set up for that run only; its lines begin with a timestamp.
TRACED="/s|keydown Alt_L"
check_trace() {
  local NAME=$1 TRACE=$2 CLASS SETCURSOR WINDOW
  CLASS=$(grep -m 1 'trace:class:.*->L"SCREENSAVERCLASS"' "$TRACE")
  case "$CLASS" in
    *" bg=(nil) style=00000883 "*) pass "$NAME: the class is registered with style 0x0883 and no background brush" ;;
    *) fail "$NAME: the class registration: [${CLASS:-not in the trace}]" ;;
  esac
  SETCURSOR=$(grep -n 'Call user32\.SetCursor(' "$TRACE")
  WINDOW=$(grep -n -m 1 'Call user32\.CreateWindowExA([^,]*,[^,]* "SCREENSAVERCLASS"' "$TRACE")
  if [ "$(printf '%s\n' "$SETCURSOR" | grep -c .)" = 1 ] && [ -n "$WINDOW" ] &&
    [ "${SETCURSOR%%:*}" -lt "${WINDOW%%:*}" ] && [[ "$SETCURSOR" == *"Call user32.SetCursor(00000000)"* ]] &&
    [ "$(printf '%s' "$SETCURSOR" | cut -d: -f3)" = "$(printf '%s' "$WINDOW" | cut -d: -f3)" ]; then
    pass "$NAME: SetCursor(NULL) once, on the window's thread, before the window is made"
  else
    fail "$NAME: SetCursor calls [$SETCURSOR], the window [${WINDOW:-not made}]"
  fi
  check_presenting "$NAME" "$TRACE"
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
  [ "$CASE" != "${CASES[0]}" ] || read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
  if [ "$CASE" = "$TRACED" ]; then
    RELAYSET=-1
    set_registry_value "$DEBUGKEY" RelayInclude REG_SZ 'user32.SetCursor;user32.CreateWindowExA;gdi32.StretchDIBits;user32.SetTimer'
    # shellcheck disable=SC2086
    WINEDEBUG=+relay,+class,+timestamp RUNERRORS=$WORK/trace.log start_saver_run "$PROBE" 240 "$SCR" $ARGS
  else
    # shellcheck disable=SC2086
    start_saver_run "$PROBE" 240 "$SCR" $ARGS
  fi
  [ "$CASE" != "${CASES[0]}" ] || check_picture "$NAME"
  OUTPUT=$(wine "$PROBE" fullscreen)
  if probe_passed "$OUTPUT"; then pass "$NAME: one topmost pop-up over the screen"; else fail "$NAME: window"; fi
  echo "$OUTPUT" | sed 's/^/     /'
  XWINDOW=$(find_window SCREENSAVER 5) || fail "$NAME: no X window for the saver"
  xdo windowfocus --sync "$XWINDOW"
  send_harmless_input "$NAME"
  if [ "$CASE" = "$TRACED" ]; then
    # The button release and the wheel reached the window: a class cursor
    # would be up now.
    OUTPUT=$(wine "$PROBE" cursor)
    if probe_passed "$OUTPUT"; then pass "$NAME: no pointer shows over the saver"; else fail "$NAME: a pointer shows"; fi
    echo "$OUTPUT" | sed 's/^/     /'
  fi
  # shellcheck disable=SC2086
  xdo $ENDING
  expect_run_exit_zero "$NAME, ended by $ENDING" 10
  xdo mouseup 1; xdo mouseup 2; xdo mouseup 3; xdo keyup Alt_L
  if [ "$CASE" = "$TRACED" ]; then
    set_registry_value "$DEBUGKEY" RelayInclude absent && RELAYSET=0
    check_trace "$NAME" "$WORK/trace.log"
  fi
done

# One full-screen saver per session. While one covers the screen, a second
# full-screen run ends at once with exit code 0 and shows no window; a
# settings request and a preview run beside it as ever. Once it has ended,
# the claim has gone with it, and the next full-screen saver runs.
xdo mousemove --sync 512 384
start_saver_run "$PROBE" 240 "$SCR" /s
if probe_passed "$(wine "$PROBE" fullscreen)"; then
  CODE=$(exit_code_of "$PROBE" 30 "$SCR" /s)
  if [ "$CODE" = 0 ]; then pass "a second velmora.scr /s: exit code 0 at once"; else fail "a second velmora.scr /s: exit code $CODE"; fi
  COUNT=$(wine "$PROBE" count | tr -d '\r' | head -n 1)
  if [ "$COUNT" = 1 ] && saver_running; then
    pass "a second velmora.scr /s: the first still runs, one saver window"
  else
    fail "a second velmora.scr /s: $COUNT saver windows, the first running: $(saver_running && echo yes || echo no)"
  fi
  start_background wine "$PROBE" run 60 "$SCRW" /c >"$WORK/settings.out" 2>/dev/null
  SETTINGSPID=$STARTEDPID
  if find_window Velmora 15 >/dev/null && probe_passed "$(wine "$PROBE" command Velmora 1)"; then
    wait_started "$SETTINGSPID"
    CODE=$(recorded_exit_code <"$WORK/settings.out")
    if [ "$CODE" = 0 ]; then pass "velmora.scr /c beside it: the about box, exit code 0"; else fail "velmora.scr /c beside it: exit code $CODE"; fi
  else
    fail "velmora.scr /c beside it: no about box"
    stop_started "$SETTINGSPID"
  fi
  if saver_running; then pass "velmora.scr /c beside it: the first saver still runs"; else fail "velmora.scr /c beside it: the first saver ended"; fi
  start_background wine "$PROBE" previewhost >"$WORK/host.out" 2>/dev/null
  HOSTPID=$STARTEDPID
  if LINE=$(wait_for_line "$WORK/host.out" handle 30); then
    start_background wine "$PROBE" run 60 "$SCRW" /p "${LINE#handle }" >"$WORK/preview.out" 2>/dev/null
    PREVIEWPID=$STARTEDPID
    if wait_for_line "$WORK/host.out" child 30 >/dev/null; then
      pass "velmora.scr /p HANDLE beside it: its child is in the host"
    else
      fail "velmora.scr /p HANDLE beside it: no child in the host"
    fi
    stop_started "$HOSTPID" KILL
    wait_started "$PREVIEWPID"
    CODE=$(recorded_exit_code <"$WORK/preview.out")
    if [ "$CODE" = 0 ]; then pass "velmora.scr /p HANDLE beside it: exit code 0 with its host"; else fail "velmora.scr /p HANDLE beside it: exit code $CODE"; fi
  else
    fail "velmora.scr /p HANDLE beside it: the preview host did not start"
    stop_started "$HOSTPID" KILL
  fi
  xdo mousemove_relative 1 0
  expect_run_exit_zero "the first velmora.scr /s, still running beside them, ended by the pointer" 10
  start_saver_run "$PROBE" 240 "$SCR" /s
  if probe_passed "$(wine "$PROBE" fullscreen)"; then pass "velmora.scr /s after it: runs"; else fail "velmora.scr /s after it: no window"; fi
  XWINDOW=$(find_window SCREENSAVER 5) && xdo windowfocus --sync "$XWINDOW" key a
  expect_run_exit_zero "velmora.scr /s after it, ended by key a" 10
else
  fail "velmora.scr /s: no window for the one-saver case"
  stop_saver_run
fi

# A window class that cannot be registered (the session's atoms all taken):
# the one message box "ScreenSaver Failed To Initialize", then exit code 0.
OUTPUT=$(timeout 120 wine "$PROBE" noclass "$SCRW" /s)
if probe_passed "$OUTPUT"; then
  pass "velmora.scr /s without a class: the message box Error!, exit code 0"
else
  fail "velmora.scr /s without a class"
fi
echo "$OUTPUT" | grep -v '^probe result' | sed 's/^/     /'

finish
