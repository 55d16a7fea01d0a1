# The settings request: the about box from the template, and the message box
# of the build without it.
# Usage: settings_test.sh VELMORA_SCR NOSETTINGS_SCR SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 NOSETTINGS=$2 PROBE=$3
need_environment

# Each command line, and how its about box is then closed.
CASES=(
  "/c|enter"
  "/C|ok"
  "/c 123|ok"
  "/c:1234|enter"
)
for CASE in "${CASES[@]}"; do
  ARGS=${CASE%%|*} ENDING=${CASE##*|}
  NAME="velmora.scr $ARGS"
  # shellcheck disable=SC2086
  start_saver_run "$PROBE" 240 "$SCR" $ARGS
  OUTPUT=$(wine "$PROBE" dialog)
  if probe_passed "$OUTPUT"; then pass "$NAME: about box"; else fail "$NAME: about box"; fi
  echo "$OUTPUT" | sed 's/^/     /'
  XWINDOW=$(find_window Velmora 5) || fail "$NAME: no X window for the about box"

  xdo windowfocus --sync "$XWINDOW" key Escape
  sleep 0.5
  if probe_passed "$(wine "$PROBE" exists Velmora)"; then pass "$NAME: Escape leaves it open"; else fail "$NAME: Escape closed it"; fi
  wine "$PROBE" closebox Velmora
  sleep 0.5
  if probe_passed "$(wine "$PROBE" exists Velmora)"; then pass "$NAME: the close box leaves it open"; else fail "$NAME: the close box closed it"; fi
  # IDCANCEL and the close request sent straight to the dialog, so that
  # they reach it whatever the keyboard focus: it stays.
  if [ "$CASE" = "${CASES[0]}" ]; then
    KEPT=$(wine "$PROBE" keepsopen Velmora)
    if probe_passed "$KEPT"; then
      pass "$NAME: IDCANCEL and WM_CLOSE sent to it leave it open"
    else
      fail "$NAME: IDCANCEL or WM_CLOSE ended it"
      echo "$KEPT" | sed 's/^/     /'
    fi
  fi

  if [ "$ENDING" = enter ]; then
    xdo windowfocus --sync "$XWINDOW" key Return
  else
    read -r OKX OKY < <(echo "$OUTPUT" | sed -n 's/^okcentre //p')
    xdo mousemove --sync "$OKX" "$OKY"
    xdo click 1
  fi
  expect_run_exit_zero "$NAME, closed by $ENDING"
done

NAME="velmora-nosettings.scr /c"
start_saver_run "$PROBE" 240 "$NOSETTINGS" /c
OUTPUT=$(wine "$PROBE" messagebox)
if probe_passed "$OUTPUT"; then pass "$NAME: message box"; else fail "$NAME: message box"; fi
echo "$OUTPUT" | sed 's/^/     /'
expect_running "$NAME: while the box is open" 0.5
XWINDOW=$(find_window Settings 5) || fail "$NAME: no X window for the message box"
xdo windowfocus --sync "$XWINDOW" key Return
expect_run_exit_zero "$NAME, closed"

finish
