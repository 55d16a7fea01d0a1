#!/usr/bin/env bash
# Installs what is missing, builds every configuration of Velmora and runs
# all of its tests: native (debug, sanitizers, optimised), the fuzz target,
# the benchmark, and the Windows build under Wine on a private Xvfb screen.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

JOBS=$(nproc)
FUZZSECONDS=${VELMORA_FUZZ_SECONDS:-30}

step() { printf '\n=== %s\n' "$*"; }
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$JOBS"
}

step "native build and tests"
build native
ctest --preset native

step "AddressSanitizer and UndefinedBehaviorSanitizer"
build asan
ctest --preset asan

step "ThreadSanitizer"
build tsan
ctest --preset tsan

step "optimised build: tests and benchmark"
build release
ctest --preset release
build/release/tools/velmora-bench

step "fuzzing number parsing for ${FUZZSECONDS} s"
build fuzz
mkdir -p build/fuzz/corpus
build/fuzz/tests/fuzz/velmora_parsenumber_fuzz -max_total_time="$FUZZSECONDS" \
  -print_final_stats=1 build/fuzz/corpus tests/fuzz/seeds

step "Windows build, tests under Wine"
build windows
WORK=$(mktemp -d)
XVFBPID=""
cleanup() {
  WINEPREFIX="$WORK/wineprefix" wineserver -k 2>/dev/null || true
  [ -n "$XVFBPID" ] && kill "$XVFBPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

DISPLAYNUMBER=90
while [ -e "/tmp/.X${DISPLAYNUMBER}-lock" ] || [ -e "/tmp/.X11-unix/X${DISPLAYNUMBER}" ]; do
  DISPLAYNUMBER=$((DISPLAYNUMBER + 1))
done
Xvfb ":${DISPLAYNUMBER}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFBPID=$!
export DISPLAY=":${DISPLAYNUMBER}"
export WINEPREFIX="$WORK/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w
ctest --preset windows
