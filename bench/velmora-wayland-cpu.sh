#!/usr/bin/env bash
# velmora-wayland-cpu: what velmora-wayland and the compositor cost, in CPU,
# while velmora-wayland covers one 1920x1080 output of a private headless
# sway (pixman, no GPU): at the defaults, flat out (-speed 0), and with its
# picture held (--steps, at -speed 0 and at the defaults), and as a
# wallpaper under a full-screen window. (An output
# switched off, which gets no frames, is not measured: sway 1.7 leaves a
# headless output on after "dpms off".) Each run is a fixed stretch of
# wall-clock time, measured from the moment the output is covered; the CPU
# time of both processes (user + system, from /proc) over
# it is set against its length, as a share of one core. Given the X11
# program too, bench/velmora-cpu.sh follows in the same run, for velmora
# and Xvfb beside it, and then both at the defaults in interleaved rounds
# with the median ratio of velmora-wayland + sway to velmora + Xvfb.
# Usage: bench/velmora-wayland-cpu.sh VELMORA_WAYLAND [SECONDS [VELMORA]]    (default 20 s a run)
HERE=$(dirname "$0")
. "$HERE/../tests/lib/waylandenv.sh"
VELMORA=$1 RUNSECONDS=${2:-20} X11VELMORA=${3:-}
TICKS=$(getconf CLK_TCK)

# CPU ticks (user + system) of process $1 so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The output's picture moves: two screenshots a moment apart differ.
output_changes() {
  local FIRST
  FIRST=$(output_rgb HEADLESS-1 | md5sum)
  [ "$FIRST" != "$(output_rgb HEADLESS-1 | md5sum)" ]
}

if ! start_sway 1; then exit 1; fi
size_output HEADLESS-1 1920x1080 || { echo "velmora-wayland-cpu: HEADLESS-1 not sized 1920x1080"; exit 1; }
echo "velmora-wayland-cpu: headless sway (pixman), one 1920x1080 output, $RUNSECONDS s a run, CPU as a share of one core"
# sway's own cost on a bare output, for the rows below.
BEFORE=$(cpu_ticks "$SWAYPID") STARTED=$(now_ms)
sleep "$RUNSECONDS"
awk -v X="$(( $(cpu_ticks "$SWAYPID") - BEFORE ))" -v T="$TICKS" -v A="$STARTED" -v B="$(now_ms)" 'BEGIN {
  S = (B - A) / 1000; printf "  no client (the bare output): %.1f s: sway %.1f %% of a core\n", S, 100 * X / T / S }'
# Name | arguments.
for CASE in "defaults (-delay 20000 -speed 600)|" "flat out (-speed 0)|-speed 0" \
  "picture held (--steps 100000 -speed 0)|--steps 100000 -speed 0" \
  "picture held at the defaults (--steps 30000)|--steps 30000"; do
  IFS='|' read -r NAME ARGS <<<"$CASE"
  # shellcheck disable=SC2086
  start_background "${ASCLIENT[@]}" "$VELMORA" --seed 12345 $ARGS 2>"$TESTWORK/velmora.err"
  PID=$STARTEDPID
  if ! wait_for 60 output_covered HEADLESS-1; then
    echo "  $NAME: the output was never covered: $(cat "$TESTWORK/velmora.err")"
    stop_started "$PID" KILL
    continue
  fi
  # A held picture is measured once it is finished: two looks alike.
  case $ARGS in --steps*) wait_for 60 eval '! output_changes' ;; esac
  OWNBEFORE=$(cpu_ticks "$PID") SERVERBEFORE=$(cpu_ticks "$SWAYPID") STARTED=$(now_ms)
  sleep "$RUNSECONDS"
  OWN=$(( $(cpu_ticks "$PID") - OWNBEFORE )) SERVER=$(( $(cpu_ticks "$SWAYPID") - SERVERBEFORE ))
  SECONDS_RUN=$(awk -v A="$STARTED" -v B="$(now_ms)" 'BEGIN { printf "%.2f", (B - A) / 1000 }')
  stop_started "$PID"
  awk -v N="$NAME" -v S="$SECONDS_RUN" -v O="$OWN" -v X="$SERVER" -v T="$TICKS" 'BEGIN {
    printf "  %s: %.1f s: velmora-wayland %.1f %%, sway %.1f %% of a core\n", N, S, 100 * O / T / S, 100 * X / T / S }'
done
# The wallpaper under a full-screen window: sway then shows (and sends
# frame callbacks to) nothing of the output but the window, so the
# wallpaper should get no frames and cost nothing. It covers the bare
# output first; the window comes after.
start_background "${ASCLIENT[@]}" "$VELMORA" --wallpaper --seed 12345 2>"$TESTWORK/velmora.err"
PID=$STARTEDPID
start_background "${ASCLIENT[@]}" weston-flower >/dev/null 2>&1
WINDOWPID=$STARTEDPID
if ! wait_for 60 output_covered HEADLESS-1; then
  echo "  --wallpaper: the output was never covered: $(cat "$TESTWORK/velmora.err")"
elif ! wait_for 20 eval 'sway_msg -t get_tree | grep -q "\"pid\": $WINDOWPID"' ||
  ! sway_msg fullscreen enable >/dev/null; then
  echo "  --wallpaper under a full-screen window: weston-flower's window did not come full screen"
else
  OWNBEFORE=$(cpu_ticks "$PID") SERVERBEFORE=$(cpu_ticks "$SWAYPID") STARTED=$(now_ms)
  sleep "$RUNSECONDS"
  OWN=$(( $(cpu_ticks "$PID") - OWNBEFORE )) SERVER=$(( $(cpu_ticks "$SWAYPID") - SERVERBEFORE ))
  SECONDS_RUN=$(awk -v A="$STARTED" -v B="$(now_ms)" 'BEGIN { printf "%.2f", (B - A) / 1000 }')
  awk -v S="$SECONDS_RUN" -v O="$OWN" -v X="$SERVER" -v T="$TICKS" 'BEGIN {
    printf "  --wallpaper under a full-screen window (weston-flower): %.1f s: velmora-wayland %.1f %%, sway %.1f %% of a core\n",
      S, 100 * O / T / S, 100 * X / T / S }'
fi
stop_started "$WINDOWPID"
stop_started "$PID"
end_started
trap - EXIT

if [ -n "$X11VELMORA" ]; then
  bash "$HERE/velmora-cpu.sh" "$X11VELMORA" "" "" "$VELMORA"
fi
