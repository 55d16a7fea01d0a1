#!/usr/bin/env bash
# Installs what is missing, builds every configuration of Velmora and runs
# all of its tests: native (debug, sanitizers, optimised) with velmora, the
# X11 display program, on private Xvfb screens and velmora-wayland on private
# headless sway, KWin and weston compositors, the portable stroke core, the
# arm64 cross build under qemu with its package, the fuzz corpus, the
# benchmarks, the Windows build under Wine on a private Xvfb screen, and
# last every download, made twice and compared, signed and installed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh web arm64 windows wayland kwin release
# install-deps.sh has made a locale with a decimal comma: the number
# parser's test in it runs here, and fails rather than skips without it.
export VELMORA_REQUIRE_DECIMALCOMMA=1

JOBS=$(nproc)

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
bash tools/in-wine-env.sh --no-wine --screen 1920x1080x24 build/release/bench/velmora-presenterbench
# velmora-wayland and headless sway, then velmora and Xvfb, in one run;
# then both in three interleaved rounds of 6 s.
VELMORA_BENCH_ROUNDS=3 VELMORA_BENCH_SECONDS=6 \
  bash bench/velmora-wayland-cpu.sh build/release/host/wayland/velmora-wayland 20 build/release/host/x11/velmora

# The portable stroke core, which every processor but x86-64 builds, on this
# machine: the animation's tests, the golden renders and the differential
# test hold it to the same bytes.
step "portable stroke core: animation tests, golden renders, differential test, benchmark"
cmake --preset portable >/dev/null
cmake --build --preset portable -j "$JOBS" --target velmora_anim_test velmora_anim_differential_test \
  velmora_golden_test velmora-bench
ctest --preset portable
build/portable/bench/velmora-bench --no-plain

# The web page, built for WebAssembly: the animation's exactness tests
# (stroke, listings, differential, golden renders) in WebAssembly under
# Node, the page in headless Chromium against the optimised velmora-render;
# then the benchmark in WebAssembly under Node beside the native one, five
# interleaved pairs. Debian's python3 runs the browser tests, since it has
# python3-websocket.
step "web page: build, WebAssembly tests under Node, tests in headless Chromium, WebAssembly benchmark"
# A plain build, without the preset's environment: its links, made afresh,
# find Node's modules all the same.
cmake --preset web >/dev/null
rm -f build/web/web/velmora-module.js build/web/bench/velmora-bench.js build/web/render/velmora-render.js
env -u NODE_PATH cmake --build build/web -j "$JOBS"
ctest --preset web
/usr/bin/python3 tests/web/page_test.py build/web build/release/render/velmora-render
bash bench/wasmratio.sh build/release/bench/velmora-bench build/web/bench/velmora-bench.js 5

# arm64 Linux: the cross build's tests run under qemu-aarch64, where every
# program starts in the emulator; its renders equal the native optimised
# build's byte for byte, and its Debian package matches the native one.
# The benchmark's figure under the emulator is no speed figure: it shows
# that the cycle runs there, nothing more.
step "arm64 cross build: tests, renders and package under qemu-aarch64"
build arm64
ctest --preset arm64
echo "velmora-bench under qemu-aarch64 (emulated: not a speed figure)"
qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib \
  build/arm64/bench/velmora-bench --no-plain --runs 1

# The checked-in corpus (seeds, every input that ever failed, and what longer
# runs of tools/fuzz.sh learnt) is replayed, then mutated with a fixed seed
# for a fixed number of runs: the same commit always gives the same answer.
# Address randomisation is off and the corpus is not reloaded on a timer, so
# the coverage that the fuzzer sees, and with it every mutation, is the same
# on every run. What the run learns goes to a scratch folder.
step "number parsing: the fuzz corpus replayed with a fixed seed"
build fuzz
FUZZNEW=build/fuzz/replay-learnt
rm -rf "$FUZZNEW"
mkdir -p "$FUZZNEW" build/fuzz/artifacts
setarch "$(uname -m)" -R build/fuzz/tests/fuzz/velmora_parsenumber_fuzz -seed=1 -runs=200000 -reload=0 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
  "$FUZZNEW" tests/fuzz/seeds tests/fuzz/regressions tests/fuzz/corpus

# The Windows tests include the installer's (install, upgrade, refused
# downgrade, removal) and the pace chosen in the registry.
step "Windows build, tests under Wine"
build windows
bash tools/in-wine-env.sh ctest --preset windows

step "Windows benchmark under Wine"
bash tools/in-wine-env.sh wine build/windows/bench/velmora-bench.exe --no-plain

# The downloads, made from the build folders above by tools/dist.sh
# --from-builds, signed with a certificate made by the test; while they are
# made a second time under another time zone, umask, locale, folder and
# clock, the first ones are installed: the RPMs and the Arch package in
# scratch roots, the signed MSI under Wine; their bill of materials is
# checked against SHA256SUMS. Then both makes are compared byte for byte.
step "downloads: made twice and compared, signed, installed"
bash tests/dist/rebuild_test.sh build/downloads build/downloads-cert.pem \
  bash tests/dist/downloads_test.sh build/downloads build/downloads-cert.pem \
  "$(sed -n 's/^VELMORA_LICENSE:STRING=//p' build/release/CMakeCache.txt)"
