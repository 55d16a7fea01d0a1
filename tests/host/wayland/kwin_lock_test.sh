# velmora-wayland under KWin's own locker, on headless KWin: when the
# session is locked the saver's surface loses the keyboard, and the saver
# ends with 0 rather than keep drawing beneath the lock; a saver started
# while the session is locked never gets the keyboard, and ends too. The
# session stays locked throughout. (The locker's greeter, which needs
# Qt's Wayland platform, cannot start here; KWin keeps the session locked
# without it, as it does when the greeter fails on a desktop.)
# Usage: kwin_lock_test.sh VELMORA_WAYLAND VELMORA_RENDER KWININPUT
. "$(dirname "$0")/kwintest.sh"
VELMORA=$1 RENDER=$2 POINTERTOOL=$3
SEED=5 STEPS=20000 SIZE=320x240

new_kwin "$SIZE" 1 locker
point abs 160 120
reference_rgb "$SEED" "$SIZE" "$STEPS" "$WORK/reference.rgb"

# screensaver METHOD: a call to KWin's org.freedesktop.ScreenSaver, its
# answer on standard output.
screensaver() {
  timeout 20 "${ASCLIENT[@]}" busctl --user call org.freedesktop.ScreenSaver /ScreenSaver \
    org.freedesktop.ScreenSaver "$1"
}
locked() { [ "$(screensaver GetActive 2>/dev/null)" = "b true" ]; }

start_velmora --seed "$SEED" --steps "$STEPS"
if wait_for 60 output_shows Virtual-0 "$WORK/reference.rgb"; then
  pass "the saver shows velmora-render's picture before the lock"
else
  fail "the saver never showed velmora-render's picture ($(velmora_state))"
fi
if screensaver Lock >/dev/null && wait_for 20 locked; then
  pass "KWin's locker locked the session"
else
  fail "KWin's locker did not lock the session"
fi
expect_end "the session locked by KWin's locker while the saver runs" 0 ""

start_velmora --seed "$SEED" --steps "$STEPS"
expect_end "a saver started while the session is locked" 0 ""
if locked; then pass "the session is still locked"; else fail "the session is no longer locked"; fi

finish
