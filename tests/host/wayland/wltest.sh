# Shared steps of the tests of velmora-wayland, sourced by the *_test.sh
# scripts beside it, on top of tests/lib/waylandenv.sh: the program run as
# a client of the test's own compositor, its end and what it wrote, the
# keyboard (wtype) and the tests' pointer. Each script runs on compositors
# of its own, so the scripts may run side by side. Every wait is for a
# condition, up to a deadline; the deadlines are generous, for a sanitizer
# build on a busy machine, and the times taken are shown.
. "$(dirname "${BASH_SOURCE[0]}")/../../lib/waylandenv.sh"
set -u

WORK=$TESTWORK
VELMORAPID=""
VELMORACODE=""
VELMORAERR="$WORK/velmora.err"
POINTERPID=""
# A ThreadSanitizer build otherwise waits a second at every exit.
export TSAN_OPTIONS="${TSAN_OPTIONS:-}${TSAN_OPTIONS:+ }atexit_sleep_ms=0"

# new_sway OUTPUTS SIZE...: a headless sway of its own for what follows,
# its outputs sized in turn (WxH each; fewer sizes than outputs leave the
# rest at 1280x720) and laid out left to right in the order of their
# names. A new one replaces the last; the test ends when none starts.
new_sway() {
  local COUNT=$1 K=1 X=0 SIZE
  shift
  stop_pointer
  stop_sway
  if ! start_sway "$COUNT" 2>"$WORK/sway.err"; then
    echo "FAIL no headless sway: $(cat "$WORK/sway.err")"
    exit 1
  fi
  for SIZE in "$@"; do
    sway_msg output "HEADLESS-$K" mode "$SIZE" position "$X" 0 >/dev/null
    wait_for 10 eval '[ "$(output_size "HEADLESS-$K")" = "$SIZE" ]' || { echo "FAIL HEADLESS-$K not sized $SIZE"; exit 1; }
    X=$((X + ${SIZE%x*}))
    K=$((K + 1))
  done
}

# Starts velmora-wayland as a client of the compositor of WAYLAND_DISPLAY,
# in the background, with its standard error in VELMORAERR.
start_velmora() {
  VELMORACODE=""
  start_background "${ASCLIENT[@]}" "$VELMORA" "$@" >"$WORK/velmora.out" 2>"$VELMORAERR"
  VELMORAPID=$STARTEDPID
}

velmora_running() { [ -n "$VELMORAPID" ] && kill -0 "$VELMORAPID" 2>/dev/null && ! velmora_zombie; }
velmora_zombie() { [ "$(ps -o stat= -p "$VELMORAPID" 2>/dev/null | cut -c1)" = "Z" ]; }
velmora_gone() { ! velmora_running; }

# Waits up to $1 seconds for velmora-wayland to end; VELMORACODE is its exit
# status (128 + the number of a signal it died of), or "timeout" when it
# had to be killed; ENDMS is the time it took, from the call.
wait_velmora_exit() {
  local FROM
  FROM=$(now_ms)
  if wait_for "$1" velmora_gone; then
    ENDMS=$(( $(now_ms) - FROM ))
    VELMORACODE=0
    wait_started "$VELMORAPID" || VELMORACODE=$?
  else
    ENDMS=""
    stop_started "$VELMORAPID" KILL
    VELMORACODE="timeout"
  fi
  VELMORAPID=""
}

stop_velmora() {
  stop_started "$VELMORAPID" KILL
  VELMORAPID=""
}

