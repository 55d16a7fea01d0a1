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
SCR=$BUILD/host/velmora.scr

WORK=$(mktemp -d)
XVFBPID=""
SAVERPID=""
cleanup() {
  if [ -n "$SAVERPID" ] && kill -0 "$SAVERPID" 2>/dev/null; then kill "$SAVERPID" 2>/dev/null || true; fi
  if [ "$USERPREFIX" -eq 0 ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$XVFBPID" ]; then kill "$XVFBPID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

export WINEDEBUG=-all
if [ "$USERPREFIX" -eq 1 ]; then
  export WINEPREFIX=${WINEPREFIX:-$HOME/.wine}
else
  export WINEPREFIX=$WORK/wineprefix
fi

PRIVATE=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  PRIVATE=1
  NUMBER=90
  while [ -e "/tmp/.X${NUMBER}-lock" ] || [ -e "/tmp/.X11-unix/X${NUMBER}" ]; do NUMBER=$((NUMBER + 1)); done
  Xvfb ":${NUMBER}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFBPID=$!
  export DISPLAY=":${NUMBER}"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  echo "=== no X display: using a private Xvfb screen $DISPLAY (1024x768)"
fi

echo "=== preparing the Wine prefix $WINEPREFIX"
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
wineserver -w 2>/dev/null || true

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
wine "$SCR" "$@" &
SAVERPID=$!
WINDOW=""
for _ in $(seq 150); do
  WINDOW=$(xdotool search --name '^SCREENSAVER$' 2>/dev/null | head -n 1) && [ -n "$WINDOW" ] && break
  kill -0 "$SAVERPID" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$WINDOW" ]; then
  echo "=== no saver window appeared"
else
  START=$(date +%s%N)
  for AT in 0.3 0.6 1.0 2.0 5.0; do
    while [ $(( ($(date +%s%N) - START) / 1000000 )) -lt "$(awk -v S="$AT" 'BEGIN { print int(S * 1000) }')" ]; do sleep 0.02; done
    import -window root "$SHOTS/velmora-${AT}s.png"
    echo "    screenshot after ${AT} s: screenshots/velmora-${AT}s.png"
  done
  echo "=== ending the saver with a key press"
  xdotool windowfocus "$WINDOW" key space
fi
set +e
for _ in $(seq 150); do kill -0 "$SAVERPID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$SAVERPID" 2>/dev/null; then
  echo "=== velmora.scr did not end; stopping it"
  kill "$SAVERPID"
fi
wait "$SAVERPID"
CODE=$?
SAVERPID=""
set -e
echo "=== velmora.scr ended with exit code $CODE"
exit "$CODE"
