# How the saver ends on headless sway: a key press, a button press, a
# scroll, a pointer movement of more than a few pixels (exit status 0,
# nothing on standard error); not the pointer's entering its surface, nor
# a movement of a pixel or two, nor the release of a key held as it starts. Bad command lines and no compositor.
# Usage: endings_test.sh VELMORA_WAYLAND VELMORA_RENDER POINTERTOOL
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3

# Two outputs side by side, 640x240 in all; the pointer's absolute moves
# are points of that layout.
new_sway 2 320x240 320x240
start_pointer
LAYOUT="640 240"
SEED=31337 STEPS=20000

# What does not end it. The pointer rests on HEADLESS-1 when the surface
# appears there under it (the compositor may send its entry then); moves
# of a pixel or two; the pointer leaving for HEADLESS-2, which the saver
# leaves bare (-output), entering again 70 pixels away and leaving. Then the
# output is resized: once the new picture shows, velmora-wayland has read
# every event before the resize (a client's events come in order), and it
# must still be running; and a move of 20 pixels ends it.
point abs 160 120 $LAYOUT
start_velmora --seed "$SEED" --steps "$STEPS" --output HEADLESS-1
if wait_for 60 output_covered HEADLESS-1; then
  pass "--output HEADLESS-1: the picture appears under the pointer"
else
  fail "--output HEADLESS-1: the picture never appears ($(velmora_state))"
fi
point rel 1 0
point rel 0 2
point rel -2 -1
point abs 480 120 $LAYOUT
point abs 100 60 $LAYOUT
# The pointer stays over the picture, which shows no cursor: the exact
# picture below is the proof.
size_output HEADLESS-1 300x200
reference_rgb "$SEED" 300x200 "$STEPS" "$WORK/resized.rgb"
if shows_still_running HEADLESS-1 "$WORK/resized.rgb"; then
  pass "the pointer's entry, moves of 1 or 2 pixels, leaving and entering 70 pixels away end nothing; no cursor over the picture"
else
  fail "the pointer's entry or a small move ended it, or the cursor shows, or no new picture after a resize ($(velmora_state))"
fi
point abs 100 60 $LAYOUT
point rel 20 0
expect_end "a pointer move of 20 pixels" 0 ""
size_output HEADLESS-1 320x240

# What ends it (ENDINGS, in wltest.sh). The pointer rests on HEADLESS-1;
# its move of one pixel first makes sure that the surface has its entry (a
# move of one pixel ends nothing, as above).
for CASE in "${ENDINGS[@]}"; do
  IFS='|' read -r NAME INPUT <<<"$CASE"
  point abs 160 120 $LAYOUT
  start_velmora --seed "$SEED" --steps "$STEPS"
  if wait_for 60 output_covered HEADLESS-1 && wait_for 60 output_covered HEADLESS-2; then
    # shellcheck disable=SC2086
    case $INPUT in
      key\ *) press_key -k ${INPUT#key } ;;
      *) point rel 1 0 && point $INPUT ;;
    esac
    expect_end "$NAME" 0 ""
  else
    fail "$NAME: the outputs were never covered ($(velmora_state))"
    stop_velmora
  fi
done

# A key held down as it starts (as Enter is, typed to start it from a
# terminal) and let go once it covers the outputs: the release ends
# nothing. The key goes down on a window (weston's event demonstration,
# which logs its keys), wtype holds it 4 seconds, and the window's log
# shows that the release did not come to the window but to the saver,
# which took the keyboard meanwhile. The cursor rests on HEADLESS-2 for
# the look at HEADLESS-1 after the resize that shows the release read.
start_background "${ASCLIENT[@]}" stdbuf -oL weston-eventdemo --log-key >"$WORK/demo.out" 2>&1
DEMOPID=$STARTEDPID
if wait_for 20 eval 'sway_msg -t get_tree | grep -q "\"pid\": $DEMOPID"'; then
  start_background "${ASCLIENT[@]}" wtype -s 200 -P Return -s 4000 -p Return
  HOLDPID=$STARTEDPID
  if wait_for 20 grep -q "state: pressed" "$WORK/demo.out"; then
    point abs 480 120 $LAYOUT
    start_velmora --seed "$SEED" --steps "$STEPS"
    wait_for 20 eval '! kill -0 "$HOLDPID" 2>/dev/null'
    size_output HEADLESS-1 300x200
    if grep -q "state: released" "$WORK/demo.out"; then
      fail "the release came to the window: velmora-wayland did not have the keyboard 4 s after its start ($(velmora_state))"
    elif shows_still_running HEADLESS-1 "$WORK/resized.rgb"; then
      pass "a key held as it starts, let go once it runs: the release ends nothing"
    else
      fail "a key held as it starts: its release ended it, or no new picture after a resize ($(velmora_state))"
    fi
    press_key q
    expect_end "key q after a release" 0 ""
  else
    fail "wtype's key never came to weston-eventdemo's window"
  fi
  stop_started "$HOLDPID"
  size_output HEADLESS-1 320x240
