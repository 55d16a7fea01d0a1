# A saver that can no longer be seen ends in order with exit code 0 and
# leaves no process behind: its preview host's process killed, a preview
# parent that can never show it (the message-only parent, the desktop
# window), and a WM_QUIT that reaches its message loop from elsewhere.
# Usage: unseen_test.sh VELMORA_SCR SAVERPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2
need_environment
WORK=$TESTWORK
HOSTPID=""
stop_host() {
  stop_started "$HOSTPID" KILL
  HOSTPID=""
}
at_end stop_host

SCRNAME=$(basename "$SCR")
SCRW=$(windows_path "$(readlink -f "$SCR")")

# No process of the saver anywhere in the prefix within 10 seconds (Wine
# may keep a process a moment longer than the loader).
expect_no_process() {
  local LEFT DEADLINE=$(( $(now_ms) + 10000 ))
  LEFT=$(prefix_processes "$SCRNAME")
  while [ -n "$LEFT" ] && [ "$(now_ms)" -lt "$DEADLINE" ]; do
    sleep 0.1
    LEFT=$(prefix_processes "$SCRNAME")
  done
  if [ -z "$LEFT" ]; then pass "$1: no process left"; else fail "$1: processes left: $LEFT"; fi
}

# Exit code 0 within $2 seconds, and nothing left behind.
expect_clean_end() {
  expect_run_exit_zero "$1" "$2"
  expect_no_process "$1"
}

# The saver, started through the probe, which reads its exit code from
# Windows; the probe itself gives up after four minutes.
start_watched_saver() { start_saver_run "$PROBE" 240 "$SCR" "$@"; }

# The preview host's process is killed while the saver runs in it: its
# windows go, the saver's child with them, and nobody tells the saver.
wine "$PROBE" previewhost >"$WORK/host.out" 2>/dev/null &
HOSTPID=$!
if LINE=$(wait_for_line "$WORK/host.out" handle 30); then
  HANDLE=${LINE#handle }
  start_watched_saver /p "$HANDLE"
  if wait_for_line "$WORK/host.out" child 30 >/dev/null; then
    pass "velmora.scr /p $HANDLE: its child is in the host"
    expect_running "velmora.scr /p $HANDLE: host alive" 0.5
    stop_host
    expect_clean_end "velmora.scr /p $HANDLE, host process killed" 10
  else
    fail "velmora.scr /p $HANDLE: no child window in the host"
  fi
else
  fail "the preview host did not start"
fi
stop_saver_run
stop_host

# Parents in which the preview could never be seen end it at start, as a
# handle that is no window at all does: HWND_MESSAGE (-3, also as its 32
# bits unsigned) and the desktop window.
DESKTOP=$(wine "$PROBE" desktop | tr -d '\r' | head -n 1)
for ARGS in "/p -3" "/p 4294967293" "/p $DESKTOP" "/P $DESKTOP"; do
  # shellcheck disable=SC2086
  start_watched_saver $ARGS
  expect_clean_end "velmora.scr $ARGS" 15
done

# WM_QUIT posted to the window thread ends the loop without WM_DESTROY; the
# saver still ends, in full-screen mode and in preview mode.
xdo mousemove 512 384
start_watched_saver /s
OUTPUT=$(wine "$PROBE" quit)
if probe_passed "$OUTPUT"; then pass "velmora.scr /s: WM_QUIT posted"; else fail "velmora.scr /s: WM_QUIT"; fi
echo "$OUTPUT" | sed 's/^/     /'
expect_clean_end "velmora.scr /s, ended by WM_QUIT" 10

OUTPUT=$(timeout 120 wine "$PROBE" previewquit "$SCRW" /p %HWND%)
if probe_passed "$OUTPUT"; then
  pass "velmora.scr /p HANDLE: ended by WM_QUIT with exit code 0 while the host stays"
else
  fail "velmora.scr /p HANDLE, ended by WM_QUIT"
fi
echo "$OUTPUT" | sed 's/^/     /'
expect_no_process "velmora.scr /p HANDLE, ended by WM_QUIT"

finish
