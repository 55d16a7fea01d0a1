# A soak run: the saver full screen through several whole cycles, then
# closed by a key. Its memory must not grow from cycle to cycle.
# Usage: soak_test.sh VELMORA_SCR SAVERPROBE [CYCLES]
. "$(dirname "$0")/winetest.sh"
. "$(dirname "$0")/../../lib/soakwatch.sh"
SCR=$1 PROBE=$2 CYCLES=${3:-8}
TOLERANCEKB=1024
need_environment

# The screen's hash. A failed look (see look) is written down with its
# reason and hashes as a change, never as a screen standing still.
screen_hash() {
  if look "$TESTWORK/soak.rgb"; then
    md5sum <"$TESTWORK/soak.rgb" | cut -d' ' -f1
  else
    echo "$LOOKERROR" >>"$TESTWORK/failedlooks"
    echo "failed look at $(now_ms) ms"
  fi
}

xdo mousemove --sync 512 384
start_saver_run "$PROBE" 900 "$SCR" /s
XWINDOW=$(find_window SCREENSAVER 15) || fail "no saver window"
# The memory is read from the saver's own process; the one started here is
# the probe that waits for it.
SCRPID=$(saver_run_pid 15) || fail "no process of the saver"

# The deadline leaves room for cycles several times slower than on an idle
# machine.
watch_cycles "$CYCLES" 500 "$SCRPID" screen_hash saver_running
check_cycles "$CYCLES" "$TOLERANCEKB"
[ ! -s "$TESTWORK/failedlooks" ] ||
  echo "     $(wc -l <"$TESTWORK/failedlooks") look(s) failed, the last: $(tail -n 1 "$TESTWORK/failedlooks")"

xdo windowfocus --sync "$XWINDOW" key space
expect_run_exit_zero "closed by a key after $REST cycles" 10
finish
