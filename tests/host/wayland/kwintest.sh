# Shared steps of the tests of velmora-wayland on KWin, on top of
# wltest.sh: a KWin of the test's own, its keyboard and pointer through
# KWin's fake input (the tool kwininput, started by wltest.sh's
# start_pointer: POINTERTOOL names it), and its outputs photographed
# through KWin's screenshot interface (kwinenv.sh).
. "$(dirname "${BASH_SOURCE[0]}")/wltest.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../../lib/kwinenv.sh"

# new_kwin WxH OUTPUTS [locker]: a KWin of its own for what follows,
# with its input tool, which lives as long as it does (as a real seat's
# keyboard and mouse are there before the saver starts). A new one
# replaces the last; the test ends when none starts.
new_kwin() {
  stop_pointer
  stop_kwin
  if ! start_kwin "$@" 2>"$WORK/kwin.err"; then
    echo "FAIL no headless KWin: $(cat "$WORK/kwin.err")"
    exit 1
  fi
  start_pointer
}

# press_key NAME: a key pressed and let go, named as wtype names it (of
# those the tests press).
press_key() {
  case $1 in
    q) point key 16 ;;
    Escape) point key 1 ;;
    *) fail "press_key: no code for the key $1" ;;
  esac
}

# reads_on NAME: velmora-wayland has read every event sent to it so far,
# and is still running. After the input its picture on output NAME changes
# three times: KWin sends a frame's callback after the events that came
# before it, so the drawing of the later frames follows their reading. It
# needs a picture that moves.
reads_on() {
  local K
  for K in 1 2 3; do
    wait_for 30 output_changes "$1" || return 1
  done
  velmora_running
}
