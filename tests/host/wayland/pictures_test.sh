# velmora-wayland's pictures on headless sway: every output covered, each
# with velmora-render's picture for the seed, the steps and the output's own
# size; two outputs, two pictures; an output added and resized while it
# runs; --output; an output of scale 2; and without a seed, pictures of their own. (sway 1.7
# cannot take a headless output away: "output NAME disable" leaves it
# active, and "unplug" came later.)
# Usage: pictures_test.sh VELMORA_WAYLAND VELMORA_RENDER POINTERTOOL
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3

# shows_reference NAME SEED WxH STEPS: output NAME shows velmora-render's
# picture for the seed, size and steps, looked at until it does or up to a
# deadline (the program draws its steps at its own pace).
shows_reference() {
  local FILE=$WORK/reference-$1.rgb
  reference_rgb "$2" "$3" "$4" "$FILE" || { fail "velmora-render --seed $2 --size $3 --steps $4 failed"; return 1; }
  wait_for 60 output_shows "$1" "$FILE"
}

# Two outputs of different sizes, flat out: each shows velmora-render's
# picture at its own size, for the one seed given.
SEED=20240611 STEPS=150000
new_sway 2 320x240 400x300
start_velmora --seed "$SEED" --steps "$STEPS" --speed 0
for CASE in HEADLESS-1:320x240 HEADLESS-2:400x300; do
  if shows_reference "${CASE%%:*}" "$SEED" "${CASE#*:}" "$STEPS"; then
    pass "${CASE%%:*} (${CASE#*:}): velmora-render's picture for seed $SEED after $STEPS steps"
  else
    fail "${CASE%%:*} (${CASE#*:}): never velmora-render's picture for seed $SEED after $STEPS steps ($(velmora_state))"
  fi
done

# The second output resized: a new picture at its new size; the first
# keeps its picture.
size_output HEADLESS-2 360x200
if shows_reference HEADLESS-2 "$SEED" 360x200 "$STEPS"; then
  pass "HEADLESS-2 resized to 360x200: velmora-render's picture at the new size"
else
  fail "HEADLESS-2 resized to 360x200: never velmora-render's picture at the new size ($(velmora_state))"
fi
if output_shows HEADLESS-1 "$WORK/reference-HEADLESS-1.rgb"; then
  pass "HEADLESS-1 keeps its picture while HEADLESS-2 is resized"
else
  fail "HEADLESS-1 lost its picture when HEADLESS-2 was resized"
fi

# An output added while it runs: covered at once, at the size it comes
# with, then at the size it is given.
if add_output; then
  ADDED=$NEWOUTPUT
  ADDEDSIZE=$(output_size "$ADDED")
  if shows_reference "$ADDED" "$SEED" "$ADDEDSIZE" "$STEPS"; then
    pass "output $ADDED added while running: velmora-render's picture at its $ADDEDSIZE"
  else
    fail "output $ADDED added while running: never velmora-render's picture at its $ADDEDSIZE ($(velmora_state))"
  fi
  size_output "$ADDED" 300x200
  if shows_reference "$ADDED" "$SEED" 300x200 "$STEPS"; then
    pass "output $ADDED sized 300x200: velmora-render's picture at 300x200"
  else
    fail "output $ADDED sized 300x200: never velmora-render's picture at 300x200 ($(velmora_state))"
  fi
else
  fail "sway did not add an output"
fi

kill -TERM "$VELMORAPID"
expect_end "SIGTERM" 143 ""

# At the default pace, and on one output named: the other stays bare.
SEED=-7 STEPS=30000
new_sway 2 400x300 320x240
start_velmora -seed "$SEED" -steps "$STEPS" -output HEADLESS-1
if shows_reference HEADLESS-1 "$SEED" 400x300 "$STEPS"; then
  pass "-output HEADLESS-1 at the default pace: velmora-render's picture for seed $SEED after $STEPS steps"
else
  fail "-output HEADLESS-1 at the default pace: never velmora-render's picture ($(velmora_state))"
fi
if output_uncovered HEADLESS-2; then pass "-output HEADLESS-1: HEADLESS-2 is left bare"; else fail "-output HEADLESS-1: HEADLESS-2 is covered"; fi
kill -TERM "$VELMORAPID"
expect_end "SIGTERM" 143 ""

# A HiDPI output (scale 2: 640x480 pixels, 320x240 in the layout): the
# picture at the output's size in pixels, not at its logical size.
SEED=8 STEPS=150000
new_sway 1 640x480
sway_msg output HEADLESS-1 scale 2 >/dev/null
wait_for 10 eval 'sway_msg -p -t get_outputs | grep -q "Scale factor: 2.0"' || fail "sway did not scale HEADLESS-1 by 2"
start_velmora --seed "$SEED" --steps "$STEPS" --speed 0
if shows_reference HEADLESS-1 "$SEED" 640x480 "$STEPS"; then
  pass "scale 2: velmora-render's picture at the output's 640x480 pixels"
else
  fail "scale 2: never velmora-render's picture at 640x480 pixels ($(velmora_state))"
fi
kill -TERM "$VELMORAPID"
expect_end "SIGTERM" 143 ""

# Without a seed each output has a picture of its own: two outputs of one
# size, both covered, differ, and each moves.
new_sway 2 320x240 320x240
start_velmora
both_covered_apart() {
  output_covered HEADLESS-1 && output_covered HEADLESS-2 &&
    [ "$(output_rgb HEADLESS-1 | md5sum)" != "$(output_rgb HEADLESS-2 | md5sum)" ]
}
if wait_for 30 both_covered_apart; then
  pass "no seed: both outputs covered, with pictures of their own"
else
  fail "no seed: the two outputs are not both covered with different pictures ($(velmora_state))"
fi
if wait_for 20 output_changes HEADLESS-1 && wait_for 20 output_changes HEADLESS-2; then
  pass "no seed: both pictures move"
else
  fail "no seed: a picture does not move ($(velmora_state))"
fi
kill -TERM "$VELMORAPID"
expect_end "SIGTERM" 143 ""

finish
