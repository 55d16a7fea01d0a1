#!/usr/bin/env bash
# Runs one command in the environment that the Windows programs are tested
# in: a private Xvfb screen on a free display number, a fresh Wine prefix in
# a temporary folder, booted once; all of it removed when the command ends.
# The command's exit code is returned.
#
#   bash tools/in-wine-env.sh [OPTIONS] [--] COMMAND [ARGUMENTS...]
#   bash tools/in-wine-env.sh ctest --preset windows -R fullscreen
#
# Options:
#   --screen WxHxD   geometry of the Xvfb screen (default 1024x768x24); given
#                    more than once, one X screen per option, in order
#   --xvfb-arg ARG   one more argument for Xvfb (e.g. +xinerama), repeatable
#   --no-wine        the private X screen only: no Wine prefix, no wineboot
#   --reuse-display  run on $DISPLAY when it answers; a private Xvfb otherwise
#   --user-prefix    use $WINEPREFIX (or ~/.wine) instead of a fresh prefix,
#                    and leave its wineserver running afterwards
#
# The command sees DISPLAY and, unless --no-wine, WINEPREFIX, WINEDEBUG=-all
# and WINEDLLOVERRIDES (no Mono or Gecko installers). VELMORA_PRIVATE_DISPLAY
# is 1 when DISPLAY is the private Xvfb screen, 0 when it was reused.
set -euo pipefail

SCREENS=()
XVFBARGS=()
WINE=1
REUSEDISPLAY=0
USERPREFIX=0
while [ "$#" -gt 0 ]; do
  case "$1" in
    --screen) SCREENS+=("${2:?--screen needs a geometry such as 1024x768x24}"); shift 2 ;;
    --xvfb-arg) XVFBARGS+=("${2:?--xvfb-arg needs an argument}"); shift 2 ;;
    --no-wine) WINE=0; shift ;;
    --reuse-display) REUSEDISPLAY=1; shift ;;
    --user-prefix) USERPREFIX=1; shift ;;
    --) shift; break ;;
    -*) echo "in-wine-env.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ "$#" -eq 0 ]; then
  echo "usage: in-wine-env.sh [--screen WxHxD]... [--xvfb-arg ARG]... [--no-wine] [--reuse-display] [--user-prefix] [--] COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
[ "${#SCREENS[@]}" -gt 0 ] || SCREENS=(1024x768x24)

WORK=$(mktemp -d)
XVFBPID=""
cleanup() {
  if [ "$WINE" -eq 1 ] && [ "$USERPREFIX" -eq 0 ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$XVFBPID" ]; then
    kill "$XVFBPID" 2>/dev/null || true
    wait "$XVFBPID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts Xvfb on display :$1. Xvfb writes the display number to the file
# once it accepts connections; it exits at once when another server holds
# the display. Returns 0 when the screen is ready. With -noreset it keeps
# running as it is when its last client leaves; a reset would drop a
# connection still in its setup, such as a program starting just then.
start_xvfb() {
  local SCREENARGS=() K DEADLINE
  for K in "${!SCREENS[@]}"; do SCREENARGS+=(-screen "$K" "${SCREENS[$K]}"); done
  : >"$WORK/displayready"
  Xvfb ":$1" "${SCREENARGS[@]}" "${XVFBARGS[@]}" -nolisten tcp -noreset -displayfd 3 \
    3>"$WORK/displayready" >"$WORK/xvfb.log" 2>&1 &
  XVFBPID=$!
  DEADLINE=$(( $(date +%s) + 30 ))
  while [ "$(date +%s)" -lt "$DEADLINE" ]; do
    if [ -s "$WORK/displayready" ]; then return 0; fi
    if ! kill -0 "$XVFBPID" 2>/dev/null; then break; fi
    sleep 0.05
  done
  kill "$XVFBPID" 2>/dev/null || true
  wait "$XVFBPID" 2>/dev/null || true
  XVFBPID=""
  return 1
}

PRIVATE=1
if [ "$REUSEDISPLAY" -eq 1 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  PRIVATE=0
else
  NUMBER=90
  until [ "$NUMBER" -ge 190 ]; do
    if [ ! -e "/tmp/.X${NUMBER}-lock" ] && [ ! -e "/tmp/.X11-unix/X${NUMBER}" ] && start_xvfb "$NUMBER"; then
      break
    fi
    NUMBER=$((NUMBER + 1))
  done
  if [ -z "$XVFBPID" ]; then
    echo "in-wine-env.sh: no Xvfb screen could be started on displays :90 to :189" >&2
    exit 1
  fi
  export DISPLAY=":${NUMBER}"
fi
export VELMORA_PRIVATE_DISPLAY=$PRIVATE

if [ "$WINE" -eq 1 ]; then
  if [ "$USERPREFIX" -eq 1 ]; then
    export WINEPREFIX=${WINEPREFIX:-$HOME/.wine}
  else
    export WINEPREFIX=$WORK/wineprefix
  fi
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
fi

set +e
"$@"
CODE=$?
set -e
exit "$CODE"
