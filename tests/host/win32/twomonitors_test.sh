# Two monitors: the full-screen saver covers both. The primary monitor shows
# the canvas of the primary's size pixel for pixel (the ribbons on white that
# velmora-render draws for the saver's seed), every pixel of the other
# monitor is black although a white "document" lay there, and a pointer
# movement over the other monitor or a key press ends the saver.
# The preview is still a 200x150 child painting the whole canvas scaled.
#
# Wine sees two monitors when its X server offers Xinerama with two heads
# and Wine is told not to use XRandR. The test makes that for itself: an
# Xvfb screen large enough for both heads, a nested Xephyr with the two
# heads side by side (the first is Wine's primary), and a fresh Wine prefix
# with UseXRandR off. Both arrangements are tried: the primary the larger
# head, and the primary the smaller one, under a virtual screen taller than
# itself. It needs neither the caller's X display nor its Wine prefix.
# Usage: twomonitors_test.sh VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 RENDER=$3 SECONDSPROBE=$4
for TOOL in Xvfb Xephyr wine wineserver xdotool import convert; do
  if ! command -v "$TOOL" >/dev/null; then
    echo "FAIL $TOOL is missing (bash tools/install-deps.sh installs it)"
    exit 1
  fi
done

WORK=$TESTWORK
XEPHYRPID="" DOCUMENTPID=""
stop_document() { stop_started "$DOCUMENTPID"; DOCUMENTPID=""; }
at_end stop_document

