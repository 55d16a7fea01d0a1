# The steps that every test script shares, and tools/in-wine-env.sh with
# them: private X servers on free displays, fresh Wine prefixes, waits for a
# window or a condition up to a deadline, screenshots, the count of checks,
# and the end of everything started here. Sourced, by bash; it works under
# "set -eu" as well as without.
#
# Every X server, Wine prefix and background process started through these
# procedures is remembered, and end_started, which runs on exit, ends them
# all: first the steps that the script named with at_end (last named
# first), then the prefixes' Wine servers, then the processes, last started
# first; then the scratch folder TESTWORK goes. The EXIT trap is this
# file's: a script names its own last steps with at_end, not with trap.

TESTWORK=$(mktemp -d)
STARTEDPIDS=()
STARTEDPREFIXES=()
ENDSTEPS=()
FAILURES=0

fail() {
  echo "FAIL $*"
  FAILURES=$((FAILURES + 1))
}

pass() { echo "ok   $*"; }

# Milliseconds on the wall clock: every wait runs to a deadline on it,
# however slowly the machine runs the loop.
now_ms() { date +%s%3N; }

# wait_for SECONDS COMMAND...: succeeds as soon as COMMAND does, fails when
# the deadline comes first.
wait_for() {
  local DEADLINE=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$DEADLINE" ] || return 1
    sleep 0.05
  done
}

# start_background COMMAND...: starts COMMAND in the background, remembered
# for end_started; STARTEDPID is its process.
start_background() {
  "$@" &
  STARTEDPID=$!
  STARTEDPIDS+=("$STARTEDPID")
}

# at_end COMMAND: a step for end_started, such as ending a program that the
# script started itself; run by eval.
at_end() { ENDSTEPS+=("$1"); }

# stop_started PID [SIGNAL]: ends a process started here (SIGTERM unless
# SIGNAL says otherwise, then waits for it) and forgets it, so that a later
# process with the same number is safe. No PID: nothing to do.
stop_started() {
  [ -n "${1:-}" ] || return 0
  kill "-${2:-TERM}" "$1" 2>/dev/null || true
  wait_started "$1" 2>/dev/null || true
}

# wait_started PID: waits for a process started here to end and forgets it;
# the return is its exit status.
wait_started() {
  local PID=$1 KEPT=() P CODE=0
  wait "$PID" || CODE=$?
  for P in "${STARTEDPIDS[@]}"; do [ "$P" = "$PID" ] || KEPT+=("$P"); done
  STARTEDPIDS=("${KEPT[@]}")
  return "$CODE"
}

# start_xserver SERVER ARGUMENTS...: starts an X server that can name its
# display (Xvfb or a nested Xephyr), on a display it finds free itself,
# without TCP and with -noreset: by default a server resets when its last
# client leaves and drops every connection still in its setup, such as a
# program starting just then. Waits up to 30 seconds for a display that
# takes connections. DISPLAYNUMBER is its number and SERVERPID its process;
# on failure the server's log goes to standard error and the return is 1.
start_xserver() {
  local READY LOG DEADLINE
  READY=$(mktemp "$TESTWORK/display.XXXXXX")
  LOG=$READY.log
  DISPLAYNUMBER=""
  start_background "$@" -nolisten tcp -noreset -displayfd 3 3>"$READY" >"$LOG" 2>&1
  SERVERPID=$STARTEDPID
  DEADLINE=$(( $(now_ms) + 30000 ))
  while [ "$(now_ms)" -lt "$DEADLINE" ] && kill -0 "$SERVERPID" 2>/dev/null; do
    DISPLAYNUMBER=$(tr -dc '0-9' <"$READY")
    if [ -n "$DISPLAYNUMBER" ] && xdpyinfo -display ":$DISPLAYNUMBER" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "$1 did not start: $(cat "$LOG")" >&2
  stop_started "$SERVERPID"
  SERVERPID="" DISPLAYNUMBER=""
  return 1
}

# start_xvfb GEOMETRY ARGUMENTS...: a private Xvfb with one screen of
# GEOMETRY (WxHxDEPTH) and the further server ARGUMENTS, as DISPLAY.
start_xvfb() {
  local GEOMETRY=$1
  shift
  start_xserver Xvfb -screen 0 "$GEOMETRY" "$@" || return 1
  export DISPLAY=":$DISPLAYNUMBER"
}

# make_wine_prefix [FOLDER]: a fresh Wine prefix (default: in TESTWORK),
# booted on DISPLAY, as WINEPREFIX, with WINEDEBUG=-all and no Mono or
# Gecko installers. Its Wine server ends with end_started.
make_wine_prefix() {
  export WINEPREFIX=${1:-$TESTWORK/wineprefix}
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  STARTEDPREFIXES+=("$WINEPREFIX")
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
}

# end_wine_prefix: ends every Wine process of WINEPREFIX and waits for them.
end_wine_prefix() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# xdotool, never left hanging on a window that does not answer.
xdo() { timeout 10 xdotool "$@"; }

# find_window NAME SECONDS [SEARCH OPTIONS...]: the id of the first X window
# whose name is exactly NAME (xdotool search, with the options given, such
# as --onlyvisible), waited for up to SECONDS.
find_window() {
  local NAME=$1 LIMIT=$2 FOUND=$TESTWORK/found
  shift 2
  local OPTIONS=("$@")
  wait_for "$LIMIT" eval 'xdo search "${OPTIONS[@]}" --name "^$NAME\$" >"$FOUND" 2>/dev/null && [ -s "$FOUND" ]' ||
    return 1
  head -n 1 "$FOUND"
}

# shoot ARGS: import, like xdotool, never left hanging on a server that
# does not answer it: a look that takes too long is a failed look, and the
# caller's wait by deadline looks again. What import said of a failed look
# is left in $TESTWORK/shoot.err.
shoot() { timeout 20 import "$@" 2>"$TESTWORK/shoot.err"; }

# screenshot WINDOW FILE: the window (root: the whole screen) into FILE, in
# the format its name says (shot.png, rgb:shot.rgb), 8 bits a channel.
screenshot() { shoot -window "$1" -depth 8 "$2"; }

# window_rgb WINDOW: the window's pixels as 8-bit RGB, red first, without
# alpha, on standard output.
window_rgb() { shoot -window "$1" miff:- | convert - -alpha off -depth 8 rgb:-; }

end_started() {
  local K P
  for ((K = ${#ENDSTEPS[@]} - 1; K >= 0; K--)); do eval "${ENDSTEPS[K]}" || true; done
  ENDSTEPS=()
  for P in "${STARTEDPREFIXES[@]}"; do WINEPREFIX=$P end_wine_prefix; done
  STARTEDPREFIXES=()
  for ((K = ${#STARTEDPIDS[@]} - 1; K >= 0; K--)); do
    kill "${STARTEDPIDS[K]}" 2>/dev/null || true
    wait "${STARTEDPIDS[K]}" 2>/dev/null || true
  done
  STARTEDPIDS=()
  rm -rf "$TESTWORK"
}

# end_checks: ends the script with the count of failed checks: exit 0 when
# there were none.
end_checks() {
  if [ "$FAILURES" -eq 0 ]; then
    echo "all checks passed"
    exit 0
  fi
  echo "$FAILURES check(s) failed"
  exit 1
}

trap end_started EXIT
