#!/usr/bin/env bash
# The cross-built velmora-render, run under its emulator, against the native
# one: for every seed, size and step count of the table the two BMP files
# are equal byte for byte. The emulator runs the core 20 to 50 times slower
# than the machine, so the table's sizes and step counts are chosen for it:
# a whole cycle at small sizes, part of one at the large sizes.
#
# Usage: crossrender_test.sh NATIVE_RENDER CROSS_RENDER EMULATOR [ARGUMENTS...]
set -uo pipefail
if [ "$#" -lt 3 ]; then
  echo "usage: crossrender_test.sh NATIVE_RENDER CROSS_RENDER EMULATOR [ARGUMENTS...]" >&2
  exit 2
fi
NATIVE=$1
CROSS=$2
shift 2
EMULATOR=("$@")
if [ ! -x "$NATIVE" ]; then
  echo "FAIL: no native renderer at $NATIVE (build the release preset first)"
  exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# seed, size, steps
CASES=(
  "1 1x1 20000"               # a canvas of one pixel
  "-12.25 7x5 2002002"        # two whole cycles on a tiny canvas, into the third
  "3 160x120 1000001"         # a whole cycle
  "2024 333x217 1005000"      # across the end of the first cycle: pass, new cycle
  "987654321 1366x768 300000"
  "42 1920x1080 150000"
  "-7 64x1000 400000"         # tall and narrow: strokes leave at the sides
)

FAILURES=0
for CASE in "${CASES[@]}"; do
  read -r SEED SIZE STEPS <<<"$CASE"
  NAME="seed $SEED, $SIZE, $STEPS steps"
  ARGS=(--seed "$SEED" --size "$SIZE" --steps "$STEPS")
  if ! "$NATIVE" "${ARGS[@]}" --out "$WORK/native.bmp" >"$WORK/native.log" 2>&1; then
    echo "FAIL: $NAME: the native renderer: $(tail -n 1 "$WORK/native.log")"
    FAILURES=$((FAILURES + 1))
    continue
  fi
  if ! "${EMULATOR[@]}" "$CROSS" "${ARGS[@]}" --out "$WORK/cross.bmp" >"$WORK/cross.log" 2>&1; then
    echo "FAIL: $NAME: the cross-built renderer: $(tail -n 1 "$WORK/cross.log")"
    FAILURES=$((FAILURES + 1))
    continue
  fi
  if DIFFERENCE=$(cmp "$WORK/native.bmp" "$WORK/cross.bmp" 2>&1); then
    echo "ok: $NAME: $(stat -c %s "$WORK/cross.bmp") bytes equal ($(tail -n 1 "$WORK/cross.log" | sed 's/^velmora-render: //'))"
  else
    echo "FAIL: $NAME: $DIFFERENCE"
    FAILURES=$((FAILURES + 1))
  fi
done
echo "$((${#CASES[@]} - FAILURES)) of ${#CASES[@]} renders equal"
[ "$FAILURES" -eq 0 ]
