# Whole cycles of a running saver counted by its picture, and its memory
# read at the end of each, for the soak tests of every host. The caller
# defines pass and fail.
#
# Every cycle ends in a two-second rest in which the picture stands still;
# while the ribbons are drawn, two pictures a moment apart always differ. A
# picture that stands still for a second marks the end of a cycle: the time
# and the memory are read there, once per rest.

# watch_cycles CYCLES LIMIT PID PICTURE RUNNING: runs the command PICTURE
# (which prints a hash of the picture) until CYCLES ends of a cycle have
# been seen, the command RUNNING fails, or LIMIT seconds have passed. REST is the
# number seen; RESTMS, RSSKB and ANONKB hold, per end, the milliseconds from
# the start and the VmRSS and RssAnon of process PID.
watch_cycles() {
  local CYCLES=$1 LIMIT=$2 PID=$3 PICTURE=$4 RUNNING=$5
  local COUNTED=1 PREVIOUS="" STILLSINCE=0 START HASH NOW DEADLINE
  START=$(now_ms) DEADLINE=$(( $(now_ms) + LIMIT * 1000 ))
  REST=0 RESTMS=() RSSKB=() ANONKB=()
  while [ "$REST" -lt "$CYCLES" ] && [ "$(now_ms)" -lt "$DEADLINE" ] && $RUNNING; do
    HASH=$($PICTURE)
    NOW=$(now_ms)
    if [ "$HASH" != "$PREVIOUS" ]; then
      COUNTED=0 STILLSINCE=$NOW
    elif [ "$COUNTED" -eq 0 ] && [ $((NOW - STILLSINCE)) -ge 1000 ]; then
      RESTMS[REST]=$((NOW - START))
      RSSKB[REST]=$(soak_memory_kb "$PID" VmRSS)
      ANONKB[REST]=$(soak_memory_kb "$PID" RssAnon)
      echo "     end of cycle $((REST + 1)) seen at ${RESTMS[REST]} ms: VmRSS ${RSSKB[REST]} kB, RssAnon ${ANONKB[REST]} kB"
      REST=$((REST + 1))
      COUNTED=1
    fi
    PREVIOUS=$HASH
    sleep 0.05
  done
}

soak_memory_kb() { sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$1/status"; }

# check_cycles CYCLES TOLERANCEKB: after watch_cycles, whether all CYCLES
# ends were seen and the memory grew by no more than TOLERANCEKB from the
# first to the last.
check_cycles() {
  local CYCLES=$1 TOLERANCEKB=$2 LAST KIND GROWTH
  if [ "$REST" -lt "$CYCLES" ]; then
    fail "only $REST of $CYCLES cycles seen"
    return
  fi
  pass "$CYCLES cycles"
  LAST=$((CYCLES - 1))
  echo "     cycle time (ms), averaged over cycles 2 to $CYCLES: $(( (RESTMS[LAST] - RESTMS[0]) / LAST ))"
  for KIND in RSSKB ANONKB; do
    declare -n VALUES=$KIND
    if [ -z "${VALUES[0]}" ] || [ -z "${VALUES[LAST]}" ]; then
      fail "memory ($KIND) could not be read"
    else
      GROWTH=$(( VALUES[LAST] - VALUES[0] ))
      if [ "$GROWTH" -le "$TOLERANCEKB" ]; then
        pass "memory ($KIND) from cycle 1 to cycle $CYCLES: ${VALUES[0]} -> ${VALUES[LAST]} kB"
      else
        fail "memory ($KIND) grew by $GROWTH kB from cycle 1 to cycle $CYCLES: ${VALUES[0]} -> ${VALUES[LAST]} kB"
      fi
    fi
    unset -n VALUES
  done
}
