# How velmora ends: bad command lines, --help, the stop signals, real
# faults, a visual it cannot draw on, no display, and the X server going
# away under it.
# Usage: endings_test.sh VELMORA XTESTTOOL sanitizer=NAME
. "$(dirname "$0")/xtest.sh"
VELMORA=$1 XTESTTOOL=$2 SANITIZER=${3#sanitizer=}
new_screen 640x480x24

# Arguments | XSCREENSAVER_WINDOW | exit code | standard error.
BAD=(
  "--bogus||2|velmora: unknown option --bogus (velmora --help lists the options)"
  "-root -x||2|velmora: unknown option -x (velmora --help lists the options)"
  "-window-id||2|velmora: -window-id needs a value"
  "-window-id zz||2|velmora: -window-id: bad window id \"zz\" (want 0x... or decimal, not 0)"
  "--window-id 0||2|velmora: --window-id: bad window id \"0\" (want 0x... or decimal, not 0)"
  "--window-id 0x100000000||2|velmora: --window-id: bad window id \"0x100000000\" (want 0x... or decimal, not 0)"
  "-window-id 0x1fffffff||2|velmora: -window-id: no window 0x1fffffff on this display"
  "--root|junk|2|velmora: XSCREENSAVER_WINDOW: bad window id \"junk\" (want 0x... or decimal, not 0)"
  "|0x1fffffff|2|velmora: XSCREENSAVER_WINDOW: no window 0x1fffffff on this display"
  "-geometry 640||2|velmora: -geometry: bad size \"640\" (want WxH, each 1 to 32767)"
  "--seed nan||2|velmora: --seed: bad seed \"nan\" (want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6)"
  "-steps many||2|velmora: -steps: bad count \"many\" (want a whole number from 0 to 922337203685477580)"
  "-seed 0x10||2|velmora: -seed: bad seed \"0x10\" (want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6)"
  "-steps 9223372036854775808||2|velmora: -steps: bad count \"9223372036854775808\" (want a whole number from 0 to 922337203685477580)"
  "-steps 92233720368547758080||2|velmora: -steps: bad count \"92233720368547758080\" (want a whole number from 0 to 922337203685477580)"
  "-delay -5||2|velmora: -delay: bad delay \"-5\" (want microseconds, 0 to 10000000)"
  "--speed x||2|velmora: --speed: bad speed \"x\" (want steps per frame, 0 to 1000001)"
  "-linger 1e9||2|velmora: -linger: bad linger \"1e9\" (want seconds, 0 to 60)"
  "-visual pseudocolor||2|velmora: -visual: velmora cannot draw on a pseudocolor visual (it needs TrueColor)"
  "-visual 0x7fffffff||2|velmora: -visual: no visual 0x7fffffff on this screen"
  "-display :99999||1|velmora: cannot open the X display \":99999\""
)
for CASE in "${BAD[@]}"; do
  IFS='|' read -r ARGS SCREENWINDOW CODE MESSAGE <<<"$CASE"
  # shellcheck disable=SC2086
  if [ -n "$SCREENWINDOW" ]; then
    XSCREENSAVER_WINDOW=$SCREENWINDOW start_velmora $ARGS
  else
    start_velmora $ARGS
  fi
  expect_end "velmora $ARGS${SCREENWINDOW:+ with XSCREENSAVER_WINDOW=$SCREENWINDOW}" "$CODE" "$MESSAGE"
done

# A display name too long for the one line: the line is cut, ends in "...",
# and still ends with its one line feed.
LONGDISPLAY=$(printf '%0600d' 0 | tr 0 x)
FULL="velmora: cannot open the X display \"$LONGDISPLAY\""
start_velmora -display "$LONGDISPLAY"
expect_end "velmora -display with a 600-byte name" 1 "${FULL:0:508}..."
if [ "$(wc -l <"$VELMORAERR")" = 1 ] && [ "$(wc -c <"$VELMORAERR")" = 512 ]; then
  pass "velmora -display with a 600-byte name: one line of 512 bytes, its line feed last"
else
  fail "velmora -display with a 600-byte name: $(wc -l <"$VELMORAERR") line feeds in $(wc -c <"$VELMORAERR") bytes"
fi

# --help: the options on standard output, exit code 0; where they cannot
# be written (a full device, a pipe whose reader is gone: descriptor 4,
# the writing end of a pipe whose one reader has closed), exit code 2 and
# nothing more said.
mkfifo "$WORK/noreader"
exec 3<>"$WORK/noreader" 4>"$WORK/noreader" 3<&-
# Name | where standard output goes | exit code.
HELPS=(
  "into a file|>'$WORK/help.out'|0"
  "onto a full device|>/dev/full|2"
  "into a pipe without a reader|>&4|2"
)
for CASE in "${HELPS[@]}"; do
  IFS='|' read -r NAME OUTPUT CODE <<<"$CASE"
  : >"$WORK/help.out"
  eval "\"\$VELMORA\" --help $OUTPUT 2>'$WORK/help.err'"
  GOT=$?
  if [ "$GOT" = "$CODE" ] && [ ! -s "$WORK/help.err" ] &&
    { [ "$CODE" != 0 ] || grep -q -- "-window-id ID" "$WORK/help.out"; }; then
    pass "--help $NAME: exit code $CODE, nothing on standard error"
  else
    fail "--help $NAME: exit code $GOT, not $CODE; output: $(cat "$WORK/help.out" "$WORK/help.err")"
  fi
done
exec 4>&-

# Signal | exit code | standard error. The stop signals end it quietly by
# the signal itself (the shell's 128 + its number), as stock display
# programs end; real faults keep their abort report.
SIGNALS=(
  "TERM|143|"
  "INT|130|"
  "HUP|129|"
  "SEGV|12|Aborting due to runtime error 12 (\"segmentation violation\" signal)"
  "ABRT|14|Aborting due to runtime error 14 (\"abnormal termination\" signal)"
)
for CASE in "${SIGNALS[@]}"; do
  IFS='|' read -r SIGNAL CODE MESSAGE <<<"$CASE"
  # A fault's report is written by the orderly end, run from the signal
  # handler; its exit handlers free memory, and ThreadSanitizer's allocator
  # may be in the middle of its own bookkeeping when a signal from outside
  # arrives, which its runtime then reports as its own failure now and
  # then. The fault cases run in the plain and AddressSanitizer builds.
  if [ "$CODE" -lt 128 ] && [ "$SANITIZER" = thread ]; then
    echo "skip SIG$SIGNAL while drawing: a fault's end from a signal handler is not for ThreadSanitizer's runtime"
    continue
  fi
  start_velmora -geometry 320x240
  if WINDOW=$(find_velmora_window) && wait_for 20 window_changes "$WINDOW"; then
    kill -"$SIGNAL" "$VELMORAPID"
    wait_velmora_exit 10
    # The report names no place: the signal comes from outside, on
    # whichever thread takes it.
    REPORT=$(tr -d '\n' <"$VELMORAERR" | sed 's/ in [^ ]*()$//')
    if [ "$VELMORACODE" = "$CODE" ] && [ "$REPORT" = "$MESSAGE" ]; then
      pass "SIG$SIGNAL while drawing: exit code $CODE, standard error ${MESSAGE:-empty}"
    else
      fail "SIG$SIGNAL while drawing: exit code $VELMORACODE, standard error: $(cat "$VELMORAERR")"
    fi
  else
    fail "SIG$SIGNAL: velmora did not start drawing ($(velmora_state))"
    stop_velmora
  fi
done

# A stop signal while the server does not answer (stopped, as a server
# grabbed by another client or busy elsewhere would be): velmora is gone
# all the same (its stopper waits 300 ms for the server), dead of the
# signal; once the server runs again, none of velmora's shared segments is
# left.
start_velmora -geometry 320x240
if WINDOW=$(find_velmora_window) && wait_for 20 window_changes "$WINDOW"; then
  STOPPEDPID=$VELMORAPID
  kill -STOP "$XVFBPID"
  ASKED=$(now_ms)
  kill -TERM "$VELMORAPID"
  # The server stays stopped for the whole wait, so an end at all shows that
  # velmora does not wait for it; the deadline only bounds a slow machine
  # (a sanitizer's runtime on two busy cores), and the time taken is shown.
  if wait_for 20 velmora_gone; then
    pass "SIGTERM with the server stopped: velmora gone after $(( $(now_ms) - ASKED )) ms"
  else
    fail "SIGTERM with the server stopped: velmora still running after 20 s"
  fi
  kill -CONT "$XVFBPID"
  wait_velmora_exit 5
  if [ "$VELMORACODE" = 143 ]; then pass "it died of SIGTERM"; else fail "exit code $VELMORACODE, not 143 (SIGTERM)"; fi
  segments_of() { ipcs -m -p | awk -v P="$1" '$3 == P'; }
  if wait_for 10 eval '[ -z "$(segments_of "$STOPPEDPID")" ]'; then
    pass "no shared segment of velmora left"
  else
    fail "shared segments of velmora left: $(segments_of "$STOPPEDPID")"
  fi
else
  fail "SIGTERM with the server stopped: velmora did not start drawing ($(velmora_state))"
  kill -CONT "$XVFBPID" 2>/dev/null
  stop_velmora
fi

# A stop signal while the server stalls in attaching velmora's first shared
# segment (strace holds the server's shmat for 10 s, so velmora waits in
# the round trip after XShmAttach, its segment not yet marked for
# removal): velmora dies of the signal, and once the server has let go, no
# segment of velmora's is left.
segments_by() { awk -v P="$1" '$5 == P { print $2 }' /proc/sysvipc/shm; }
new_screen 320x240x24
start_background strace -qq -e signal=none -e trace=shmat -e inject=shmat:delay_exit=10000000 -p "$XVFBPID" \
  -o "$WORK/strace.log"
STRACEPID=$STARTEDPID
traced() { [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$XVFBPID/status")" = "$STRACEPID" ]; }
if wait_for 20 traced; then
  start_velmora -geometry 100x100
  STALLEDPID=$VELMORAPID
  if wait_for 20 eval '[ -n "$(segments_by "$STALLEDPID")" ]'; then
    kill -TERM "$VELMORAPID"
    wait_velmora_exit 20
    if [ "$VELMORACODE" = 143 ]; then pass "SIGTERM while the server attaches: it died of SIGTERM"; else fail "SIGTERM while the server attaches: exit code $VELMORACODE, not 143"; fi
    if wait_for 40 eval '[ -z "$(segments_by "$STALLEDPID")" ]'; then
      pass "SIGTERM while the server attaches: no shared segment of velmora left"
    else
      fail "SIGTERM while the server attaches: segments of velmora left: $(segments_by "$STALLEDPID" | tr '\n' ' ')"
      for ID in $(segments_by "$STALLEDPID"); do ipcrm -m "$ID"; done
    fi
  else
    fail "SIGTERM while the server attaches: velmora made no shared segment ($(velmora_state))"
    stop_velmora
  fi
else
  fail "SIGTERM while the server attaches: strace did not take hold of the server: $(cat "$WORK/strace.log")"
fi
stop_started "$STRACEPID"
new_screen 640x480x24

# A canvas it cannot have: the window's size at the limit (4 GiB of canvas)
# under a 1 GiB address-space limit. Error 1 at the canvas step, whatever
# the canvas's own reason. A sanitizer's runtime does not start under such
# a limit, so the case runs in the plain builds only.
if [ -z "$SANITIZER" ]; then
  (ulimit -v 1048576 && exec timeout 60 "$VELMORA" -geometry 32767x32767) >"$WORK/canvas.out" 2>"$WORK/canvas.err"
  CODE=$?
  REPORT=$'\nAborting due to runtime error 1 (illegal function call) at line 71 of QZ_XScreenSaverKit::MAKEHACKCANVAS()'
  if [ "$CODE" = 1 ] && [ "$(cat "$WORK/canvas.err")" = "$REPORT" ]; then
    pass "a canvas that cannot be had: exit code 1, the report of error 1"
  else
    fail "a canvas that cannot be had: exit code $CODE, standard error: $(cat "$WORK/canvas.err")"
  fi
else
  echo "skip a canvas that cannot be had: no address-space limit under $SANITIZER"
fi

# The X server killed under it: one line and exit code 1. The deadline is
# generous for a slow machine; the time taken is shown.
start_velmora -geometry 320x240
if WINDOW=$(find_velmora_window) && wait_for 20 window_changes "$WINDOW"; then
  KILLED=$(now_ms)
  stop_started "$XVFBPID" KILL
  XVFBPID=""
  if wait_for 20 velmora_gone; then
    pass "X server killed: velmora gone after $(( $(now_ms) - KILLED )) ms"
  else
    fail "X server killed: velmora still running after 20 s"
  fi
  expect_end "X server killed" 1 "velmora: lost the connection to the X server"
else
  fail "X server kill: velmora did not start drawing ($(velmora_state))"
  stop_velmora
fi

# Screens whose visual velmora cannot draw on: a clear message, exit code 1.
for SCREEN in "320x240x8|PseudoColor visual of depth 8 with 8 bits"; do
  new_screen "${SCREEN%%|*}"
  start_velmora
  expect_end "own window on a ${SCREEN%%|*} screen" 1 \
    "velmora: cannot draw on a ${SCREEN##*|} per pixel (velmora needs TrueColor of depth 16, 24 or 32)"
done

finish