# The fraction of pure white pixels in an area WxH+X+Y of a screenshot, and
# how many pixels of it are not pure black.
fraction_white() { convert "$1" -crop "$2" +repage -fill black +opaque white -format '%[fx:mean]' info:; }
count_not_black() {
  convert "$1" -crop "$2" +repage -fill white +opaque black -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
at_least() { awk -v V="$1" -v L="$2" 'BEGIN { exit !(V >= L) }'; }

# Waits up to $2 seconds for the document to show white over the whole
# other monitor.
wait_for_document() {
  local DEADLINE=$(( $(now_ms) + $2 * 1000 )) WHITE=0
  LOOKFAILURES=0
  while [ "$(now_ms)" -lt "$DEADLINE" ]; do
    if look "$WORK/document.rgb"; then
      convert -size "$(root_size)" -depth 8 "rgb:$WORK/document.rgb" "$WORK/document.png"
      WHITE=$(fraction_white "$WORK/document.png" "$OTHERAREA")
      if at_least "$WHITE" 1; then
        pass "$1: the white document covers the other monitor before the saver starts"
        return 0
      fi
    fi
    sleep 0.1
  done
  fail "$1: the document does not show on the other monitor (white $WHITE)$(failed_looks)"
  return 1
}

# The primary monitor's area of the still screen at a cycle's rest is the
# canvas of the saver's seed (see wait_for_rest_canvas), up to $2 seconds;
# that screen's other monitor must be black to the last pixel.
check_picture() {
  local NAME=$1 LIT
  if ! wait_for_rest_canvas "$PRIMARYAREA" "${PW}x${PH}" "$2"; then
    keep_file "$WORK/rest.png" "twomonitors-$ARRANGEMENTNAME-failed.png"
    fail "$NAME: $RESTERROR"
    return
  fi
  keep_file "$WORK/rest.png" "twomonitors-$ARRANGEMENTNAME.png"
  if [ "$RESTFLIPPED" = -1 ]; then
    fail "$NAME: at rest the primary shows the canvas of seed $RESTSEED upside down"
    return
  fi
  LIT=$(count_not_black "$WORK/rest.png" "$OTHERAREA")
  if [ "$LIT" = "0" ]; then
    pass "$NAME: at rest the primary shows the canvas of seed $RESTSEED after $RESTCYCLES cycle(s) pixel for pixel," \
      "the other monitor all black"
  else
    fail "$NAME: at rest the primary shows the canvas of seed $RESTSEED, but $LIT pixels of the other monitor are not black"
  fi
}

start_xserver Xvfb -screen 0 2200x1000x24 || { echo "FAIL no Xvfb screen for the two heads"; exit 1; }
HOSTDISPLAY=:$DISPLAYNUMBER

# The fresh prefix, told to read the monitors from Xinerama. The relay
# trace is set up once and takes effect only where WINEDEBUG asks for it.
DISPLAY=$HOSTDISPLAY make_wine_prefix
DISPLAY=$HOSTDISPLAY set_registry_value 'HKCU\Software\Wine\X11 Driver' UseXRandR REG_SZ N
DISPLAY=$HOSTDISPLAY set_registry_value 'HKCU\Software\Wine\Debug' RelayInclude REG_SZ gdi32.StretchDIBits
end_wine_prefix

SCRW=$(windows_path "$(readlink -f "$SCR")")
for ARRANGEMENT in "1024x768 800x600" "800x600 1024x768"; do
  read -r FIRST SECOND <<<"$ARRANGEMENT"
  ARRANGEMENTNAME="${FIRST}-${SECOND}"
  echo "== heads $FIRST (primary) and $SECOND, side by side"
  if ! DISPLAY=$HOSTDISPLAY start_xserver Xephyr +xinerama -screen "$FIRST" -screen "$SECOND"; then
    fail "$ARRANGEMENTNAME: no Xephyr"
    continue
  fi
  XEPHYRPID=$SERVERPID
  export DISPLAY=:$DISPLAYNUMBER

  # What Wine makes of it: two monitors, the first head primary at (0, 0).
  MONITORS=$(wine "$PROBE" monitors | tr -d '\r')
  echo "$MONITORS" | sed 's/^/     /'
  read -r PL PT PR PB < <(echo "$MONITORS" | sed -n 's/^monitor primary //p')
  read -r OL OT OR OB < <(echo "$MONITORS" | sed -n 's/^monitor other //p')
  read -r VL VT _ _ < <(echo "$MONITORS" | sed -n 's/^virtual //p')
  if echo "$MONITORS" | grep -qx 'monitors 2' && [ -n "${OB:-}" ] && [ "$((PR - PL))x$((PB - PT))" = "$FIRST" ] &&
    [ "$((OR - OL))x$((OB - OT))" = "$SECOND" ]; then
    pass "$ARRANGEMENTNAME: Wine sees the primary $FIRST and the other monitor $SECOND"
  else
    fail "$ARRANGEMENTNAME: Wine does not see the two monitors"
    stop_started "$XEPHYRPID"
    end_wine_prefix
    continue
  fi
  PW=$((PR - PL)) PH=$((PB - PT))
  # Screenshot areas in X root coordinates, which start at the virtual
  # screen's top-left corner.
  PRIMARYAREA="${PW}x${PH}+$((PL - VL))+$((PT - VT))"
  OTHERAREA="$((OR - OL))x$((OB - OT))+$((OL - VL))+$((OT - VT))"
  OTHERX=$(( (OL + OR) / 2 - VL )) OTHERY=$(( (OT + OB) / 2 - VT ))

  start_background wine "$PROBE" document "$OL" "$OT" "$OR" "$OB" >/dev/null 2>&1
  DOCUMENTPID=$STARTEDPID
  wait_for_document "$ARRANGEMENTNAME" 30

  # Ended by a pointer movement over the other monitor, after the picture.
  NAME="$ARRANGEMENTNAME: velmora.scr /s"
  xdo mousemove --sync "$OTHERX" "$OTHERY"
  # Through the probe, which reads the exit code from Windows; Wine's relay
  # trace of StretchDIBits goes to a file.
  read_saver_clock || fail "$NAME: the saver's clock: secondsprobe printed none in 30 s"
  WINEDEBUG=+relay RUNERRORS=$WORK/fullscreen-relay.log start_saver_run "$PROBE" 240 "$SCR" /s
  check_picture "$NAME" 60
  OUTPUT=$(wine "$PROBE" fullscreen)
  if probe_passed "$OUTPUT"; then pass "$NAME: one topmost pop-up over both monitors"; else fail "$NAME: window"; fi
  echo "$OUTPUT" | sed 's/^/     /'
  xdo mousemove_relative 1 0
  expect_run_exit_zero "$NAME, ended by a pointer movement over the other monitor" 10
  check_paints "$NAME" "$WORK/fullscreen-relay.log" "$PW" "$PH" "$((PL - VL))" "$((PT - VT))" "$PW" "$PH"

  # Ended by a key.
  xdo mousemove --sync "$OTHERX" "$OTHERY"
  start_saver_run "$PROBE" 240 "$SCR" /s
  if XWINDOW=$(find_window SCREENSAVER 15); then
    expect_running "$NAME: the pointer still over the other monitor" 1
    xdo windowfocus --sync "$XWINDOW"
    xdo key a
    expect_run_exit_zero "$NAME, ended by a key" 10
  else
    fail "$NAME: no X window for the saver"
  fi
  stop_saver_run

  # The preview knows nothing of the monitors.
  OUTPUT=$(WINEDEBUG=+relay timeout 120 wine "$PROBE" preview "$SCRW" /p %HWND% 2>"$WORK/preview-relay.log")
  if probe_passed "$OUTPUT"; then
    pass "$ARRANGEMENTNAME: velmora.scr /p HANDLE: child of the host, ends with it"
  else
    fail "$ARRANGEMENTNAME: velmora.scr /p HANDLE"
  fi
  echo "$OUTPUT" | sed 's/^/     /'
  check_paints "$ARRANGEMENTNAME: velmora.scr /p HANDLE" "$WORK/preview-relay.log" "$PW" "$PH" 0 0 200 150

  stop_document
  end_wine_prefix
  stop_started "$XEPHYRPID"
  XEPHYRPID=""
done

finish
