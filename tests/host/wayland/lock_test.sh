# The locker always wins over velmora-wayland on headless sway, where
# swaylock is an overlay surface with an input inhibitor: started while the
# saver shows, the lock takes the keyboard, the saver ends with exit status
# 0 and every output shows the lock; started under a lock that holds the
# keyboard, the saver ends and the lock stays on every output.
# Usage: lock_test.sh VELMORA_WAYLAND
. "$(dirname "$0")/wltest.sh"
VELMORA=$1
LOCKCOLOUR=336699
HOLDERPID=""

# output_all NAME RRGGBB: every pixel of the output is that colour.
output_all() {
  local SHOT=$TESTWORK/all.ppm
  timeout 20 "${ASCLIENT[@]}" grim -t ppm -o "$1" - >"$SHOT" 2>/dev/null || return 1
  [ "$(convert "$SHOT" -fill black -opaque "#$2" -format '%[fx:maxima]' info:)" = 0 ]
}
outputs_locked() { output_all HEADLESS-1 "$LOCKCOLOUR" && output_all HEADLESS-2 "$LOCKCOLOUR"; }

# A seat with a keyboard for the whole case, as a real one has: wtype's
# virtual keyboard, which waits two minutes before its one key (it is
# stopped long before).
new_seat() {
  new_sway 2 320x240 320x240
  start_background "${ASCLIENT[@]}" wtype -s 120000 -k F13
  HOLDERPID=$STARTEDPID
  wait_for 20 eval 'sway_msg -t get_inputs | grep -q "\"type\": \"keyboard\""' ||
    { fail "wtype's keyboard never came"; return 1; }
}
end_seat() {
  stop_started "$HOLDERPID"
  HOLDERPID=""
  # The lock's process (swaylock -f leaves the shell) ends with its compositor.
  stop_sway
}

# swaylock -f returns once the lock shows.
lock() { timeout 20 "${ASCLIENT[@]}" swaylock -f -c "$LOCKCOLOUR" >"$WORK/swaylock.out" 2>&1; }

# The saver first, then the lock.
if new_seat; then
  start_velmora --seed 7 --steps 20000
  if wait_for 60 output_covered HEADLESS-1 && wait_for 60 output_covered HEADLESS-2; then
    FROM=$(now_ms)
    lock || fail "swaylock -f failed: $(cat "$WORK/swaylock.out")"
    expect_end "a lock started while the saver shows" 0 ""
    if wait_for 20 outputs_locked; then
      pass "every output shows the lock's colour $(( $(now_ms) - FROM )) ms after swaylock started"
    else
      fail "an output does not show the lock's colour"
    fi
  else
    fail "the saver never covered the outputs ($(velmora_state))"
  fi
  end_seat
fi

# The lock first, then the saver: it must not cover the lock.
if new_seat; then
  lock || fail "swaylock -f failed: $(cat "$WORK/swaylock.out")"
  if wait_for 20 outputs_locked; then
    start_velmora --seed 7 --steps 20000
    expect_end "the saver started under a lock" 0 ""
    if outputs_locked; then
      pass "the lock's colour stays on every output"
    else
      fail "the saver covered the lock"
    fi
  else
    fail "swaylock never showed its colour: $(cat "$WORK/swaylock.out")"
  fi
  end_seat
fi

finish
