# A soak run: the saver full screen through several whole cycles, then
# closed by a key. Its memory must not grow from cycle to cycle.
# Usage: soak_test.sh VELMORA_SCR SAVERPROBE [CYCLES]
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 CYCLES=${3:-8}
TOLERANCEKB=1024
need_environment
trap stop_saver_run EXIT

screen_hash() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
memory_kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$SCRPID/status"; }

xdo mousemove --sync 512 384
start_saver_run "$PROBE" 900 "$SCR" /s
XWINDOW=$(find_xwindow SCREENSAVER 15) || fail "no saver window"
# The memory is read from the saver's own process; the one started here is
# the probe that waits for it.
SCRPID=$(saver_run_pid 15) || fail "no process of the saver"

# Every cycle ends in a two-second rest in which the picture stands still;
# while the ribbons are drawn, two screenshots a moment apart always differ.
# A picture that stands still for a second marks the end of a cycle: the
# time and the memory are read there. The deadline leaves room for cycles
# several times slower than on an idle machine.
REST=0 COUNTED=1 PREVIOUS="" STILLSINCE=0 START=$(now_ms) DEADLINE=$(( $(now_ms) + 500000 ))
declare -a RESTMS RSSKB ANONKB
while [ "$REST" -lt "$CYCLES" ] && [ "$(now_ms)" -lt "$DEADLINE" ] && saver_running; do
  HASH=$(screen_hash)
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
  sleep 0.05
done

if [ "$REST" -lt "$CYCLES" ]; then
  fail "only $REST of $CYCLES cycles seen"
else
  pass "$CYCLES cycles"
  LAST=$((CYCLES - 1))
  echo "     cycle time (ms), averaged over cycles 2 to $CYCLES: $(( (RESTMS[LAST] - RESTMS[0]) / LAST ))"
  for KIND in RSSKB ANONKB; do
    declare -n VALUES=$KIND
    if [ -z "${VALUES[0]}" ] || [ -z "${VALUES[LAST]}" ]; then
      fail "memory ($KIND) could not be read"
      continue
    fi
    GROWTH=$(( VALUES[LAST] - VALUES[0] ))
    if [ "$GROWTH" -le "$TOLERANCEKB" ]; then
      pass "memory ($KIND) from cycle 1 to cycle $CYCLES: ${VALUES[0]} -> ${VALUES[LAST]} kB"
    else
      fail "memory ($KIND) grew by $GROWTH kB from cycle 1 to cycle $CYCLES: ${VALUES[0]} -> ${VALUES[LAST]} kB"
    fi
    unset -n VALUES
  done
fi

xdo windowfocus --sync "$XWINDOW" key space
expect_run_exit_zero "closed by a key after $REST cycles" 10
finish
