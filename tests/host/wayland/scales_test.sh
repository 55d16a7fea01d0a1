# velmora-wayland at every scale, on the tests' own compositor
# (fakecompositor.py), which reads back the buffers it holds: the picture is
# always velmora-render's for the output's mode, pixel for pixel, and the
# surface covers every pixel of the output. The compositor holds each
# committed buffer until the next commit: one written while held is a fault.
# And the -fps box, read back from the held buffers.
# Usage: scales_test.sh VELMORA_WAYLAND VELMORA_RENDER FPSBOXTOOL
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2 FPSBOXTOOL=$3
FAKE=$(dirname "$0")/fakecompositor.py
SEED=77 STEPS=6000
reference_rgb "$SEED" 1280x720 "$STEPS" "$WORK/reference.rgb"

# The held buffer's picture, its top-left 1280x720, in held.rgb.
dump_held() {
  rm -f "$WORK/held.FAKE-1" "$WORK/held.rgb"
  : >"$WORK/held.FAKE-1"
  chmod 0666 "$WORK/held.FAKE-1"
  local DUMPS
  DUMPS=$(grep -c "^dumped$" "$LOG")
  kill -USR1 "$FAKEPID"
  wait_for 20 eval '[ "$(grep -c "^dumped$" "$LOG")" -gt "$DUMPS" ]' || return 1
  convert -size "${BUFFER%% *}" -depth 8 "rgb:$WORK/held.FAKE-1" -crop 1280x720+0+0 "rgb:$WORK/held.rgb" 2>/dev/null
}
held_shows() { dump_held && cmp -s "$WORK/held.rgb" "$WORK/reference.rgb"; }

# start_fake OUTPUT: the fake compositor with that one output, as FAKEPID.
start_fake() {
  make_runtime
  LOG=$WORK/fake.log
  : >"$LOG"
  chmod 0666 "$LOG"
  start_background "${ASCLIENT[@]}" /usr/bin/python3 "$FAKE" "$RUNTIME/fake-0" "$LOG" "$WORK/held" "FAKE-1:$1"
  FAKEPID=$STARTEDPID
  wait_for 20 eval '[ -S "$RUNTIME/fake-0" ]'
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
  if ! start_fake "$OUTPUT"; then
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

# --fps at scale 3, whose buffers are a pixel wider than the picture: every
# held frame's box is exactly the drawing of its two lines, through three
# texts at least (the rates change every second).
BUFFER=1281x720
if start_fake 1280x720:3:426x240; then
  start_background env XDG_RUNTIME_DIR="$RUNTIME" WAYLAND_DISPLAY=fake-0 "${ASCLIENT[@]}" "$VELMORA" --seed "$SEED" \
    --fps 2>"$VELMORAERR"
  VELMORAPID=$STARTEDPID
  : >"$WORK/texts"
  read_box() {
    local TEXT
    dump_held || return 1
    if TEXT=$("$FPSBOXTOOL" 1280 720 <"$WORK/held.rgb"); then
      grep -qxF "$TEXT" "$WORK/texts" || echo "$TEXT" >>"$WORK/texts"
    else
      echo "torn: $TEXT" >>"$WORK/texts"
    fi
    [ "$(grep -cv "^torn" "$WORK/texts")" -ge 3 ] || grep -q "^torn" "$WORK/texts"
  }
  if wait_for 60 read_box && ! grep -q "^torn" "$WORK/texts"; then
    pass "--fps: every box read back is the drawing of its lines: $(grep -v "^torn" "$WORK/texts" | paste -sd ' ')"
  else
    fail "--fps: a box that is not the drawing of any lines, or fewer than three texts: $(paste -sd ' ' "$WORK/texts")"
  fi
  stop_velmora
  stop_started "$FAKEPID"
else
  fail "--fps: the fake compositor did not start: $(cat "$LOG")"
fi

finish
