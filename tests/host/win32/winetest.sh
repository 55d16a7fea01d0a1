# Shared steps of the end-to-end tests of velmora.scr under Wine, sourced by
# the *_test.sh scripts, on top of tests/lib/testenv.sh. The caller sets
# DISPLAY (an X screen without a window manager), WINEPREFIX (a booted
# prefix) and WINEDEBUG, as tools/in-wine-env.sh does, unless the script
# makes its own.
. "$(dirname "${BASH_SOURCE[0]}")/../../lib/testenv.sh"
set -u

SAVERPID=""
SAVERCODE=""

# Without them the test cannot run: tools/in-wine-env.sh makes both.
need_environment() {
  local HINT="run the test inside tools/in-wine-env.sh, e.g. bash tools/in-wine-env.sh ctest --preset windows -R fullscreen"
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    echo "FAIL no reachable X display (DISPLAY=${DISPLAY:-unset}); $HINT"
    exit 1
  fi
  if [ -z "${WINEPREFIX:-}" ]; then
    echo "FAIL WINEPREFIX is not set; $HINT"
    exit 1
  fi
}

# The Windows form of a Unix path, through the Z: drive of every prefix.
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

# Whether the saver started by start_saver_run still runs: its probe, in
# SAVERPID, lives as long as the saver does.
saver_running() { [ -n "$SAVERPID" ] && kill -0 "$SAVERPID" 2>/dev/null; }

# Ends the probe of a saver that a failed test left behind.
stop_saver() {
  if saver_running; then
    kill -KILL "$SAVERPID" 2>/dev/null
    wait "$SAVERPID" 2>/dev/null
  fi
  SAVERPID=""
}

# look FILE [BYTES]: the whole screen into FILE as 8-bit RGB rows. A look
# that fails (import ends with an error or is ended after its 20 s, or the
# file is missing or, with BYTES, of another size) returns 1, adds one to
# LOOKFAILURES and says why in LOOKERROR, so that a check that saw nothing
# can tell why (see failed_looks).
LOOKFAILURES=0
LOOKERROR=""
look() {
  local CODE=0 HAS
  screenshot root "rgb:$1" || CODE=$?
  if [ "$CODE" -eq 124 ]; then
    LOOKERROR="import did not finish in 20 s"
  elif [ "$CODE" -ne 0 ]; then
    LOOKERROR="import ended with $CODE: $(tr '\n' ' ' <"$TESTWORK/shoot.err" 2>/dev/null | head -c 300)"
  elif ! HAS=$(stat -c %s "$1" 2>/dev/null); then
    LOOKERROR="import left no file $1"
  elif [ -n "${2:-}" ] && [ "$HAS" != "$2" ]; then
    LOOKERROR="import wrote $HAS bytes, not the screen's $2"
  else
    return 0
  fi
  LOOKFAILURES=$((LOOKFAILURES + 1))
  return 1
}

# The looks that failed since LOOKFAILURES was last set to 0, for a message:
# nothing when none did.
failed_looks() {
  [ "$LOOKFAILURES" -eq 0 ] || printf '; %s look(s) failed, the last: %s' "$LOOKFAILURES" "$LOOKERROR"
}

# The bytes of a look at the whole screen (see look).
screen_bytes() { echo $(( $(root_size | tr x '*') * 3 )); }

# Waits up to $3 seconds, while the saver runs, for the screen to change and
# then stand still for $2 ms; the still screen (8-bit RGB, row by row) is
# left in the file $1. A screen that has not changed since the first look
# does not count: the saver may not have painted yet. A failed look is
# counted (see look) and the looking goes on.
wait_for_still_screen() {
  local OUT=$1 STILLMS=$2 DEADLINE=$(( $(now_ms) + $3 * 1000 ))
  local PREVIOUS="" HASH NOW STILLSINCE=0 CHANGES=0 BYTES
  BYTES=$(screen_bytes)
  while [ "$(now_ms)" -lt "$DEADLINE" ] && saver_running; do
    NOW=$(now_ms)
    if look "$OUT.look" "$BYTES"; then
      HASH=$(md5sum < "$OUT.look")
      if [ "$HASH" != "$PREVIOUS" ]; then
        PREVIOUS=$HASH STILLSINCE=$NOW CHANGES=$((CHANGES + 1))
      elif [ "$CHANGES" -ge 2 ] && [ $((NOW - STILLSINCE)) -ge "$STILLMS" ]; then
        mv "$OUT.look" "$OUT"
        return 0
      fi
    fi
    sleep 0.05
  done
  rm -f "$OUT.look"
  return 1
}

