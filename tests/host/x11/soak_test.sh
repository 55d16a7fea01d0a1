# A soak: velmora in a window of its own through several whole cycles, then
# closed with q. Its memory must not grow from cycle to cycle. It draws
# unpaced (-speed 0), so that cycles come quickly.
# Usage: soak_test.sh VELMORA [CYCLES]
. "$(dirname "$0")/xtest.sh"
. "$(dirname "$0")/../../lib/soakwatch.sh"
VELMORA=$1 CYCLES=${2:-5}
TOLERANCEKB=1024
new_screen 640x480x24

start_velmora -geometry 200x150 -speed 0
WINDOW=$(find_velmora_window) || { fail "no window titled Velmora ($(velmora_state))"; finish; }

velmora_picture() { window_rgb "$WINDOW" | md5sum; }
watch_cycles "$CYCLES" 240 "$VELMORAPID" velmora_picture velmora_running
check_cycles "$CYCLES" "$TOLERANCEKB"

xdo windowfocus --sync "$WINDOW" key q
expect_end "closed with q after $REST cycles" 0 ""
finish
