#!/usr/bin/env bash
# The Windows velmora-render.exe under Wine, on the cases that exist there:
# a user's FILE.part beside the target, a folder or a device as --out, a
# full disk and a read-only one (old picture kept), file names past the
# 260-character path limit, and Ctrl+C during the steps. Every exit code is
# read from what Windows records, through saverprobe run (see winetest.sh):
# the Wine process's own exit status may say 137 after an orderly end.
#
# The hostile callers' cases come first, as one table.
#
# Usage: render_wine_test.sh velmora-render.exe saverprobe.exe
# Uses WINEPREFIX when set (a booted prefix), else makes a fresh one. The
# disk cases mount a small tmpfs and need root; without it they are skipped
# with the reason printed.
. "$(dirname "$0")/../host/win32/winetest.sh"
RENDER=$1 PROBE=$2
export WINEDEBUG=-all

WORK=$TESTWORK
MOUNTS=()
at_end 'for POINT in "${MOUNTS[@]}"; do umount -l "$POINT" 2>/dev/null; done'
[ -n "${WINEPREFIX:-}" ] || make_wine_prefix

check() { # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}

listing() { ls -A "$1" | tr '\n' ' '; }
render() { # render ARGS...: CODE and ERR of the run
  CODE=$(exit_code_of "$PROBE" 240 "$RENDER" "$@" </dev/null 2>"$WORK/err")
  ERR=$(tr -d '\r' <"$WORK/err")
}
# A new folder $1 with a tmpfs of $2 on it, or the reason why not in WHYNOT.
mount_small() {
  WHYNOT=""
  if [ "$(id -u)" != 0 ]; then WHYNOT="mounting a small tmpfs needs root"; return 1; fi
  mkdir -p "$1"
  if ! mount -t tmpfs -o "size=$2" tmpfs "$1" 2>"$WORK/mounterr"; then
    WHYNOT="cannot mount a tmpfs: $(cat "$WORK/mounterr")"
    return 1
  fi
  MOUNTS+=("$1")
}

FILES="$WORK/files"
mkdir -p "$FILES"
OLD="the old picture"

# A user's own pic.bmp.part stays as it is; an old pic.bmp is replaced by
# the same picture that a render to a new file gives.
printf '%s' "the user's own file" >"$FILES/pic.bmp.part"
printf '%s' "$OLD" >"$FILES/pic.bmp"
render --seed 7 --size 23x17 --steps 3000 --out "$(windows_path "$FILES/pic.bmp")"
check "render beside a user's FILE.part: exit code" 0 "$CODE"
check "the user's FILE.part" "the user's own file" "$(cat "$FILES/pic.bmp.part")"
render --seed 7 --size 23x17 --steps 3000 --out "$(windows_path "$FILES/new.bmp")"
check "render to a new file: exit code" 0 "$CODE"
if cmp -s "$FILES/pic.bmp" "$FILES/new.bmp" && [ "$(stat -c %s "$FILES/new.bmp")" = $((54 + 23 * 17 * 4)) ]; then
  pass "the replaced picture is the whole new picture"
else
  fail "the replaced picture differs from a fresh one or has the wrong size"
fi
check "nothing left beside them" "new.bmp pic.bmp pic.bmp.part " "$(listing "$FILES")"
rm -f "$FILES"/*

# A caller who does things wrong: no standard handles at all, counts and
# sizes past their limits, a word where an option belongs, a name that asks
# for another format. Run | arguments | exit code | standard error; a run
# that succeeds must leave the same picture as a plain run, and every run
# nothing else beside it.
USAGE=" (usage: velmora-render --seed S --size WxH --steps N --out FILE.bmp; --help tells more)"
render --seed 7 --size 23x17 --steps 3000 --out "$(windows_path "$WORK/reference.bmp")"
HOSTILE=(
  "runbare|--seed 7 --size 23x17 --steps 3000 --out @pic.bmp|0|"
  "run|--seed 7 --size 23x17 --steps 9223372036854775808 --out @pic.bmp|2|velmora-render: bad --steps 9223372036854775808: want a whole number from 0 to 922337203685477580$USAGE"
  "run|--seed 7 --size 2147483648x1 --steps 5 --out @pic.bmp|2|velmora-render: bad --size 2147483648x1: want WxH, whole numbers from 1 to 2147483647$USAGE"
  "run|--seed 7 --size 23x17 --steps 5 --out @pic.bmp extra|2|velmora-render: unexpected argument extra (every value follows its option)$USAGE"
  "run|--seed 7 --size 23x17 --steps 5 --out @pic.PNG|2|velmora-render: bad --out @pic.PNG: velmora-render writes BMP files only; want a name ending in .bmp$USAGE"
)
for CASE in "${HOSTILE[@]}"; do
  IFS='|' read -r HOW ARGS WANTCODE WANTERR <<<"$CASE"
  AT="$(windows_path "$FILES")\\"
  ARGS=${ARGS//@/$AT} WANTERR=${WANTERR//@/$AT}
  # shellcheck disable=SC2086
  CODE=$(wine "$PROBE" "$HOW" 240 "$(windows_path "$(readlink -f "$RENDER")")" $ARGS </dev/null 2>"$WORK/err" |
    recorded_exit_code)
  ERR=$(tr -d '\r' <"$WORK/err")
  check "$HOW $ARGS: exit code" "$WANTCODE" "$CODE"
  check "$HOW $ARGS: standard error" "$WANTERR" "$ERR"
  if [ "$WANTCODE" = 0 ]; then
    if cmp -s "$FILES/pic.bmp" "$WORK/reference.bmp"; then pass "$HOW $ARGS: the whole picture"; else fail "$HOW $ARGS: not the plain run's picture"; fi
    check "$HOW $ARGS: nothing else left" "pic.bmp " "$(listing "$FILES")"
  else
    check "$HOW $ARGS: nothing left" "" "$(listing "$FILES")"
  fi
  rm -f "$FILES"/*
done

# A folder and a device as --out: refused with the cause, nothing made.
mkdir "$FILES/album"
printf '%s' "$OLD" >"$FILES/album/inside.bmp"
render --seed 1 --size 8x8 --steps 5 --out "$(windows_path "$FILES/album")"
check "a folder as --out: exit code" 2 "$CODE"
check "a folder as --out: message" \
  "velmora-render: cannot write $(windows_path "$FILES/album"): it is a folder, and --out must name a regular file or a new one" "$ERR"
check "the folder and what is inside it" "album  | inside.bmp " "$(listing "$FILES") | $(listing "$FILES/album")"
render --seed 1 --size 8x8 --steps 5 --out NUL
check "NUL as --out: exit code" 2 "$CODE"
check "NUL as --out: message" \
  "velmora-render: cannot write NUL: it is a device, and --out must name a regular file or a new one" "$ERR"
rm -rf "$FILES"/*

# Names of 250 and 255 characters, in a path longer than 260.
for LENGTH in 250 255; do
  NAME="$(head -c $((LENGTH - 4)) /dev/zero | tr '\0' 'p').bmp"
  printf '%s' "$OLD" >"$FILES/$NAME"
  render --seed 3 --size 6x4 --steps 100 --out "$(windows_path "$FILES/$NAME")"
  check "a $LENGTH-character name: exit code ($ERR)" 0 "$CODE"
  check "a $LENGTH-character name: the picture's size" $((54 + 6 * 4 * 4)) "$(stat -c %s "$FILES/$NAME")"
  check "a $LENGTH-character name: nothing else left" "$NAME " "$(listing "$FILES")"
  rm -f "$FILES/$NAME"
done

# A full disk, then the same disk read-only: the old picture stays.
SMALL="$WORK/small"
if mount_small "$SMALL" 64k; then
  printf '%s' "$OLD" >"$SMALL/pic.bmp"
  render --seed 1 --size 200x100 --steps 100 --out "$(windows_path "$SMALL/pic.bmp")"
  check "a full disk: exit code" 2 "$CODE"
  case "$ERR" in
    "velmora-render: cannot write $(windows_path "$SMALL/pic.bmp"): "?*" (error 112)") pass "a full disk: message ($ERR)" ;;
    *) fail "a full disk: message [$ERR]" ;;
  esac
  check "a full disk: the old picture" "$OLD" "$(cat "$SMALL/pic.bmp")"
  check "a full disk: nothing left" "pic.bmp " "$(listing "$SMALL")"
  mount -o remount,ro "$SMALL"
  render --seed 1 --size 20x10 --steps 100 --out "$(windows_path "$SMALL/pic.bmp")"
  check "a read-only disk: exit code" 2 "$CODE"
  case "$ERR" in
    "velmora-render: cannot create a temporary file in the folder of $(windows_path "$SMALL/pic.bmp"): "?*" (error "*")")
      pass "a read-only disk: message ($ERR)" ;;
    *) fail "a read-only disk: message [$ERR]" ;;
  esac
  check "a read-only disk: the old picture" "$OLD" "$(cat "$SMALL/pic.bmp")"
else
  echo "skip the full and read-only disk cases: $WHYNOT"
fi

# Ctrl+C (Wine turns SIGINT into it) once the temporary file is there, long
# before the last of 10^9 steps: the file goes, the old picture stays.
# The signal goes to the renderer's own process, not to the probe.
printf '%s' "$OLD" >"$FILES/pic.bmp"
RUNERRORS=$WORK/err start_saver_run "$PROBE" 240 "$RENDER" --seed 1 --size 64x48 --steps 1000000000 \
  --out "$(windows_path "$FILES/pic.bmp")" </dev/null
DEADLINE=$((SECONDS + 60))
while [ "$SECONDS" -lt "$DEADLINE" ] && ! ls -A "$FILES" | grep -q '^\.velmora-render-'; do sleep 0.05; done
if ls -A "$FILES" | grep -q '^\.velmora-render-' && RENDERPID=$(saver_run_pid 10); then
  kill -INT "$RENDERPID"
  wait_run_exit 120
  check "Ctrl+C: exit code" 130 "$SAVERCODE"
  check "Ctrl+C: message" \
    "velmora-render: interrupted by Ctrl+C, $(windows_path "$FILES/pic.bmp") left as it was" "$(tr -d '\r' <"$WORK/err" | grep -v ' of 1000000000 steps')"
  check "Ctrl+C: the old picture" "$OLD" "$(cat "$FILES/pic.bmp")"
  check "Ctrl+C: no temporary file left" "pic.bmp " "$(listing "$FILES")"
else
  fail "Ctrl+C: no temporary file appeared within 60 s, or no process of the renderer"
fi

finish
