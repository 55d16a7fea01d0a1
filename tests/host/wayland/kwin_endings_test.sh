# How the saver ends on headless KWin, KDE Plasma's compositor: a key, a
# button, a wheel step, a pointer move of 20 pixels (exit status 0, nothing
# on standard error); not the pointer's entering its surface, nor a move of
# a pixel or two, nor the pointer's leaving for an output it leaves bare.
# Usage: kwin_endings_test.sh VELMORA_WAYLAND VELMORA_RENDER KWININPUT
. "$(dirname "$0")/kwintest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3

# Two outputs of 320x240 side by side: Virtual-0 at x 0, Virtual-1 at 320.
SIZE=320x240
new_kwin "$SIZE" 2
SEED=31337 STEPS=20000
reference_rgb "$SEED" "$SIZE" "$STEPS" "$WORK/reference.rgb"

# What does not end it. The pointer rests on Virtual-0 when the surface
# appears there under it; moves of a pixel or two; the pointer leaving for
# Virtual-1, which the saver leaves bare (-output), entering again 70
# pixels away. Without a seed its picture moves, which shows that it has
# read all of that; then a move of 20 pixels ends it.
point abs 160 120
start_velmora --output Virtual-0
if wait_for 60 output_changes Virtual-0; then
  pass "--output Virtual-0: the picture appears under the pointer"
else
  fail "--output Virtual-0: the picture never appears ($(velmora_state))"
fi
point rel 1 0
point rel 0 2
point rel -2 -1
point abs 480 120
point abs 100 60
if reads_on Virtual-0; then
  pass "the pointer's entry, moves of 1 or 2 pixels, leaving and entering 70 pixels away end nothing"
else
  fail "the pointer's entry or a small move ended it, or its picture does not move ($(velmora_state))"
fi
point rel 20 0
expect_end "a pointer move of 20 pixels" 0 ""

# What ends it (ENDINGS, in wltest.sh). The pointer rests on Virtual-0;
# its move of one pixel first makes sure that the surface has its entry (a
# move of one pixel ends nothing, as above). Each case starts once both
# outputs show the picture.
for CASE in "${ENDINGS[@]}"; do
  IFS='|' read -r NAME INPUT <<<"$CASE"
  point abs 160 120
  start_velmora --seed "$SEED" --steps "$STEPS"
  if wait_for 60 output_shows Virtual-0 "$WORK/reference.rgb" && wait_for 60 output_shows Virtual-1 "$WORK/reference.rgb"; then
    # shellcheck disable=SC2086
    case $INPUT in
      key\ *) press_key ${INPUT#key } ;;
      *) point rel 1 0 && point $INPUT ;;
    esac
    expect_end "$NAME" 0 ""
  else
    fail "$NAME: the outputs never showed the picture ($(velmora_state))"
    stop_velmora
  fi
done

finish
