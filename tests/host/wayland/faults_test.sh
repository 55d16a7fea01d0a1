# velmora-wayland when its compositor fails it: the stop signals while the
# compositor does not answer, and the compositor killed under it, on
# headless sway; sizes that no buffer can hold, from a compositor of the
# tests' own (fakecompositor.py).
# Usage: faults_test.sh VELMORA_WAYLAND
. "$(dirname "$0")/wltest.sh"
VELMORA=$1
FAKE=$(dirname "$0")/fakecompositor.py

# A stop signal while the compositor is stopped (as one stalled or busy
# elsewhere would be): velmora-wayland dies of the signal all the same.
# The compositor stays stopped for the whole wait, so an end at all shows
# that velmora-wayland does not wait for it; the deadline only bounds a
# slow machine, and the time taken is shown. Signal | exit status.
new_sway 1 320x240
for CASE in TERM:143 INT:130 HUP:129; do
  SIGNAL=${CASE%:*} CODE=${CASE#*:}
  start_velmora
  if wait_for 30 output_changes HEADLESS-1; then
    kill -STOP "$SWAYPID"
    ASKED=$(now_ms)
    kill "-$SIGNAL" "$VELMORAPID"
    if wait_for 20 velmora_gone; then
      pass "SIG$SIGNAL with the compositor stopped: velmora-wayland gone after $(( $(now_ms) - ASKED )) ms"
    else
      fail "SIG$SIGNAL with the compositor stopped: velmora-wayland still running after 20 s"
    fi
    kill -CONT "$SWAYPID"
    expect_end "SIG$SIGNAL with the compositor stopped" "$CODE" ""
  else
    fail "SIG$SIGNAL: velmora-wayland did not start drawing ($(velmora_state))"
    stop_velmora
  fi
done

# The compositor killed while it draws: exit status 1 and one line. A
# client that waited on a dead connection would never end; the time taken
# is shown.
start_velmora
if wait_for 30 output_changes HEADLESS-1; then
  kill -KILL "$SWAYPID"
  expect_end "compositor killed" 1 "velmora-wayland: *"
  stop_sway
else
  fail "compositor killed: velmora-wayland did not start drawing ($(velmora_state))"
  stop_velmora
fi

# The compositor killed while its picture rests (nothing to draw, so only
# the watch on the connection notices).
new_sway 1 320x240
start_velmora --seed 4 --steps 1000
if wait_for 30 output_covered HEADLESS-1; then
  kill -KILL "$SWAYPID"
  expect_end "compositor killed under a held picture" 1 "velmora-wayland: *"
  stop_sway
else
  fail "compositor killed under a held picture: the output was never covered ($(velmora_state))"
  stop_velmora
fi

# Sizes no shared-memory buffer can hold (W x H x 4 beyond 2^31 - 1) are
# refused before anything is allocated: one line naming the output and its
# size, exit status 1 where it was the only output, the peak resident size
# small; the other outputs keep their pictures. Outputs of the fake
# compositor are NAME:MODE:SCALE:CONFIGURE (0x0: the client's choice, the
# mode). Name | outputs | exit status ("running": it goes on) | the size
# the line names | an output that must get a picture.
# start_fake OUTPUTS: the fake compositor for one client, in a runtime
# folder of its own (RUNTIME), as FAKEPID; its log is LOG.
start_fake() {
  make_runtime
  LOG=$WORK/fake.log
  : >"$LOG"
  chmod 0666 "$LOG"
  # shellcheck disable=SC2086
  start_background "${ASCLIENT[@]}" /usr/bin/python3 "$FAKE" "$RUNTIME/fake-0" "$LOG" "$WORK/held" $1
  FAKEPID=$STARTEDPID
  wait_for 20 eval '[ -S "$RUNTIME/fake-0" ]'
}
SIZES=(
  "a mode of 2147483647x1|FAKE-1:2147483647x1:1:0x0|1|2147483647x1|"
  "a scale of 65536|FAKE-1:1280x720:65536:1280x720|1|83886080x47185920|"
  "a scale of 2^30, which 32 bits wrap to 0|FAKE-1:1280x720:1073741824:1280x720|1|1374389534720x773094113280|"
  "a configure of 100000x100000|FAKE-1:1280x720:1:100000x100000|1|100000x100000|"
  "one output too large beside one that fits|FAKE-1:2147483647x1:1:0x0 FAKE-2:64x48:1:64x48|running|2147483647x1|FAKE-2 64x48 scale 1 view none"
)
for CASE in "${SIZES[@]}"; do
  IFS='|' read -r NAME OUTPUTS CODE SIZE DRAWN <<<"$CASE"
  start_fake "$OUTPUTS" || { fail "$NAME: the fake compositor did not start: $(cat "$LOG")"; continue; }
  RSS=$WORK/rss
  rm -f "$RSS"
  VELMORACODE=""
  STARTED=$(now_ms)
  start_background env XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY=fake-0 /usr/bin/time -f %M -o "$RSS" \
    "${ASCLIENT[@]}" "$VELMORA" --seed 3 2>"$VELMORAERR"
  VELMORAPID=$STARTEDPID
  if [ "$CODE" = running ]; then
    if wait_for 20 grep -qx "attach $DRAWN" "$LOG" && wait_for 20 eval '[ -s "$VELMORAERR" ]' && velmora_running; then
      pass "$NAME: the other output got its picture after $(( $(now_ms) - STARTED )) ms, and velmora-wayland runs on"
    else
      fail "$NAME: no picture on the output that fits, or it ended ($(velmora_state); $(cat "$LOG"))"
    fi
    kill -TERM "$VELMORAPID" 2>/dev/null
    wait_velmora_exit 20
  else
    expect_end "$NAME" "$CODE" "velmora-wayland: output FAKE-1: *"
    if [ -s "$RSS" ] && [ "$(tail -n 1 "$RSS")" -lt 100000 ]; then
      pass "$NAME: peak resident size $(tail -n 1 "$RSS") kB"
    else
      fail "$NAME: peak resident size $(tail -n 1 "$RSS" 2>/dev/null) kB, not under 100 MB"
    fi
  fi
  TEXT=$(cat "$VELMORAERR")
  if [ "$(wc -l <"$VELMORAERR")" = 1 ] && [ "${TEXT#*FAKE-1: a picture of $SIZE pixels}" != "$TEXT" ]; then
    pass "$NAME: one line naming the output and $SIZE"
  else
    fail "$NAME: standard error does not name FAKE-1 and $SIZE in one line: $TEXT"
  fi
  stop_started "$FAKEPID"
done

# No descriptor left for a buffer's shared memory (the display's socket
# takes the last one the limit allows, once every descriptor the test's
# runner passed down is closed): one line with that cause. A sanitizer
# build's leak check at the end needs a descriptor too, and is left out.
if start_fake FAKE-1:64x48:1:64x48; then
  start_background env XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY=fake-0 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" "${ASCLIENT[@]}" bash -c \
    'for F in /proc/$$/fd/*; do F=${F##*/}; [ "$F" -le 2 ] || [ ! -e "/proc/$$/fd/$F" ] || eval "exec $F>&-"; done
     ulimit -n 4 && exec "$0" --seed 3' "$VELMORA" 2>"$VELMORAERR"
  VELMORAPID=$STARTEDPID
  expect_end "no descriptor left for shared memory" 1 "velmora-wayland: cannot open *"
  if grep -q "Too many open files (the limit of open files)" "$VELMORAERR"; then
    pass "no descriptor left: the line gives the limit of open files as the cause"
  else
    fail "no descriptor left: the line does not give the cause: $(cat "$VELMORAERR")"
  fi
  stop_started "$FAKEPID"
else
  fail "the fake compositor did not start: $(cat "$LOG")"
fi

finish
