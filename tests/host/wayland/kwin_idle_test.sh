# velmora-wayland as the screen saver of swayidle on headless KWin, KDE
# Plasma's compositor, through KWin's idle protocol: started after 2
# seconds without input, showing velmora-render's picture, ended by a key;
# and after the next 2 idle seconds started again.
# Usage: kwin_idle_test.sh VELMORA_WAYLAND VELMORA_RENDER KWININPUT
. "$(dirname "$0")/kwintest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3
SEED=99 STEPS=20000 SIZE=320x240

new_kwin "$SIZE" 1
# The cursor rests at the left edge, away from the corners (to which KWin
# may tie actions), where the checks of a bare output below see it; the
# keys are the only input after it.
point abs 0 120
reference_rgb "$SEED" "$SIZE" "$STEPS" "$WORK/reference.rgb"
# Each start of the saver writes its process id first: the saver is not a
# child of this shell.
PIDS=$WORK/saver.pids
: >"$PIDS"
chmod 0666 "$PIDS"
start_background "${ASCLIENT[@]}" swayidle -w timeout 2 \
  "echo \$\$ >>'$PIDS'; exec '$VELMORA' --seed $SEED --steps $STEPS" >"$WORK/swayidle.out" 2>&1
IDLEPID=$STARTEDPID
# Taken as swayidle starts: its idle time begins when it has asked KWin for
# it, which is no earlier.
STARTED=$(now_ms)

saver_pid() { sed -n "${1}p" "$PIDS"; }
saver_gone() { ! kill -0 "$(saver_pid "$1")" 2>/dev/null; }
# The bare output shows only the cursor, at its edge.
only_cursor() { output_rgb Virtual-0 | cmp -s - "$WORK/bare.rgb"; }

if wait_for 20 eval 'output_rgb Virtual-0 >"$WORK/bare.rgb" && [ -s "$WORK/bare.rgb" ]'; then
  for ROUND in 1 2; do
    if wait_for 30 eval '[ -n "$(saver_pid $ROUND)" ]'; then
      WAITED=$(($(now_ms) - STARTED))
      # KWin's idle timers are Qt's coarse ones, which may fire up to 5 %
      # early: its 2 seconds cannot have run out before 1.9.
      if [ "$WAITED" -ge 1900 ]; then
        pass "round $ROUND: swayidle started velmora-wayland after $WAITED ms without input"
      else
        fail "round $ROUND: velmora-wayland started after $WAITED ms, before 1.9 s without input"
      fi
      if wait_for 60 output_shows Virtual-0 "$WORK/reference.rgb"; then
        pass "round $ROUND: the output shows velmora-render's picture"
      else
        fail "round $ROUND: the output never showed velmora-render's picture"
      fi
      # Taken before the key: KWin's idle time starts again once it has
      # the key, which is no earlier.
      STARTED=$(now_ms)
      press_key q
      if wait_for 20 saver_gone "$ROUND"; then
        pass "round $ROUND: a key ended it"
      else
        fail "round $ROUND: a key did not end it"
        kill -KILL "$(saver_pid "$ROUND")" 2>/dev/null
      fi
      if wait_for 20 only_cursor; then
        pass "round $ROUND: the output is bare again"
      else
        fail "round $ROUND: the output is still covered"
      fi
    else
      fail "round $ROUND: swayidle never started velmora-wayland: $(cat "$WORK/swayidle.out")"
    fi
  done
else
  fail "no screenshot of the bare output"
fi
stop_started "$IDLEPID"

finish
