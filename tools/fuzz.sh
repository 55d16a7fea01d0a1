#!/usr/bin/env bash
# Open-ended fuzzing of number parsing: libFuzzer with a random seed for a
# time budget, starting from the checked-in corpus. Not part of the test
# command, which replays the same corpus with a fixed seed instead.
#
#     bash tools/fuzz.sh [SECONDS]      (default 600)
#
# What the run learns is merged into tests/fuzz/corpus (only inputs that
# reach code the corpus does not reach yet). An input that fails is left in
# build/fuzz/artifacts/; it belongs in tests/fuzz/regressions/, committed
# with its fix. Exit code 0 when nothing failed, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_BUDGET=${1:-600}
bash tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

FUZZER=build/fuzz/tests/fuzz/velmora_parsenumber_fuzz
CORPORA=(tests/fuzz/seeds tests/fuzz/regressions tests/fuzz/corpus)
ARTIFACTS=build/fuzz/artifacts
LEARNT=$(mktemp -d)
trap 'rm -rf "$LEARNT"' EXIT
mkdir -p "$ARTIFACTS" tests/fuzz/corpus

STATUS=0
"$FUZZER" -max_total_time="$SECONDS_BUDGET" -print_final_stats=1 -artifact_prefix="$ARTIFACTS/" \
  "$LEARNT" "${CORPORA[@]}" || STATUS=1

"$FUZZER" -merge=1 -artifact_prefix="$ARTIFACTS/" tests/fuzz/corpus "$LEARNT" 2>&1 | grep 'MERGE-OUTER' || true

if [ "$STATUS" -ne 0 ]; then
  echo "fuzz.sh: a failing input is in $ARTIFACTS/; add it to tests/fuzz/regressions/ with its fix" >&2
fi
exit "$STATUS"
