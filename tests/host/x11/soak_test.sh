# A soak: velmora in a window of its own through several whole cycles, then
# closed with q. Its memory must not grow from cycle to cycle.
# Usage: soak_test.sh VELMORA [CYCLES]
. "$(dirname "$0")/xtest.sh"
VELMORA=$1 CYCLES=${2:-5}
TOLERANCEKB=1024
start_xvfb 640x480x24

memory_kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$VELMORAPID/status"; }

start_velmora -geometry 200x150
WINDOW=$(find_velmora_window) || { fail "no window titled Velmora ($(velmora_state))"; finish; }

# Every cycle ends in a two-second rest in which the picture stands still;
# while the ribbons are drawn, two screenshots a moment apart differ. A
# picture still for a second marks the end of a cycle: time and memory are
# read there, once per rest.
REST=0 COUNTED=1 PREVIOUS="" STILLSINCE=0 START=$(now_ms) DEADLINE=$(( $(now_ms) + 240000 ))
declare -a RESTMS RSSKB ANONKB
while [ "$REST" -lt "$CYCLES" ] && [ "$(now_ms)" -lt "$DEADLINE" ] && velmora_running; do
  HASH=$(window_rgb "$WINDOW" | md5sum)
  NOW=$(now_ms)
  if [ "$HASH" != "$PREVIOUS" ]; then
    COUNTED=0 STILLSINCE=$NOW
  elif [ "$COUNTED" -eq 0 ] && [ $((NOW - STILLSINCE)) -ge 1000 ]; then
    RESTMS[REST]=$((NOW - START))
    RSSKB[REST]=$(memory_kb VmRSS)
    ANONKB[REST]=$(memory_kb RssAnon)
    echo "     end of cycle $((REST + 1)) seen at ${RESTMS[REST]} ms: VmRSS ${RSSKB[REST]} kB, RssAnon ${ANONKB[REST]} kB"
    REST=$((REST + 1))
    COUNTED=1
  fi
  PREVIOUS=$HASH
done

if [ "$REST" -lt "$CYCLES" ]; then
  fail "only $REST of $CYCLES cycles seen"
else
  pass "$CYCLES cycles"
  LAST=$((CYCLES - 1))
  echo "     cycle time (ms), averaged over cycles 2 to $CYCLES: $(( (RESTMS[LAST] - RESTMS[0]) / LAST ))"
  for KIND in RSSKB ANONKB; do
    declare -n VALUES=$KIND
    GROWTH=$(( VALUES[LAST] - VALUES[0] ))
    if [ "$GROWTH" -le "$TOLERANCEKB" ]; then
      pass "memory ($KIND) from cycle 1 to cycle $CYCLES: ${VALUES[0]} -> ${VALUES[LAST]} kB"
    else
      fail "memory ($KIND) grew by $GROWTH kB from cycle 1 to cycle $CYCLES: ${VALUES[0]} -> ${VALUES[LAST]} kB"
    fi
    unset -n VALUES
  done
fi

xdo windowfocus --sync "$WINDOW" key q
expect_end "closed with q after $REST cycles" 0 ""
finish
