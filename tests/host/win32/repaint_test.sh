# The paced velmora.scr puts only the tiles that its frames painted on the
# screen: in the real velmora.scr under Wine, in a prefix of its own (the
# pace's values must not reach the other tests), Speed=20000 draws a cycle
# in 50 frames and Linger=60 holds the finished picture. At rest the screen
# is velmora-render's canvas of that cycle, pixel for pixel, and a repaint
# of the whole window forced from outside (xrefresh) changes no byte of it:
# a tile that a frame painted and the window left out would show in either.
# Usage: repaint_test.sh VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 RENDER=$3 SECONDSPROBE=$4
need_environment

WORK=$TESTWORK
make_wine_prefix "$TESTWORK/prefix"
SIZE=$(root_size)
BYTES=$(screen_bytes)
PACEKEY='HKCU\Software\Velmora'
set_registry_value "$PACEKEY" Speed REG_DWORD 20000
set_registry_value "$PACEKEY" Linger REG_DWORD 60

xdo mousemove --sync 512 384
read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
start_saver_run "$PROBE" 600 "$SCR" /s
if ! wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then
  fail "Speed=20000: the screen at rest: $RESTERROR"
elif rested_first_cycle "Speed=20000"; then
  cp "$WORK/rest.rgb" "$WORK/rested.rgb"
  # The repaint comes in its own time and changes nothing that could be
  # waited for: every look for two seconds after it, and at least three,
  # must be the rested screen.
  if ! timeout 20 xrefresh; then
    fail "xrefresh did not run"
  else
    LOOKS=0 DIFFERENT=0 SINCE=$(now_ms) DEADLINE=$(( $(now_ms) + 60000 )) LOOKFAILURES=0
    while saver_running && [ "$(now_ms)" -lt "$DEADLINE" ] &&
      { [ $(( $(now_ms) - SINCE )) -lt 2000 ] || [ "$LOOKS" -lt 3 ]; }; do
      look "$WORK/repainted.rgb" "$BYTES" || continue
      LOOKS=$((LOOKS + 1))
      cmp -s "$WORK/repainted.rgb" "$WORK/rested.rgb" || DIFFERENT=$((DIFFERENT + 1))
    done
    if [ "$LOOKS" -ge 3 ] && [ "$DIFFERENT" -eq 0 ]; then
      pass "a whole repaint forced from outside leaves the rested screen byte for byte as it was ($LOOKS looks)"
    else
      fail "after a whole repaint forced from outside $DIFFERENT of $LOOKS looks differ from the rested screen$(failed_looks)"
    fi
  fi
fi
close_saver "Speed=20000"
finish
