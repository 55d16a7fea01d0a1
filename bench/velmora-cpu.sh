#!/usr/bin/env bash
# velmora-cpu: what velmora and the X server cost, in CPU, while velmora
# draws on a 1920x1080 root window of a private Xvfb: at the defaults, and
# flat out (-speed 0). Each run lasts a fixed number of frames: velmora
# stops itself once they are on the screen (VELMORA_TEST_STOP_FRAMES), and
# the CPU time of both processes (user + system, from /proc) over the run
# is set against the run's time, as a share of one core.
# Then the picture held (-steps), flat out and paced: what both cost at
# rest, over RESTSECONDS once the picture is done, which should be nothing.
# Given velmora-wayland too, both at the defaults in interleaved rounds
# (bench/cpurounds.sh, VELMORA_BENCH_ROUNDS rounds of VELMORA_BENCH_SECONDS,
# default 3 of 10 s): velmora-wayland + sway against velmora + Xvfb, with
# the median ratio.
# Usage: bench/velmora-cpu.sh VELMORA [FRAMES] [RESTSECONDS] [VELMORA_WAYLAND]
#        (defaults 1500: 30 s at the defaults; 10)
HERE=$(dirname "$0")
. "$HERE/../tests/lib/testenv.sh"
VELMORA=$1 FRAMES=${2:-1500} RESTSECONDS=${3:-10} WAYLANDVELMORA=${4:-}
TICKS=$(getconf CLK_TCK)

# CPU ticks (user + system) of process $1 so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_xvfb 1920x1080x24 || exit 1
XVFB=$SERVERPID
echo "velmora-cpu: 1920x1080, $FRAMES frames a run, CPU as a share of one core"
# Name | frames | arguments.
for CASE in "defaults (-delay 20000 -speed 600)|$FRAMES|" "flat out (-speed 0: what changed, at most every 20 ms)|$((FRAMES / 3))|-speed 0"; do
  IFS='|' read -r NAME RUNFRAMES ARGS <<<"$CASE"
  SERVERBEFORE=$(cpu_ticks "$XVFB")
  STARTED=$(now_ms)
  # shellcheck disable=SC2086
  VELMORA_TEST_STOP_FRAMES=$RUNFRAMES start_background "$VELMORA" -root --seed 12345 $ARGS
  PID=$STARTEDPID
  if ! wait_for 600 eval '[ "$(ps -o stat= -p "$PID" | cut -c1)" = T ]'; then
    echo "  $NAME: velmora did not stop after $RUNFRAMES frames"
    stop_started "$PID" KILL
    continue
  fi
  SECONDS_RUN=$(awk -v A="$STARTED" -v B="$(now_ms)" 'BEGIN { printf "%.2f", (B - A) / 1000 }')
  OWN=$(cpu_ticks "$PID")
  SERVER=$(( $(cpu_ticks "$XVFB") - SERVERBEFORE ))
  stop_started "$PID" KILL
  awk -v N="$NAME" -v F="$RUNFRAMES" -v S="$SECONDS_RUN" -v O="$OWN" -v X="$SERVER" -v T="$TICKS" 'BEGIN {
    printf "  %s: %d frames in %.1f s (%.1f a second): velmora %.1f %%, Xvfb %.1f %% of a core\n",
      N, F, S, F / S, 100 * O / T / S, 100 * X / T / S }'
done

# Name | arguments. 20000 steps are done well within the 3 s waited first.
for CASE in "flat out, the picture held (-speed 0 -delay 0 -steps 20000)|-speed 0 -delay 0 -steps 20000" \
  "paced, the picture held (-steps 20000)|-steps 20000"; do
  IFS='|' read -r NAME ARGS <<<"$CASE"
  # shellcheck disable=SC2086
  start_background "$VELMORA" -root --seed 3 $ARGS
  PID=$STARTEDPID
  sleep 3
  OWNBEFORE=$(cpu_ticks "$PID") SERVERBEFORE=$(cpu_ticks "$XVFB") STARTED=$(now_ms)
  sleep "$RESTSECONDS"
  OWN=$(( $(cpu_ticks "$PID") - OWNBEFORE )) SERVER=$(( $(cpu_ticks "$XVFB") - SERVERBEFORE ))
  SECONDS_RUN=$(awk -v A="$STARTED" -v B="$(now_ms)" 'BEGIN { printf "%.2f", (B - A) / 1000 }')
  stop_started "$PID" KILL
  awk -v N="$NAME" -v S="$SECONDS_RUN" -v O="$OWN" -v X="$SERVER" -v T="$TICKS" 'BEGIN {
    printf "  %s, at rest over %.1f s: velmora %.1f %%, Xvfb %.1f %% of a core\n", N, S, 100 * O / T / S, 100 * X / T / S }'
done
end_started
trap - EXIT

if [ -n "$WAYLANDVELMORA" ]; then
  bash "$HERE/cpurounds.sh" "${VELMORA_BENCH_ROUNDS:-3}" "${VELMORA_BENCH_SECONDS:-10}" "wayland:$WAYLANDVELMORA" \
    "x11:$VELMORA"
fi