# expect_end NAME CODE ERRORS [SECONDS]: velmora-wayland ends with exit
# status CODE and standard error exactly ERRORS (empty: nothing at all; a
# value ending in "*": one line that begins with the rest).
expect_end() {
  local NAME=$1 CODE=$2 ERRORS=$3 SECONDS=${4:-20} TEXT LINES
  wait_velmora_exit "$SECONDS"
  if [ "$VELMORACODE" = "$CODE" ]; then
    pass "$NAME: exit status $CODE after ${ENDMS} ms"
  else
    fail "$NAME: exit status $VELMORACODE, not $CODE"
  fi
  TEXT=$(cat "$VELMORAERR")
  LINES=$(wc -l <"$VELMORAERR")
  if [ "${ERRORS%\*}" != "$ERRORS" ]; then
    if [ "$LINES" = 1 ] && [ "${TEXT#"${ERRORS%\*}"}" != "$TEXT" ]; then
      pass "$NAME: one line on standard error: $TEXT"
    else
      fail "$NAME: standard error is not one line beginning \"${ERRORS%\*}\": $TEXT"
    fi
  elif [ "$TEXT" = "$ERRORS" ]; then
    pass "$NAME: standard error ${ERRORS:-empty}"
  else
    fail "$NAME: standard error was: $TEXT"
  fi
}

# Why something did not come: is velmora-wayland running, and what did it say?
# Output $1 comes to show the picture in file $2 with velmora-wayland still
# running: it reads its events in order, so a new picture after a resize
# shows that it has read, and outlived, every input sent before.
shows_still_running() { wait_for 60 output_shows "$1" "$2" && velmora_running; }

velmora_state() {
  if velmora_running; then echo "velmora-wayland is running, stderr: $(head -c 500 "$VELMORAERR")"
  else echo "velmora-wayland has ended, stderr: $(head -c 500 "$VELMORAERR")"; fi
}

# The picture moves: two screenshots of output $1 a moment apart differ.
output_changes() {
  local FIRST
  FIRST=$(output_rgb "$1" | md5sum)
  [ "$FIRST" != "$(output_rgb "$1" | md5sum)" ]
}

# press_key KEY: one key pressed and let go through wtype's virtual
# keyboard (KEY: a letter, or -k and a key's name). wtype makes its keyboard first; without the pause before the
# key (-s) the key sometimes comes before the client has taken the new
# keyboard, and is lost.
press_key() { timeout 20 "${ASCLIENT[@]}" wtype -s 200 "$@"; }

# start_pointer: the tests' pointer tool, one virtual pointer for the rest
# of the compositor's life, so that the seat has a pointer before
# velmora-wayland starts (as a real seat has its mouse); point sends it a
# command (see pointertool_wayland.cpp) and waits for the compositor to
# have taken it.
start_pointer() {
  rm -f "$WORK/pointer.in" "$WORK/pointer.out"
  mkfifo -m 0600 "$WORK/pointer.in"
  # Opened for reading and writing, the pipe's open does not wait for the
  # other end; the tool is ended by a signal, not by the end of its input.
  # The tool is started here, not by start_background: the input of a
  # command started in the background is /dev/null unless the command
  # itself names another.
  exec 7<>"$WORK/pointer.in"
  "${ASCLIENT[@]}" "$POINTERTOOL" <&7 >"$WORK/pointer.out" 2>"$WORK/pointer.err" &
  POINTERPID=$!
  STARTEDPIDS+=("$POINTERPID")
  POINTERDONE=0
  # The device exists once a first command has been taken.
  point rel 0 0
}

point() {
  echo "$*" >&7 || return 1
  POINTERDONE=$((POINTERDONE + 1))
  if ! wait_for 20 eval '[ "$(grep -c "^done$" "$WORK/pointer.out")" -ge "$POINTERDONE" ]'; then
    fail "the pointer tool did not take \"$*\": $(cat "$WORK/pointer.err")"
    return 1
  fi
}

stop_pointer() {
  [ -n "$POINTERPID" ] || return 0
  stop_started "$POINTERPID"
  exec 7>&-
  POINTERPID=""
}

# The input that ends the saver, on every compositor: name | the input (a
# command of the tests' pointer tool, or "key" and a key's name).
ENDINGS=(
  "key q|key q"
  "key Escape|key Escape"
  "left button|click 272"
  "right button|click 273"
  "a wheel step down|scroll 1"
  "a wheel step up|scroll -1"
  "a move of 20 pixels to the left|rel -20 0"
  "a move of 15 pixels down and 15 to the right|rel 15 15"
)

finish() { end_checks; }

at_end stop_velmora
at_end stop_pointer
