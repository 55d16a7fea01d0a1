#!/usr/bin/env bash
# The Windows velmora-render.exe under Wine, on the cases that exist there:
# a user's FILE.part beside the target, a folder or a device as --out, a
# full disk and a read-only one (old picture kept), file names past the
# 260-character path limit, and Ctrl+C during the steps.
#
# Usage: render_wine_test.sh velmora-render.exe
# Uses WINEPREFIX when set (a booted prefix), else makes a fresh one. The
# disk cases mount a small tmpfs and need root; without it they are skipped
# with the reason printed.
set -u
RENDER=$1
export WINEDEBUG=-all

WORK=$(mktemp -d /tmp/velmora-render-wine-XXXXXX)
MOUNTS=()
RUNNING=""
cleanup() {
  [ -n "$RUNNING" ] && kill -KILL "$RUNNING" 2>/dev/null
  for POINT in "${MOUNTS[@]}"; do umount -l "$POINT" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$WORK/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

FAILURES=0
fail() { echo "FAIL $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok   $*"; }
check() { # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}

winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
listing() { ls -A "$1" | tr '\n' ' '; }
render() { # render ARGS...: CODE and ERR of the run
  wine "$RENDER" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  CODE=$?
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
render --seed 7 --size 23x17 --steps 3000 --out "$(winpath "$FILES/pic.bmp")"
check "render beside a user's FILE.part: exit code" 0 "$CODE"
check "the user's FILE.part" "the user's own file" "$(cat "$FILES/pic.bmp.part")"
render --seed 7 --size 23x17 --steps 3000 --out "$(winpath "$FILES/new.bmp")"
check "render to a new file: exit code" 0 "$CODE"
if cmp -s "$FILES/pic.bmp" "$FILES/new.bmp" && [ "$(stat -c %s "$FILES/new.bmp")" = $((54 + 23 * 17 * 4)) ]; then
  pass "the replaced picture is the whole new picture"
else
  fail "the replaced picture differs from a fresh one or has the wrong size"
fi
check "nothing left beside them" "new.bmp pic.bmp pic.bmp.part " "$(listing "$FILES")"
rm -f "$FILES"/*

# A folder and a device as --out: refused with the cause, nothing made.
mkdir "$FILES/album"
printf '%s' "$OLD" >"$FILES/album/inside.bmp"
render --seed 1 --size 8x8 --steps 5 --out "$(winpath "$FILES/album")"
check "a folder as --out: exit code" 2 "$CODE"
check "a folder as --out: message" \
  "velmora-render: cannot write $(winpath "$FILES/album"): it is a folder, and --out must name a regular file or a new one" "$ERR"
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
  render --seed 3 --size 6x4 --steps 100 --out "$(winpath "$FILES/$NAME")"
  check "a $LENGTH-character name: exit code ($ERR)" 0 "$CODE"
  check "a $LENGTH-character name: the picture's size" $((54 + 6 * 4 * 4)) "$(stat -c %s "$FILES/$NAME")"
  check "a $LENGTH-character name: nothing else left" "$NAME " "$(listing "$FILES")"
  rm -f "$FILES/$NAME"
done

# A full disk, then the same disk read-only: the old picture stays.
SMALL="$WORK/small"
if mount_small "$SMALL" 64k; then
  printf '%s' "$OLD" >"$SMALL/pic.bmp"
  render --seed 1 --size 200x100 --steps 100 --out "$(winpath "$SMALL/pic.bmp")"
  check "a full disk: exit code" 2 "$CODE"
  case "$ERR" in
    "velmora-render: cannot write $(winpath "$SMALL/pic.bmp"): "?*" (error 112)") pass "a full disk: message ($ERR)" ;;
    *) fail "a full disk: message [$ERR]" ;;
  esac
  check "a full disk: the old picture" "$OLD" "$(cat "$SMALL/pic.bmp")"
  check "a full disk: nothing left" "pic.bmp " "$(listing "$SMALL")"
  mount -o remount,ro "$SMALL"
  render --seed 1 --size 20x10 --steps 100 --out "$(winpath "$SMALL/pic.bmp")"
  check "a read-only disk: exit code" 2 "$CODE"
  case "$ERR" in
    "velmora-render: cannot create a temporary file in the folder of $(winpath "$SMALL/pic.bmp"): "?*" (error "*")")
      pass "a read-only disk: message ($ERR)" ;;
    *) fail "a read-only disk: message [$ERR]" ;;
  esac
  check "a read-only disk: the old picture" "$OLD" "$(cat "$SMALL/pic.bmp")"
else
  echo "skip the full and read-only disk cases: $WHYNOT"
fi

# Ctrl+C (Wine turns SIGINT into it) once the temporary file is there, long
# before the last of 10^9 steps: the file goes, the old picture stays.
printf '%s' "$OLD" >"$FILES/pic.bmp"
wine "$RENDER" --seed 1 --size 64x48 --steps 1000000000 --out "$(winpath "$FILES/pic.bmp")" \
  </dev/null >"$WORK/out" 2>"$WORK/err" &
RUNNING=$!
DEADLINE=$((SECONDS + 60))
while [ "$SECONDS" -lt "$DEADLINE" ] && ! ls -A "$FILES" | grep -q '^\.velmora-render-'; do sleep 0.05; done
if ls -A "$FILES" | grep -q '^\.velmora-render-'; then
  kill -INT "$RUNNING"
  wait "$RUNNING"
  CODE=$?
  RUNNING=""
  check "Ctrl+C: exit code" 130 "$CODE"
  check "Ctrl+C: message" \
    "velmora-render: interrupted by Ctrl+C, $(winpath "$FILES/pic.bmp") left as it was" "$(tr -d '\r' <"$WORK/err" | grep -v ' of 1000000000 steps')"
  check "Ctrl+C: the old picture" "$OLD" "$(cat "$FILES/pic.bmp")"
  check "Ctrl+C: no temporary file left" "pic.bmp " "$(listing "$FILES")"
else
  fail "Ctrl+C: no temporary file appeared within 60 s"
fi

if [ "$FAILURES" -eq 0 ]; then
  echo "all checks passed"
  exit 0
fi
echo "$FAILURES check(s) failed"
exit 1
