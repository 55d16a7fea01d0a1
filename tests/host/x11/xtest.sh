# Shared steps of the tests of velmora (the X11 display program), sourced by
# the *_test.sh scripts beside it, on top of tests/lib/testenv.sh. Each
# script runs on X servers of its own (Xvfb, numbered by the server itself),
# so the scripts may run side by side. Every wait is for a condition, up to
# a deadline.
. "$(dirname "${BASH_SOURCE[0]}")/../../lib/testenv.sh"
set -u

WORK=$TESTWORK
XVFBPID=""
VELMORAPID=""
VELMORACODE=""
VELMORAERR="$WORK/velmora.err"
# A ThreadSanitizer build otherwise waits a second at every exit.
export TSAN_OPTIONS="${TSAN_OPTIONS:-}${TSAN_OPTIONS:+ }atexit_sleep_ms=0"

# One private Xvfb screen of $1 (WxHxDEPTH) at a time, as DISPLAY, with
# the further server arguments after it: a new one replaces the last. Between two velmoras the only clients are
# short-lived tools, which is why the server must not reset (testenv.sh).
new_screen() {
  stop_xvfb
  if ! start_xvfb "$@" 2>"$WORK/xvfb.err"; then
    echo "FAIL no Xvfb screen $1: $(cat "$WORK/xvfb.err")"
    exit 1
  fi
  XVFBPID=$SERVERPID
}

stop_xvfb() {
  stop_started "$XVFBPID"
  XVFBPID=""
}

# Starts velmora in the background with its standard error in VELMORAERR.
start_velmora() {
  VELMORACODE=""
  "$VELMORA" "$@" >"$WORK/velmora.out" 2>"$VELMORAERR" &
  VELMORAPID=$!
}

velmora_running() { [ -n "$VELMORAPID" ] && kill -0 "$VELMORAPID" 2>/dev/null && ! velmora_zombie; }
velmora_zombie() { [ "$(ps -o stat= -p "$VELMORAPID" 2>/dev/null | cut -c1)" = "Z" ]; }
velmora_gone() { ! velmora_running; }

# Waits up to $1 seconds for velmora to end; VELMORACODE is its exit code,
# or "timeout" when it had to be killed.
wait_velmora_exit() {
  if wait_for "$1" velmora_gone; then
    wait "$VELMORAPID"
    VELMORACODE=$?
  else
    kill -KILL "$VELMORAPID" 2>/dev/null
    wait "$VELMORAPID" 2>/dev/null
    VELMORACODE="timeout"
  fi
  VELMORAPID=""
}

stop_velmora() {
  if [ -n "$VELMORAPID" ]; then
    kill -KILL "$VELMORAPID" 2>/dev/null
    wait "$VELMORAPID" 2>/dev/null
  fi
  VELMORAPID=""
}

# Exit code $2 and exactly the standard error in $3 (empty: nothing at all).
expect_end() {
  local NAME=$1 CODE=$2 ERRORS=$3 SECONDS=${4:-10}
  wait_velmora_exit "$SECONDS"
  if [ "$VELMORACODE" = "$CODE" ]; then pass "$NAME: exit code $CODE"; else fail "$NAME: exit code $VELMORACODE, not $CODE"; fi
  if [ "$(cat "$VELMORAERR")" = "$ERRORS" ]; then
    pass "$NAME: standard error ${ERRORS:-empty}"
  else
    fail "$NAME: standard error was: $(cat "$VELMORAERR")"
  fi
}

# The id of velmora's own window, once it is mapped.
find_velmora_window() { find_window Velmora 15 --onlyvisible; }

# Why no window came: is velmora running, and what did it say?
velmora_state() {
  if velmora_running; then echo "velmora is running, stderr: $(head -c 500 "$VELMORAERR")"
  else echo "velmora has ended, stderr: $(head -c 500 "$VELMORAERR")"; fi
}

# The picture that velmora-render makes for seed $1, size $2 (WxH) and $3
# steps, as raw RGB in file $4, scaled to size $5 when given (the nearest
# canvas pixel to the centre of each pixel: for whole ratios the same as
# velmora's scaling).
reference_rgb() {
  "$RENDER" --seed "$1" --size "$2" --steps "$3" --out "$WORK/reference.bmp" >/dev/null || return 1
  if [ -n "${5:-}" ]; then
    convert "$WORK/reference.bmp" -alpha off -filter point -resize "$5!" -depth 8 "rgb:$4"
  else
    convert "$WORK/reference.bmp" -alpha off -depth 8 "rgb:$4"
  fi
}

window_shows() { window_rgb "$1" | cmp -s - "$2"; }

# Fractions of a picture: pure white, pure black, and clearly coloured.
fraction_white() { convert "$1" -alpha off -fill black +opaque white -format '%[fx:mean]' info:; }
fraction_black() { convert "$1" -alpha off -fill white +opaque black -format '%[fx:1-mean]' info:; }
fraction_coloured() {
  convert "$1" -alpha off -colorspace HSL -channel G -separate +channel -threshold 25% -format '%[fx:mean]' info:
}

# A white field with ribbons: mostly white, some black spine pixels, some
# colour. SHOTINFO says what the last picture looked at held.
SHOTINFO=""
shows_ribbons() {
  local SHOT=$1 WHITE BLACK COLOURED
  WHITE=$(fraction_white "$SHOT") BLACK=$(fraction_black "$SHOT") COLOURED=$(fraction_coloured "$SHOT")
  SHOTINFO="white $WHITE, black $BLACK, coloured $COLOURED"
  awk -v W="$WHITE" -v B="$BLACK" -v C="$COLOURED" 'BEGIN { exit !(W >= 0.5 && B >= 0.0002 && C >= 0.005) }'
}

# Screenshots of window $1 (root for the whole screen) until one shows
# ribbons; it is kept as $2.
window_shows_ribbons() {
  screenshot "$1" "$WORK/shot.png" && shows_ribbons "$WORK/shot.png" && cp "$WORK/shot.png" "$2"
}

# The picture moves: two screenshots a moment apart differ.
window_changes() {
  local FIRST
  FIRST=$(window_rgb "$1" | md5sum)
  [ "$FIRST" != "$(window_rgb "$1" | md5sum)" ]
}

finish() { end_checks; }

at_end stop_velmora
