# velmora-wayland at every scale, on the tests' own compositor
# (fakecompositor.py), which reads back the buffers it holds: the picture is
# always velmora-render's for the output's mode, pixel for pixel, and the
# surface covers every pixel of the output. The compositor holds each
# committed buffer until the next commit: one written while held is a fault.
# Usage: scales_test.sh VELMORA_WAYLAND VELMORA_RENDER
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2
FAKE=$(dirname "$0")/fakecompositor.py
SEED=77 STEPS=20000
reference_rgb "$SEED" 1280x720 "$STEPS" "$WORK/reference.rgb"

# The held buffer's picture, its top-left 1280x720, is velmora-render's.
held_shows() {
  rm -f "$WORK/held.FAKE-1"
  : >"$WORK/held.FAKE-1"
  chmod 0666 "$WORK/held.FAKE-1"
  local DUMPS
  DUMPS=$(grep -c "^dumped$" "$LOG")
  kill -USR1 "$FAKEPID"
  wait_for 20 eval '[ "$(grep -c "^dumped$" "$LOG")" -gt "$DUMPS" ]' || return 1
  convert -size "${BUFFER%% *}" -depth 8 "rgb:$WORK/held.FAKE-1" -crop 1280x720+0+0 "rgb:$WORK/held.rgb" 2>/dev/null &&
    cmp -s "$WORK/held.rgb" "$WORK/reference.rgb"
}

# Scale as the user set it | the output: mode, the scale the client is
# told, the configure (the logical size, rounded down) | the buffer, its
# scale and the viewport's destination: the buffer over its scale, or the
# destination times the user's scale, covers 1280x720 (427 x 3 = 1281,
# 854 x 1.5 = 1281, 1024 x 1.25 = 1280), one buffer pixel to one pixel.
CASES=(
  "1|1280x720:1:1280x720|1280x720 scale 1 view none"
  "2|1280x720:2:640x360|1280x720 scale 2 view none"
  "3, which does not divide 1280|1280x720:3:426x240|1281x720 scale 3 view none"
  "1.5, told as 2|1280x720:2:853x480|1281x720 scale 1 view 854x480"
  "1.25, told as 2|1280x720:2:1024x576|1280x720 scale 1 view 1024x576"
)
for CASE in "${CASES[@]}"; do
  IFS='|' read -r NAME OUTPUT BUFFER <<<"$CASE"
  NAME="scale $NAME"
  make_runtime
  LOG=$WORK/fake.log
  : >"$LOG"
  chmod 0666 "$LOG"
  start_background "${ASCLIENT[@]}" /usr/bin/python3 "$FAKE" "$RUNTIME/fake-0" "$LOG" "$WORK/held" "FAKE-1:$OUTPUT"
  FAKEPID=$STARTEDPID
  if ! wait_for 20 eval '[ -S "$RUNTIME/fake-0" ]'; then
    fail "$NAME: the fake compositor did not start: $(cat "$LOG")"
    continue
  fi
  start_background env XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY=fake-0 "${ASCLIENT[@]}" "$VELMORA" \
    --seed "$SEED" --steps "$STEPS" --speed 200 --delay 0 2>"$VELMORAERR"
  VELMORAPID=$STARTEDPID
  if wait_for 60 held_shows; then
    pass "$NAME: the held picture is velmora-render's 1280x720"
  else
    fail "$NAME: the held picture never became velmora-render's 1280x720 ($(velmora_state); $(tail -n 3 "$LOG"))"
  fi
  if [ "$(grep "^attach " "$LOG" | sort -u)" = "attach FAKE-1 $BUFFER" ]; then
    pass "$NAME: every buffer $BUFFER: every pixel covered"
  else
    fail "$NAME: not every buffer $BUFFER: $(grep "^attach " "$LOG" | sort -u)"
  fi
  if grep -q "^written while held" "$LOG"; then
    fail "$NAME: a buffer was written while the compositor held it"
  else
    pass "$NAME: no buffer written while the compositor held it ($(grep -c "^attach " "$LOG") commits)"
  fi
  stop_velmora
  stop_started "$FAKEPID"
  [ -s "$VELMORAERR" ] && fail "$NAME: standard error: $(cat "$VELMORAERR")"
done

finish
