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
build/release/bench/velmora-bench

step "fuzzing number parsing for ${FUZZSECONDS} s"
build fuzz
mkdir -p build/fuzz/corpus
build/fuzz/tests/fuzz/velmora_parsenumber_fuzz -max_total_time="$FUZZSECONDS" \
  -print_final_stats=1 build/fuzz/corpus tests/fuzz/seeds

step "Windows build, tests under Wine"
build windows
bash tools/in-wine-env.sh ctest --preset windows
