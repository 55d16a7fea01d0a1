# -steps across whole cycles: velmora --seed S -steps N, with N past the end
# of two cycles (so two end-of-cycle passes lie behind it), shows the same
# picture as velmora-render for the same seed, size and steps. It is paced
# with large frames and no delay or rest, so that both cycle ends go through
# the rest and the white pass in slices. Quick only in the optimised build,
# where it runs.
# Usage: cyclesteps_test.sh VELMORA VELMORA_RENDER XTESTTOOL
. "$(dirname "$0")/xtest.sh"
VELMORA=$1 RENDER=$2 XTESTTOOL=$3
new_screen 640x480x24
SEED=31337 STEPS=2100000
reference_rgb "$SEED" 160x120 "$STEPS" "$WORK/reference.rgb"
start_velmora -geometry 160x120 --seed "$SEED" -steps "$STEPS" -speed 100000 -delay 0 -linger 0
if WINDOW=$(find_velmora_window); then
  if wait_for 120 window_shows "$WINDOW" "$WORK/reference.rgb"; then
    pass "--seed $SEED -steps $STEPS on 160x120: velmora-render's picture, two cycles on"
  else
    fail "--seed $SEED -steps $STEPS on 160x120: the window never showed velmora-render's picture"
  fi
  kill -TERM "$VELMORAPID"
  expect_end "SIGTERM while the picture holds" 143 ""
else
  fail "no window titled Velmora ($(velmora_state))"
fi
finish
