# Shared steps of the tests of velmora (the X11 display program), sourced by
# the *_test.sh scripts beside it. Each script runs on X servers of its own
# (Xvfb, numbered by the server itself), so the scripts may run side by side.
# Every wait is for a condition, up to a deadline.
set -u

FAILURES=0
WORK=$(mktemp -d)
XVFBPID=""
VELMORAPID=""
VELMORACODE=""
VELMORAERR="$WORK/velmora.err"
# A ThreadSanitizer build otherwise waits a second at every exit.
export TSAN_OPTIONS="${TSAN_OPTIONS:-}${TSAN_OPTIONS:+ }atexit_sleep_ms=0"

fail() {
  echo "FAIL $*"
  FAILURES=$((FAILURES + 1))
}

pass() { echo "ok   $*"; }

now_ms() { date +%s%3N; }

# wait_for SECONDS COMMAND...: succeeds as soon as COMMAND does, fails when
# the deadline comes first.
wait_for() {
  local DEADLINE=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@"; do
    [ "$(now_ms)" -ge "$DEADLINE" ] && return 1
    sleep 0.05
  done
}

# A private X server with one screen of $1 (WxHxDEPTH); sets DISPLAY.
# -noreset: by default the server resets when its last client leaves and
# drops every connection still in its setup. Between two velmoras the only
# clients are short-lived tools, so one of them leaving could cut off the
# next velmora while it connects.
start_xvfb() {
  stop_xvfb
  rm -f "$WORK/displayfd"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$WORK/displayfd" >"$WORK/xvfb.log" 2>&1 &
  XVFBPID=$!
  if ! wait_for 15 grep -q '[0-9]' "$WORK/displayfd"; then
    echo "FAIL Xvfb did not start: $(cat "$WORK/xvfb.log")"
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$WORK/displayfd")"
  if ! wait_for 15 eval 'xdpyinfo >/dev/null 2>&1'; then
    echo "FAIL Xvfb on $DISPLAY takes no connection: $(cat "$WORK/xvfb.log")"
    exit 1
  fi
}

stop_xvfb() {
  if [ -n "$XVFBPID" ]; then
    kill "$XVFBPID" 2>/dev/null
    wait "$XVFBPID" 2>/dev/null
  fi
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
find_velmora_window() {
  wait_for 15 eval 'xdotool search --onlyvisible --name "^Velmora\$" >"$WORK/found" 2>/dev/null && [ -s "$WORK/found" ]' &&
    head -n 1 "$WORK/found"
}

# Why no window came: is velmora running, and what did it say?
velmora_state() {
  if velmora_running; then echo "velmora is running, stderr: $(head -c 500 "$VELMORAERR")"
  else echo "velmora has ended, stderr: $(head -c 500 "$VELMORAERR")"; fi
}

# The window's pixels as 8-bit RGB, red first.
window_rgb() { import -window "$1" miff:- 2>/dev/null | convert - -alpha off -depth 8 rgb:-; }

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
  import -window "$1" "$WORK/shot.png" 2>/dev/null && shows_ribbons "$WORK/shot.png" && cp "$WORK/shot.png" "$2"
}

# The picture moves: two screenshots a moment apart differ.
window_changes() {
  local FIRST
  FIRST=$(window_rgb "$1" | md5sum)
  [ "$FIRST" != "$(window_rgb "$1" | md5sum)" ]
}

finish() {
  stop_velmora
  stop_xvfb
  rm -rf "$WORK"
  if [ "$FAILURES" -eq 0 ]; then
    echo "all checks passed"
    exit 0
  fi
  echo "$FAILURES check(s) failed"
  exit 1
}

trap 'stop_velmora; stop_xvfb; rm -rf "$WORK"' EXIT

# xdotool, never left hanging on a window that does not answer.
xdo() { timeout 10 xdotool "$@"; }