# The value $2 of the registry key $1 as reg query lists it, "TYPE DATA"
# (a REG_DWORD in hexadecimal, such as 0x258), or "absent" when the key is
# listed without it; nothing when the query listed no key at all (the key
# does not exist, or Wine did not run reg).
registry_value() {
  wine reg query "$1" 2>/dev/null | tr -d '\r' | awk -F '    ' -v NAME="$2" '
    /^HKEY_/ && !KEY { KEY = 1; next }
    KEY && $1 == "" && $2 == NAME && !FOUND { FOUND = $3 " " $4 }
    END { if (KEY) print (FOUND == "" ? "absent" : FOUND) }'
}

# set_registry_value KEY NAME TYPE DATA, or KEY NAME absent: the value of
# the key written with reg add (or deleted with reg delete) and read back
# with reg query, again until the reading shows it, for up to 60 seconds.
# What reg did is judged by the reading, never by the Wine process's exit
# status (see start_saver_run). A value to delete needs its key to exist.
# A REG_BINARY's DATA is given in capitals, as reg query shows it. On
# failure the check fails with the last reading and the return is 1.
set_registry_value() {
  local KEY=$1 NAME=$2 TYPE=$3 DATA=${4:-} WANT READ="" DEADLINE=$(( $(now_ms) + 60000 ))
  case "$TYPE" in
    absent) WANT=absent ;;
    REG_DWORD) WANT="REG_DWORD $(printf '0x%x' "$DATA")" ;;
    *) WANT="$TYPE $DATA" ;;
  esac
  while [ "$(now_ms)" -lt "$DEADLINE" ]; do
    if [ "$TYPE" = absent ]; then
      wine reg delete "$KEY" /v "$NAME" /f >/dev/null 2>&1
    else
      wine reg add "$KEY" /v "$NAME" /t "$TYPE" /d "$DATA" /f >/dev/null 2>&1
    fi
    READ=$(registry_value "$KEY" "$NAME")
    [ "$READ" != "$WANT" ] || return 0
  done
  fail "the registry: $KEY $NAME reads [${READ:-no key}], not [$WANT], 60 s after it was set"
  return 1
}

# keep_file FILE NAME: FILE (a screenshot, a trace) kept beside the test,
# in its working folder, as NAME: whole or not at all, so that two runs side
# by side leave one whole file. Everything else a test writes stays in
# TESTWORK.
keep_file() {
  [ -f "$1" ] && cp "$1" "$PWD/.$2.$$" && mv -f "$PWD/.$2.$$" "$PWD/$2"
}

