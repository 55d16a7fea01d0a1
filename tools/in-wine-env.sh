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

. "$(dirname "$0")/../tests/lib/testenv.sh"
trap 'exit 130' INT
trap 'exit 143' TERM

PRIVATE=1
if [ "$REUSEDISPLAY" -eq 1 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  PRIVATE=0
else
  SERVERARGS=()
  for K in "${!SCREENS[@]}"; do SERVERARGS+=(-screen "$K" "${SCREENS[$K]}"); done
  if ! start_xserver Xvfb "${SERVERARGS[@]}" "${XVFBARGS[@]}"; then
    echo "in-wine-env.sh: no private Xvfb screen could be started" >&2
    exit 1
  fi
  export DISPLAY=":$DISPLAYNUMBER"
fi
export VELMORA_PRIVATE_DISPLAY=$PRIVATE

if [ "$WINE" -eq 1 ]; then
  if [ "$USERPREFIX" -eq 1 ]; then
    # The user's own prefix: its Wine server is left running.
    export WINEPREFIX=${WINEPREFIX:-$HOME/.wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
  else
    make_wine_prefix
  fi
fi

set +e
"$@"
CODE=$?
set -e
exit "$CODE"
