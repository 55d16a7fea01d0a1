#!/usr/bin/env bash
# cpurounds: what two displays of the saver cost in CPU at their defaults,
# measured in turn, round after round, on one machine, and the median of
# the rounds' ratios: on a shared, noisy machine only pairs measured side
# by side say which costs more. Each measure is a fixed stretch of
# wall-clock time from a few seconds after the picture is up; the CPU time
# (user + system, from /proc) of the display program and its server over
# it is set against its length, as a share of one core. Each KIND:PROGRAM
# is one of
#   x11:VELMORA           velmora -root on a private 1920x1080 Xvfb: velmora + Xvfb
#   wayland:VELMORA_WAYLAND  velmora-wayland on the one 1920x1080 output of a
#                         private headless sway (pixman): velmora-wayland + sway
#   scr:VELMORA_SCR       velmora.scr /s under Wine, paced at 600 steps a frame
#                         (Speed in the registry), on a private 1920x1080 Xvfb
#                         in a fresh prefix: every process of the prefix + Xvfb
# Usage: bench/cpurounds.sh ROUNDS SECONDS KIND:PROGRAM KIND:PROGRAM
HERE=$(dirname "$0")
. "$HERE/../tests/lib/waylandenv.sh"
ROUNDS=$1 RUNSECONDS=$2 FIRST=$3 SECOND=$4
TICKS=$(getconf CLK_TCK)
WARMSECONDS=4
XVFB="" PREFIXREADY=0

# CPU ticks (user + system) of process $1 so far; 0 once it is gone.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# The processes of the Wine prefix WINEPREFIX, one "pid ticks" line each.
prefix_ticks() {
  local P
  for P in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$P/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "${P#/proc/} $(cpu_ticks "${P#/proc/}")"
  done
}

need_xvfb() {
  [ -n "$XVFB" ] && return 0
  start_xvfb 1920x1080x24 || { echo "cpurounds: no Xvfb" >&2; exit 1; }
  XVFB=$SERVERPID
}

need_sway() {
  [ -n "$SWAYPID" ] && return 0
  start_sway 1 || exit 1
  size_output HEADLESS-1 1920x1080 || { echo "cpurounds: HEADLESS-1 not sized 1920x1080" >&2; exit 1; }
}

need_prefix() {
  [ "$PREFIXREADY" = 1 ] && return 0
  make_wine_prefix "$TESTWORK/prefix"
  wine reg add 'HKCU\Software\Velmora' /v Speed /t REG_DWORD /d 600 /f >/dev/null 2>&1 ||
    { echo "cpurounds: the pace could not be set in the registry" >&2; exit 1; }
  PREFIXREADY=1
}

# measure KIND PROGRAM: OWNSHARE and SERVERSHARE, the shares of a core (in
# per cent) that the program and its server took over RUNSECONDS.
measure() {
  local KIND=$1 PROGRAM=$2 PID SERVER OWN BEFORE STARTED AFTER
  case $KIND in
    x11)
      need_xvfb
      start_background "$PROGRAM" -root --seed 12345
      PID=$STARTEDPID SERVER=$XVFB
      ;;
    wayland)
      need_sway
      start_background "${ASCLIENT[@]}" "$PROGRAM" --seed 12345 2>/dev/null
      PID=$STARTEDPID SERVER=$SWAYPID
      wait_for 60 output_covered HEADLESS-1 || { echo "cpurounds: $PROGRAM never covered the output" >&2; exit 1; }
      ;;
    scr)
      need_xvfb
      need_prefix
      start_background wine "$PROGRAM" /s
      PID=$STARTEDPID SERVER=$XVFB
      find_window SCREENSAVER 60 >/dev/null || { echo "cpurounds: $PROGRAM showed no window" >&2; exit 1; }
      ;;
    *) echo "cpurounds: unknown kind $KIND" >&2; exit 2 ;;
  esac
  sleep "$WARMSECONDS"
  if [ "$KIND" = scr ]; then BEFORE=$(prefix_ticks); else BEFORE="$PID $(cpu_ticks "$PID")"; fi
  SERVERBEFORE=$(cpu_ticks "$SERVER") STARTED=$(now_ms)
  sleep "$RUNSECONDS"
  if [ "$KIND" = scr ]; then AFTER=$(prefix_ticks); else AFTER="$PID $(cpu_ticks "$PID")"; fi
  OWN=$(awk 'NR == FNR { was[$1] = $2; next } { used += $2 - was[$1] } END { print used + 0 }' \
    <(printf '%s\n' "$BEFORE") <(printf '%s\n' "$AFTER"))
  SERVER=$(( $(cpu_ticks "$SERVER") - SERVERBEFORE ))
  read -r OWNSHARE SERVERSHARE < <(awk -v O="$OWN" -v X="$SERVER" -v T="$TICKS" -v A="$STARTED" -v B="$(now_ms)" \
    'BEGIN { printf "%.2f %.2f\n", 100 * O / T / ((B - A) / 1000), 100 * X / T / ((B - A) / 1000) }')
  if [ "$KIND" = scr ]; then
    end_wine_prefix
    wait_started "$PID" 2>/dev/null || true
  else
    stop_started "$PID"
  fi
}

echo "cpurounds: ${FIRST%%:*} ${FIRST#*:} against ${SECOND%%:*} ${SECOND#*:}, 1920x1080 at the defaults," \
  "$ROUNDS interleaved rounds of $RUNSECONDS s each, CPU as a share of one core (program + server)"
RATIOS=()
for ((ROUND = 1; ROUND <= ROUNDS; ROUND++)); do
  measure "${FIRST%%:*}" "${FIRST#*:}"
  AOWN=$OWNSHARE ASERVER=$SERVERSHARE
  measure "${SECOND%%:*}" "${SECOND#*:}"
  BOWN=$OWNSHARE BSERVER=$SERVERSHARE
  RATIO=$(awk -v A="$AOWN" -v B="$ASERVER" -v C="$BOWN" -v D="$BSERVER" 'BEGIN { printf "%.3f", (A + B) / (C + D) }')
  RATIOS+=("$RATIO")
  printf '  round %d: first %s + %s = %s %%, second %s + %s = %s %%, ratio %s\n' "$ROUND" "$AOWN" "$ASERVER" \
    "$(awk -v A="$AOWN" -v B="$ASERVER" 'BEGIN { printf "%.2f", A + B }')" "$BOWN" "$BSERVER" \
    "$(awk -v A="$BOWN" -v B="$BSERVER" 'BEGIN { printf "%.2f", A + B }')" "$RATIO"
done
printf '%s\n' "${RATIOS[@]}" | sort -g | awk '{ v[NR] = $1 } END {
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "  median ratio, first / second: %.3f over %d rounds\n", m, NR }'
