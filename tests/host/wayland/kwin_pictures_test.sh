# velmora-wayland's pictures on headless KWin, KDE Plasma's compositor: the
# screenshot shows KWin's cursor over a bare output (so that a picture
# check can fail), none over the saver; both outputs show velmora-render's
# picture flat out; at the default pace --output covers the one output
# named; the wallpaper is exact, survives input, and shows again when a
# saver above it ends.
# Usage: kwin_pictures_test.sh VELMORA_WAYLAND VELMORA_RENDER KWININPUT
. "$(dirname "$0")/kwintest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3

# Two outputs of 320x240 side by side: Virtual-0 at x 0, Virtual-1 at 320.
SIZE=320x240
new_kwin "$SIZE" 2

# The cursor over a bare output: the screenshot is not all black.
point abs 480 120
if wait_for 20 eval '! output_uncovered Virtual-1 && output_uncovered Virtual-0'; then
  pass "the screenshot of a bare output shows KWin's cursor, and only there"
else
  fail "the cursor does not show on the bare Virtual-1, or Virtual-0 is not bare"
fi

# shows_reference NAME SEED STEPS: output NAME shows velmora-render's
# picture for the seed and steps at the outputs' size (in
# reference-SEED.rgb).
shows_reference() {
  local FILE=$WORK/reference-$2.rgb
  reference_rgb "$2" "$SIZE" "$3" "$FILE" || { fail "velmora-render --seed $2 --size $SIZE --steps $3 failed"; return 1; }
  wait_for 60 output_shows "$1" "$FILE"
}

# Flat out, the pointer resting over the picture on Virtual-0: both
# outputs exact, no cursor drawn over the saver.
SEED=42 STEPS=150000
point abs 160 120
start_velmora --seed "$SEED" --steps "$STEPS" --speed 0
for NAME in Virtual-0 Virtual-1; do
  if shows_reference "$NAME" "$SEED" "$STEPS"; then
    pass "$NAME: velmora-render's picture for seed $SEED after $STEPS steps flat out"
  else
    fail "$NAME: never velmora-render's picture for seed $SEED after $STEPS steps ($(velmora_state))"
  fi
done
kill -TERM "$VELMORAPID"
expect_end "SIGTERM" 143 ""
if wait_for 20 output_uncovered Virtual-1; then pass "the saver gone, Virtual-1 is bare again"; else fail "the saver gone, Virtual-1 is still covered"; fi

# At the default pace, on one output named; the other stays bare, the
# pointer resting over the picture.
SEED=-7 STEPS=30000
start_velmora -seed "$SEED" -steps "$STEPS" -output Virtual-0
if shows_reference Virtual-0 "$SEED" "$STEPS"; then
  pass "-output Virtual-0 at the default pace: velmora-render's picture for seed $SEED after $STEPS steps"
else
  fail "-output Virtual-0 at the default pace: never velmora-render's picture ($(velmora_state))"
fi
if output_uncovered Virtual-1; then pass "-output Virtual-0: Virtual-1 is left bare"; else fail "-output Virtual-0: Virtual-1 is covered"; fi
kill -TERM "$VELMORAPID"
expect_end "SIGTERM" 143 ""

# The wallpaper, looked at on Virtual-0 while the cursor rests on
# Virtual-1; it comes over to Virtual-0 for the input.
SEED=4711 STEPS=20000
point abs 480 120
# The wallpaper writes to a file of its own while a saver runs too.
WALLPAPERERR=$WORK/wallpaper.err
VELMORAERR=$WALLPAPERERR start_velmora --wallpaper --seed "$SEED" --steps "$STEPS"
if shows_reference Virtual-0 "$SEED" "$STEPS"; then
  pass "--wallpaper: velmora-render's picture for seed $SEED after $STEPS steps"
else
  fail "--wallpaper: never velmora-render's picture ($(velmora_state))"
fi
WALLPAPERPID=$VELMORAPID

# A saver above it: its own picture on Virtual-0, ended by a key, and the
# wallpaper's picture shows again.
SAVERSEED=77
start_velmora --seed "$SAVERSEED" --steps "$STEPS"
if shows_reference Virtual-0 "$SAVERSEED" "$STEPS"; then
  pass "a saver above the wallpaper shows its own picture"
else
  fail "a saver above the wallpaper never shows its own picture ($(velmora_state))"
fi
press_key q
expect_end "the saver above the wallpaper, key q" 0 ""
if wait_for 30 output_shows Virtual-0 "$WORK/reference-$SEED.rgb" && kill -0 "$WALLPAPERPID"; then
  pass "the saver gone, the wallpaper's picture shows again"
else
  fail "the saver gone, the wallpaper's picture does not show again"
fi

# Input of every kind over the wallpaper ends nothing. Its picture at the
# default pace without a seed moves, which shows that it has read the input.
VELMORAPID=$WALLPAPERPID
kill -TERM "$VELMORAPID"
VELMORAERR=$WALLPAPERERR expect_end "--wallpaper, SIGTERM" 143 ""
start_velmora --wallpaper
point abs 160 120
press_key q
press_key Escape
point click 272
point click 273
point scroll 1
point rel 30 20
point rel -40 -30
point abs 480 120
if reads_on Virtual-0; then
  pass "--wallpaper: keys, buttons, a scroll and moves end nothing"
else
  fail "--wallpaper: input ended it, or its picture does not move ($(velmora_state))"
fi
kill -TERM "$VELMORAPID"
expect_end "--wallpaper after input, SIGTERM" 143 ""

finish
