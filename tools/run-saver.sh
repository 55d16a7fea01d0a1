#!/usr/bin/env bash
# Builds velmora.scr (build/windows) and runs it full screen under Wine.
#
#   bash tools/run-saver.sh [--user-prefix] [SAVER ARGUMENTS...]
#
# With a reachable X display ($DISPLAY) the saver runs there until a key, a
# button or a pointer movement ends it. Without one it runs on a private
# Xvfb screen: screenshots go to screenshots/, a key press ends the saver
# after some seconds. Either way the exit code is reported.
#
# Wine runs in a fresh prefix in a temporary folder, removed afterwards;
# --user-prefix uses $WINEPREFIX (or ~/.wine) instead. The saver's arguments
# default to /s.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

# The rest runs inside the Wine environment (tools/in-wine-env.sh), which
# calls this script again with --in-environment.
if [ "${1:-}" != "--in-environment" ]; then
  USERPREFIX=0
  if [ "${1:-}" = "--user-prefix" ]; then
    USERPREFIX=1
    shift
  fi
  [ "$#" -gt 0 ] || set -- /s

  bash tools/install-deps.sh

  # VELMORA_WINDOWS_BUILD names another build folder for the windows preset.
  BUILD=${VELMORA_WINDOWS_BUILD:-$ROOT/build/windows}
  echo "=== building velmora.scr in $BUILD"
  cmake --preset windows -B "$BUILD" >/dev/null
  cmake --build "$BUILD" --target velmora_scr

  ENVIRONMENT=(--reuse-display)
  [ "$USERPREFIX" -eq 0 ] || ENVIRONMENT+=(--user-prefix)
  exec bash tools/in-wine-env.sh "${ENVIRONMENT[@]}" bash tools/run-saver.sh --in-environment "$BUILD/host/win32/velmora.scr" "$@"
fi
shift
SCR=$1
shift

# Waits, screenshots and the end of the saver on any way out.
. "$ROOT/tests/lib/testenv.sh"
saver_ended() { ! kill -0 "$SAVERPID" 2>/dev/null; }

PRIVATE=$VELMORA_PRIVATE_DISPLAY
if [ "$PRIVATE" -eq 1 ]; then
  echo "=== no X display: using a private Xvfb screen $DISPLAY (1024x768)"
fi
echo "=== Wine prefix $WINEPREFIX"

if [ "$PRIVATE" -eq 0 ]; then
  echo "=== velmora.scr $* on $DISPLAY: press a key, a mouse button or move the pointer to end it"
  set +e
  wine "$SCR" "$@"
  CODE=$?
  set -e
  echo "=== velmora.scr ended with exit code $CODE"
  exit "$CODE"
fi

SHOTS=$ROOT/screenshots
mkdir -p "$SHOTS"
xdotool mousemove 512 384
start_background wine "$SCR" "$@"
SAVERPID=$STARTEDPID
if ! WINDOW=$(find_window SCREENSAVER 15); then
  echo "=== no saver window appeared"
else
  START=$(date +%s%N)
  for AT in 0.3 0.6 1.0 2.0 5.0; do
    while [ $(( ($(date +%s%N) - START) / 1000000 )) -lt "$(awk -v S="$AT" 'BEGIN { print int(S * 1000) }')" ]; do sleep 0.02; done
    screenshot root "$SHOTS/velmora-${AT}s.png"
    echo "    screenshot after ${AT} s: screenshots/velmora-${AT}s.png"
  done
  echo "=== ending the saver with a key press"
  xdotool windowfocus "$WINDOW" key space
fi
set +e
if ! wait_for 15 saver_ended; then
  echo "=== velmora.scr did not end; stopping it"
  kill "$SAVERPID"
fi
wait_started "$SAVERPID"
CODE=$?
set -e
echo "=== velmora.scr ended with exit code $CODE"
exit "$CODE"