# The size WxH of the X screen.
root_size() { xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p'; }

# The steps of one whole cycle of the saver, as velmora-render counts them.
CYCLESTEPS=1000001

# The canvas that velmora-render ($RENDER, run through saverprobe $PROBE for
# its exit code) draws for seed $1 at size $2 after $3 whole cycles, as 8-bit
# RGB rows in the file CANVAS with .rgb after it, and the same rows in the
# opposite order in the one with .flipped.rgb; made once in $WORK, kept for
# later looks. A run that printed no exit code (a Wine start that fails
# under load) is followed by another, for up to 60 seconds; otherwise the
# return is 1 and RENDERERROR says why.
rendered_canvas() {
  local OUT=$WORK/canvas-$1-$2-$3 CODE=unknown DEADLINE=$(( $(now_ms) + 60000 ))
  CANVAS=$OUT RENDERERROR=""
  if [ ! -f "$OUT.flipped.rgb" ]; then
    while [ "$CODE" = unknown ] && [ "$(now_ms)" -lt "$DEADLINE" ]; do
      CODE=$(exit_code_of "$PROBE" 600 "$RENDER" --seed "$1" --size "$2" --steps $(( $3 * CYCLESTEPS )) \
        --out "$(windows_path "$OUT.bmp")" 2>/dev/null)
    done
    [ "$CODE" = 0 ] || { RENDERERROR="exit code $CODE"; return 1; }
    convert "$OUT.bmp" -depth 8 -write "rgb:$OUT.rgb" -flip "rgb:$OUT.flipped.rgb" ||
      { RENDERERROR="convert could not read $OUT.bmp"; return 1; }
  fi
}

# The saver's clock, read with secondsprobe ($SECONDSPROBE) before
# start_saver_run: BEFORE is its reading, and BEFOREMS the time (now_ms)
# just before the run of the probe that read it, so that the saver's clock
# at any later moment is at most BEFORE plus the time since BEFOREMS. Any
# reading before the saver's start is a lower bound of its seed, so a run of
# the probe that prints no clock (a Wine start that fails under load) is
# followed by another, for up to 30 seconds, before the test gives up.
read_saver_clock() {
  local DEADLINE=$(( $(now_ms) + 30000 )) ERRORS=$TESTWORK/secondsprobe.err
  BEFORE=""
  while [ -z "$BEFORE" ] && [ "$(now_ms)" -lt "$DEADLINE" ]; do
    BEFOREMS=$(now_ms)
    BEFORE=$(wine "$SECONDSPROBE" 2>"$ERRORS" | tr -d '\r')
    [[ "$BEFORE" =~ ^[0-9]+(\.[0-9]+)?$ ]] || {
      echo "     secondsprobe printed no clock (\"$BEFORE\"): $(head -c 500 "$ERRORS")"
      BEFORE=""
    }
  done
  [ -n "$BEFORE" ]
}

# The ribbons of a cycle are drawn in about a second, so a screenshot shows
# any one moment of the drawing only by chance; at the end of the cycle the
# saver rests for two seconds, and the screen then stands still. The saver
# seeds its generator with the whole seconds of its clock at start: BEFORE
# and BEFOREMS (read_saver_clock, before start_saver_run) bound the seed
# from below and, once a still screen is there, from above, with two seconds
# of margin for the roundings and the two clocks' rates. From the saver's
# start, up to $3 seconds while it runs, still screens are looked at until
# the area $1 (WxH+X+Y) of one is the canvas of size $2 of a seed in that
# range after some whole cycles, pixel for pixel, or that canvas upside
# down. A screen still for a quarter of a second counts, so that a rest is
# seen even when each look takes most of a second. Should the looks miss
# the first rests, later ones count too: up to RESTCYCLESLOOKED cycles, and
# never more than the rests of two seconds that fit in the time since the
# start. On a match RESTSEED and RESTCYCLES name the canvas and RESTFLIPPED
# is -1 when it was upside down, 0 when not; otherwise the return is 1 and
# RESTERROR says why. $WORK/rest.png is the last still screen, whole.
RESTCYCLESLOOKED=4
wait_for_rest_canvas() {
  local AREA=$1 SIZE=$2 DEADLINE=$(( $(now_ms) + $3 * 1000 )) REST=$WORK/rest.rgb AFTER="" STILLS=0
  local SCREEN CYCLES MOSTCYCLES=0
  RESTSEED="" RESTCYCLES="" RESTFLIPPED=0 RESTERROR="" LOOKFAILURES=0 LOOKERROR=""
  rm -f "$WORK/rest.png" "$REST"
  [ -n "${BEFORE:-}" ] || { RESTERROR="no reading of the saver's clock before its start"; return 1; }
  SCREEN=$(root_size)
  while [ "$(now_ms)" -lt "$DEADLINE" ] &&
    wait_for_still_screen "$REST" 250 $(( (DEADLINE - $(now_ms) + 999) / 1000 )); do
    STILLS=$((STILLS + 1))
    [ -n "$AFTER" ] || AFTER=$(( ${BEFORE%.*} + ($(now_ms) - BEFOREMS) / 1000 + 2 ))
    CYCLES=$(( ($(now_ms) - BEFOREMS) / 2000 + 1 ))
    [ "$CYCLES" -le "$RESTCYCLESLOOKED" ] || CYCLES=$RESTCYCLESLOOKED
    [ "$CYCLES" -le "$MOSTCYCLES" ] || MOSTCYCLES=$CYCLES
    convert -size "$SCREEN" -depth 8 "rgb:$REST" -crop "$AREA" +repage -depth 8 "rgb:$WORK/rest-area.rgb"
    for RESTCYCLES in $(seq 1 "$CYCLES"); do
      for RESTSEED in $(seq "${BEFORE%.*}" "${AFTER%.*}"); do
        rendered_canvas "$RESTSEED" "$SIZE" "$RESTCYCLES" ||
          { RESTERROR="velmora-render failed for seed $RESTSEED: $RENDERERROR"; break 3; }
        if cmp -s "$WORK/rest-area.rgb" "$CANVAS.rgb" ||
          { cmp -s "$WORK/rest-area.rgb" "$CANVAS.flipped.rgb" && RESTFLIPPED=-1; }; then
          convert -size "$SCREEN" -depth 8 "rgb:$REST" "$WORK/rest.png"
          return 0
        fi
      done
    done
  done
  [ ! -f "$REST" ] || convert -size "$SCREEN" -depth 8 "rgb:$REST" "$WORK/rest.png"
  [ -z "$RESTERROR" ] || return 1
  if [ "$STILLS" -eq 0 ]; then
    RESTERROR="the screen never stood still while the saver ran$(failed_looks)"
  else
    RESTERROR="in $STILLS still screens the area never showed the canvas of a seed from ${BEFORE%.*} to $AFTER"
    RESTERROR="$RESTERROR after 1 to $MOSTCYCLES cycle(s)$(failed_looks)"
  fi
  return 1
}

# The line of the file $1 that starts with $2, waited for up to $3 seconds.
wait_for_line() {
  local DEADLINE=$(( $(now_ms) + $3 * 1000 )) LINE
  while [ "$(now_ms)" -lt "$DEADLINE" ]; do
    LINE=$(grep -m 1 "^$2" "$1" 2>/dev/null)
    if [ -n "$LINE" ]; then
      echo "$LINE"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Still running after a quiet moment?
expect_running() {
  sleep "${2:-1}"
  if saver_running; then pass "$1: the saver is still running"; else fail "$1: the saver ended"; fi
}

finish() { end_checks; }

# The low 32 bits of a number, as eight hexadecimal digits.
hex32() { printf '%08x' $(( $1 & 0xFFFFFFFF )); }

# The StretchDIBits calls in Wine's relay trace $1, one line each: the low
# 32 bits of destination x, y, width, height, source x, y, width, height,
# colour use and raster operation, then the pixel block's address. The
# trace shows the arguments as 64-bit register values in hexadecimal.
stretch_paints() {
  sed -n 's/.*Call gdi32\.StretchDIBits(\([^)]*\)).*/\1/p' "$1" | awk -F, '
    function low(V) { V = tolower(V); while (length(V) < 8) V = "0" V; return substr(V, length(V) - 7) }
    { print low($2), low($3), low($4), low($5), low($6), low($7), low($8), low($9), low($12), low($13), $10 }'
}

# Every paint in the relay trace $2 puts the whole canvas of $3 x $4 pixels
# at ($5, $6) with the size $7 x $8, SRCCOPY, from one block of memory.
check_paints() {
  local NAME=$1 RELAY=$2 PAINTS COUNT WANT GOOD BLOCKS
  PAINTS=$(stretch_paints "$RELAY")
  COUNT=$(printf '%s\n' "$PAINTS" | grep -c . || true)
  WANT="$(hex32 "$5") $(hex32 "$6") $(hex32 "$7") $(hex32 "$8") $(hex32 0) $(hex32 0) $(hex32 "$3") $(hex32 "$4") $(hex32 0) $(hex32 0x00CC0020)"
  GOOD=$(printf '%s\n' "$PAINTS" | awk -v W="$WANT" '{ $11 = ""; sub(/ $/, "") } $0 == W' | wc -l)
  BLOCKS=$(printf '%s\n' "$PAINTS" | awk 'NF { print $11 }' | sort -u | wc -l)
  echo "     paints $COUNT, as expected $GOOD, canvas addresses $BLOCKS"
  printf '%s\n' "$PAINTS" | head -n 1 | sed 's/^/     first: /'
  if [ "$COUNT" -ge 5 ] && [ "$GOOD" -eq "$COUNT" ] && [ "$BLOCKS" -eq 1 ]; then
    pass "$NAME: every paint puts the whole $3x$4 canvas at ($5, $6) as $7x$8"
  else
    fail "$NAME: paints (expected '$WANT' for every one)"
  fi
}

# The presenting rate in the relay trace $2, taken with +timestamp and with
# user32.SetTimer among the traced calls: the window's timer is asked for
# every 17 ms (SetTimer(window, 1, 17, no callback)), and the paints come
# that often: about 58 a second. The median time between two paints is
# what is compared, since a busy machine delays single ticks but not most
# of them; 12 to 30 ms holds a rate near 58 and no timer ten times slower.
check_presenting() {
  local NAME=$1 RELAY=$2 TIMERS MEDIAN
  TIMERS=$(sed -n 's/.*Call user32\.SetTimer([0-9a-f]*,00000001,\([0-9a-f]*\),00000000).*/\1/p' "$RELAY" | sort -u | tr '\n' ' ')
  if [ "$TIMERS" = "00000011 " ]; then
    pass "$NAME: the window's timer 1 is set to 17 ms"
  else
    fail "$NAME: the window's timer 1 is set to [$TIMERS] (hexadecimal ms), not 17 ms"
  fi
  MEDIAN=$(sed -n 's/^\([0-9]*\.[0-9]*\):[0-9a-f]*:Call gdi32\.StretchDIBits(.*/\1/p' "$RELAY" |
    awk 'NR > 1 { printf "%.0f\n", ($1 - LAST) * 1000 } { LAST = $1 }' | sort -n |
    awk '{ V[NR] = $1 } END { if (NR >= 10) print V[int((NR + 1) / 2)] }')
  if [ -n "$MEDIAN" ] && [ "$MEDIAN" -ge 12 ] && [ "$MEDIAN" -le 30 ]; then
    pass "$NAME: a paint every $MEDIAN ms (median), $(( 1000 / MEDIAN )) frames per second"
  else
    fail "$NAME: the median time between paints is [${MEDIAN:-fewer than 11 paints}] ms, not about 17"
  fi
}

# Processes of this Wine prefix whose program (the first word of the
# command line, a Unix or a Windows path) is the file $1, by process id.
prefix_processes() {
  local P PROGRAM
  for P in /proc/[0-9]*; do
    PROGRAM=""
    { IFS= read -r -d '' PROGRAM <"$P/cmdline"; } 2>/dev/null
    case "$PROGRAM" in */"$1" | *\\"$1" | "$1") ;; *) continue ;; esac
    if tr '\0' '\n' 2>/dev/null <"$P/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then echo "${P#/proc/}"; fi
  done
}

# The exit code that saverprobe run printed for its program, read from
# standard input: its last "exit code N" line ("timeout" when it had to end
# the program), or nothing.
recorded_exit_code() { tr -d '\r' | sed -n 's/^exit code \([^[:space:]]*\).*/\1/p' | tail -n 1; }

# Starts the saver $3 with the arguments after it through saverprobe ($1)
# run, which waits for it up to $2 seconds and prints the exit code that
# Windows records. That is the code to read: wineserver kills a process
# with SIGKILL when its Unix side has not gone a second after the Windows
# process ended, as happens on a busy machine, so the Wine process's own
# exit status may say 137 after an orderly end. SAVERPID is the probe's
# process, which lives as long as the saver; standard error of both goes to
# RUNERRORS (default: nowhere).
start_saver_run() {
  local PROBE=$1 LIMIT=$2 PROGRAM=$3
  shift 3
  SAVERCODE=""
  RUNPROGRAM=$(basename "$PROGRAM")
  RUNOUTPUT=$(mktemp "$TESTWORK/run.XXXXXX")
  wine "$PROBE" run "$LIMIT" "$(windows_path "$(readlink -f "$PROGRAM")")" "$@" >"$RUNOUTPUT" 2>"${RUNERRORS:-/dev/null}" &
  SAVERPID=$!
}

# Ends a saver started by start_saver_run, and its probe.
stop_saver_run() {
  local P
  if saver_running; then
    for P in $(prefix_processes "$RUNPROGRAM"); do kill -KILL "$P" 2>/dev/null; done
  fi
  stop_saver
}

# The process id of the saver started by start_saver_run (not that of its
# probe), waited for up to $1 seconds: the one process of this prefix that
# runs its program.
saver_run_pid() {
  local DEADLINE=$(( $(now_ms) + $1 * 1000 )) FOUND
  while [ "$(now_ms)" -lt "$DEADLINE" ] && saver_running; do
    FOUND=$(prefix_processes "$RUNPROGRAM")
    if [ -n "$FOUND" ] && [ "$(printf '%s\n' "$FOUND" | wc -l)" -eq 1 ]; then
      echo "$FOUND"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the saver started by start_saver_run to end;
# SAVERCODE is its exit code as Windows recorded it, or "timeout" when it
# had to be ended.
wait_run_exit() {
  local DEADLINE=$(( $(now_ms) + $1 * 1000 ))
  while saver_running && [ "$(now_ms)" -lt "$DEADLINE" ]; do
    sleep 0.1
  done
  if saver_running; then
    stop_saver_run
    SAVERCODE="timeout"
  else
    wait "$SAVERPID"
    SAVERCODE=$(recorded_exit_code <"$RUNOUTPUT")
    SAVERCODE=${SAVERCODE:-unknown}
    SAVERPID=""
  fi
  rm -f "$RUNOUTPUT"
}

expect_run_exit_zero() {
  wait_run_exit "${2:-15}"
  if [ "$SAVERCODE" = "0" ]; then pass "$1: exit code 0"; else fail "$1: exit code $SAVERCODE"; fi
}

# rested_first_cycle NAME: after wait_for_rest_canvas matched, passes when
# the screen at rest is the canvas of the first cycle the right way up, and
# fails (returning 1) when it is another's.
rested_first_cycle() {
  if [ "$RESTCYCLES" != 1 ] || [ "$RESTFLIPPED" = -1 ]; then
    fail "$1: the screen at rest is the canvas after $RESTCYCLES cycles (upside down: $RESTFLIPPED)"
    return 1
  fi
  pass "$1: the screen at rest is velmora-render's canvas of seed $RESTSEED after one cycle, pixel for pixel"
}

# rest_lingers NAME: the rest that wait_for_rest_canvas saw is the first
# cycle's (rested_first_cycle) and still there 4 s later: it lasts a Linger
# of 60 s, not the unpaced two.
rest_lingers() {
  local RESTEDAT
  rested_first_cycle "$1" || return 0
  RESTEDAT=$(now_ms) LOOKFAILURES=0
  wait_for 30 eval '[ $(( $(now_ms) - RESTEDAT )) -ge 4000 ]'
  if ! wait_for 20 look "$WORK/later.rgb" "$(screen_bytes)"; then
    fail "$1: no look at the screen 4 s later$(failed_looks)"
  elif cmp -s "$WORK/later.rgb" "$WORK/rest.rgb"; then
    pass "$1: the picture still rests 4 s later"
  else
    fail "$1: the picture no longer rests 4 s later"
  fi
}

# rest_ends NAME: the rest that wait_for_rest_canvas saw, a canvas of some
# cycle, is gone within seconds: no Linger is taken.
rest_ends() {
  pass "$1: the screen rests on the canvas of seed $RESTSEED after $RESTCYCLES cycle(s)"
  LOOKFAILURES=0
  if wait_for 20 eval 'look "$WORK/later.rgb" "$(screen_bytes)" && ! cmp -s "$WORK/later.rgb" "$WORK/rest.rgb"'; then
    pass "$1: the rest ends within seconds"
  else
    fail "$1: the picture still rests 20 s later$(failed_looks)"
  fi
}

# close_saver NAME: ends the saver run started by start_saver_run with a
# key on its window, as a user would, and expects exit code 0.
close_saver() {
  local XWINDOW
  if XWINDOW=$(find_window SCREENSAVER 30); then
    xdo windowfocus --sync "$XWINDOW" key space
    expect_run_exit_zero "$1: closed by a key" 10
  else
    fail "$1: no saver window"
    stop_saver_run
  fi
}

# Runs the Windows program $3 with the arguments after it through saverprobe
# ($1) run, waiting up to $2 seconds, and prints its exit code as Windows
# recorded it (see start_saver_run), or "timeout". What the program writes to
# standard output is not kept; its standard error is the caller's.
exit_code_of() {
  local PROBE=$1 LIMIT=$2 PROGRAM=$3 CODE
  shift 3
  CODE=$(wine "$PROBE" run "$LIMIT" "$(windows_path "$(readlink -f "$PROGRAM")")" "$@" | recorded_exit_code)
  echo "${CODE:-unknown}"
}

# Whether saverprobe's output $1 ends in its verdict "probe result 0". The
# verdict is read from what it printed, as the saver's exit code is (see
# start_saver_run), not from the Wine process's exit status.
probe_passed() { [ "$(printf '%s\n' "$1" | tr -d '\r' | sed -n 's/^probe result //p' | tail -n 1)" = "0" ]; }

# A saver that a test left running ends with the script.
at_end stop_saver_run
