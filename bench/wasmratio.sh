#!/usr/bin/env bash
# The run cycle's cost per stroke point natively and in WebAssembly (the
# web build's benchmark under Node), in interleaved pairs, with the ratio
# of the medians.
#
#   bash bench/wasmratio.sh NATIVE-BENCH WASM-BENCH.js [PAIRS]
set -euo pipefail
NATIVE=$1
WASM=$2
PAIRS=${3:-3}

# The ns per stroke point: the median of three timed cycles in one process,
# so that the WebAssembly engine's optimising compiler, which runs beside the
# first cycle, has done its work for the others.
nspoint() { "$@" --runs 3 --no-plain | awk '/^run cycle/ { for (i = 1; i <= NF; i++) if ($i == "ns/point") print $(i - 1) }'; }

NATIVES=()
WASMS=()
for PAIR in $(seq "$PAIRS"); do
  NATIVES+=("$(nspoint "$NATIVE")")
  WASMS+=("$(nspoint node --no-experimental-fetch "$WASM")")
  echo "pair $PAIR: native ${NATIVES[-1]} ns/point, WebAssembly ${WASMS[-1]} ns/point"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
N=$(median "${NATIVES[@]}")
W=$(median "${WASMS[@]}")
awk -v N="$N" -v W="$W" 'BEGIN { printf "median of %s pairs: native %.3f ns/point, WebAssembly %.3f ns/point, WebAssembly / native %.2f\n", "'"$PAIRS"'", N, W, W / N }'
