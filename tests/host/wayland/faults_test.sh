# velmora-wayland when its compositor fails it: the stop signals while the
# compositor does not answer, and the compositor killed under it, on
# headless sway.
# Usage: faults_test.sh VELMORA_WAYLAND
. "$(dirname "$0")/wltest.sh"
VELMORA=$1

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

finish
