# A soak run: the saver full screen through several whole cycles, then
# closed by a key. Its memory must not grow from cycle to cycle.
# Usage: soak_test.sh VELMORA_SCR SAVERPROBE [CYCLES]
. "$(dirname "$0")/winetest.sh"
. "$(dirname "$0")/../../lib/soakwatch.sh"
SCR=$1 PROBE=$2 CYCLES=${3:-8}
TOLERANCEKB=1024
need_environment

screen_hash() { screenshot root rgb:- | md5sum | cut -d' ' -f1; }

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

xdo windowfocus --sync "$XWINDOW" key space
expect_run_exit_zero "closed by a key after $REST cycles" 10
finish
