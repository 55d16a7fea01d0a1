# Preview mode: a child of the host window named on the command line, the
# whole canvas scaled into it, no input ends it, the host's destruction does;
# a preview without a usable host window ends at once.
# Usage: preview_test.sh VELMORA_SCR SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2
need_environment
# The relay trace's list of calls is set for one run only: a test that
# ends before that run is over takes it out of the shared prefix.
DEBUGKEY='HKCU\Software\Wine\Debug'
RELAYSET=0
at_end '[ "$RELAYSET" = 0 ] || set_registry_value "$DEBUGKEY" RelayInclude absent'

SCRW=$(windows_path "$(readlink -f "$SCR")")
read -r SCREENW SCREENH < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')

# Wine's relay trace of StretchDIBits shows what every paint hands the
# platform, and when, and that of SetTimer how often the window asks for a
# paint; the value is set for this run only. The trace is kept beside the
# test when a check of it fails.
RELAYSET=-1
set_registry_value "$DEBUGKEY" RelayInclude REG_SZ 'gdi32.StretchDIBits;user32.SetTimer'
RELAY=$TESTWORK/preview-relay.log
OUTPUT=$(WINEDEBUG=+relay,+timestamp timeout 120 wine "$PROBE" preview "$SCRW" /p %HWND% 2>"$RELAY")
if probe_passed "$OUTPUT"; then
  pass "velmora.scr /p HANDLE: child of the host, input ignored, ends with the host, exit code 0"
else
  fail "velmora.scr /p HANDLE"
fi
echo "$OUTPUT" | sed 's/^/     /'
set_registry_value "$DEBUGKEY" RelayInclude absent && RELAYSET=0

TRACEFAILURES=$FAILURES
check_paints "velmora.scr /p HANDLE" "$RELAY" "$SCREENW" "$SCREENH" 0 0 200 150
check_presenting "velmora.scr /p HANDLE" "$RELAY"
[ "$FAILURES" = "$TRACEFAILURES" ] || keep_file "$RELAY" preview-relay.log

OUTPUT=$(timeout 120 wine "$PROBE" preview "$SCRW" /P %HWND%)
if probe_passed "$OUTPUT"; then
  pass "velmora.scr /P HANDLE: as /p"
else
  fail "velmora.scr /P HANDLE"
  echo "$OUTPUT" | sed 's/^/     /'
fi

# Without a host window the saver cannot show itself, and ends.
for ARGS in "/p" "/p 0" "/p abc"; do
  # shellcheck disable=SC2086
  start_saver_run "$PROBE" 240 "$SCR" $ARGS
  expect_run_exit_zero "velmora.scr $ARGS" 15
done

finish
