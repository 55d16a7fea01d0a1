# velmora-wayland as the screen saver of swayidle on headless sway:
# started after 2 seconds without input, covering the output with its
# picture, ended by a key; and after the next 2 idle seconds started again.
# Usage: idle_test.sh VELMORA_WAYLAND VELMORA_RENDER
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2
SEED=99 STEPS=20000

new_sway 1 320x240
reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/reference.rgb"
# Each start of the saver writes its process id first: the saver is not a
# child of this shell.
PIDS=$WORK/saver.pids
: >"$PIDS"
chmod 0666 "$PIDS"
STARTED=$(now_ms)
start_background "${ASCLIENT[@]}" swayidle -w timeout 2 \
  "echo \$\$ >>'$PIDS'; exec '$VELMORA' --seed $SEED --steps $STEPS" >"$WORK/swayidle.out" 2>&1
IDLEPID=$STARTEDPID

saver_pid() { sed -n "${1}p" "$PIDS"; }
saver_gone() { ! kill -0 "$(saver_pid "$1")" 2>/dev/null; }

for ROUND in 1 2; do
  if wait_for 30 eval '[ -n "$(saver_pid $ROUND)" ]'; then
    WAITED=$(( $(now_ms) - STARTED ))
    # The idle time cannot have run out before 2 seconds.
    if [ "$WAITED" -ge 2000 ]; then
      pass "round $ROUND: swayidle started velmora-wayland after $WAITED ms without input"
    else
      fail "round $ROUND: velmora-wayland started after $WAITED ms, before 2 s without input"
    fi
    if wait_for 60 output_shows HEADLESS-1 "$WORK/reference.rgb"; then
      pass "round $ROUND: the output shows velmora-render's picture"
    else
      fail "round $ROUND: the output never showed velmora-render's picture"
    fi
    STARTED=$(now_ms)
    press_key q
    if wait_for 20 saver_gone "$ROUND"; then
      pass "round $ROUND: a key ended it"
    else
      fail "round $ROUND: a key did not end it"
      kill -KILL "$(saver_pid "$ROUND")" 2>/dev/null
    fi
    if wait_for 20 output_uncovered HEADLESS-1; then
      pass "round $ROUND: the output is bare again"
    else
      fail "round $ROUND: the output is still covered"
    fi
  else
    fail "round $ROUND: swayidle never started velmora-wayland: $(cat "$WORK/swayidle.out")"
  fi
done
stop_started "$IDLEPID"

finish