else
  fail "weston-eventdemo's window never came: $(cat "$WORK/demo.out")"
fi
stop_started "$DEMOPID"

# Bad command lines: exit status 2 and one line naming what is wrong.
# Arguments | a word the line must hold.
BAD=(
  "--bogus|--bogus"
  "-root|-root"
  "-window-id 0x200001|-window-id"
  "--seed nan|--seed"
  "-steps many|-steps"
  "-delay -5|-delay"
  "--speed x|--speed"
  "-linger 1e9|-linger"
  "--output|--output"
)
for CASE in "${BAD[@]}"; do
  IFS='|' read -r ARGS WORD <<<"$CASE"
  # shellcheck disable=SC2086
  start_velmora $ARGS
  expect_end "velmora-wayland $ARGS" 2 "velmora-wayland: *"
  if grep -q -- "$WORD" "$VELMORAERR"; then pass "velmora-wayland $ARGS: the line names $WORD"; else fail "velmora-wayland $ARGS: the line does not name $WORD"; fi
done

as_client "$VELMORA" --help >"$WORK/help.out" 2>"$WORK/help.err"
CODE=$?
if [ "$CODE" = 0 ] && grep -q -- "--wallpaper" "$WORK/help.out" && grep -q -- "--output" "$WORK/help.out" &&
  [ ! -s "$WORK/help.err" ]; then
  pass "--help: the options on standard output, exit status 0"
else
  fail "--help: exit status $CODE, output: $(cat "$WORK/help.out" "$WORK/help.err")"
fi

# Where it cannot connect, or is told of no such output, one line names
# what it used, however long, and libwayland's own words join that line.
# Name | env's arguments | arguments | a text the line must hold.
LONGNAME=$(printf '%01000d' 0 | tr 0 x)
UNREACHED=(
  "no compositor|WAYLAND_DISPLAY=velmora-no-such-compositor|--seed 1|WAYLAND_DISPLAY=\"velmora-no-such-compositor\""
  "WAYLAND_SOCKET not a descriptor|WAYLAND_SOCKET=abc|--seed 1|WAYLAND_SOCKET=\"abc\""
  "no XDG_RUNTIME_DIR|-u XDG_RUNTIME_DIR|--seed 1|libwayland: error: XDG_RUNTIME_DIR"
  "a 1000-byte output name||--output $LONGNAME|no output named \"xxxx"
)
for CASE in "${UNREACHED[@]}"; do
  IFS='|' read -r NAME SETTING ARGS WORDS <<<"$CASE"
  # shellcheck disable=SC2086
  start_background env $SETTING "${ASCLIENT[@]}" "$VELMORA" $ARGS >"$WORK/velmora.out" 2>"$VELMORAERR"
  VELMORAPID=$STARTEDPID
  expect_end "$NAME" 1 "velmora-wayland: *"
  if grep -qF -- "$WORDS" "$VELMORAERR" && [ "$(wc -c <"$VELMORAERR")" -le 512 ]; then
    pass "$NAME: the line says $WORDS, in at most 512 bytes"
  else
    fail "$NAME: the line does not say $WORDS, or is longer than 512 bytes: $(cat "$VELMORAERR")"
  fi
done

finish
