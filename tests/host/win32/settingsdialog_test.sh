# velmora-settings.exe, driven by its controls from settingsprobe: one row
# per case, each in a fresh prefix, on a private X screen. A row sets the
# user's values, runs the probe with its steps, and checks what the dialog
# opened with, what the probe saw and what the registry holds afterwards.
# The program runs beside velmora.scr, as in the downloads, so Preview
# starts that saver. Then, alone on the screen, the saver runs after OK as
# the dialog showed it: paced with a whole cycle a frame and a minute's
# rest, its picture velmora-render's and still there seconds later; or as
# fast as it can, its rest over within seconds.
# Usage: settingsdialog_test.sh VELMORA_SETTINGS_EXE SETTINGSPROBE VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/msisteps.sh"
SETTINGS=$1 SETTINGSPROBE=$2 SCR=$3 PROBE=$4 RENDER=$5 SECONDSPROBE=$6

NOPACE='P:Speed=;P:Delay=;P:Linger='
GOOD='P:Speed=REG_DWORD 300;P:Delay=REG_DWORD 5000;P:Linger=REG_DWORD 9'
GOODREAD='P:Speed=REG_DWORD 0x12c;P:Delay=REG_DWORD 0x1388;P:Linger=REG_DWORD 0x9'
# Delay as text, Linger past its largest: the saver takes their defaults.
BAD='P:Speed=REG_DWORD 300;P:Delay=REG_SZ 5000;P:Linger=REG_DWORD 61'
BADREAD='P:Speed=REG_DWORD 0x12c;P:Delay=REG_SZ 5000;P:Linger=REG_DWORD 0x3d'
DEFAULTS='P:Speed=REG_DWORD 0x12c;P:Delay=REG_DWORD 0x4e20;P:Linger=REG_DWORD 0x2'
# The bytes of 600 as a DWORD, in a value of another type: unpaced.
BINARY='P:Speed=REG_BINARY 58020000;P:Linger=REG_DWORD 5'
REFUSAL='refused The steps per frame must be a whole number from 0 to 1000001.'

# case | the user's values | the probe's steps | what it prints | the values afterwards
ROWS=(
  "none, Cancel|$NOPACE|cancel|open fast 600 20000 2 disabled;exit 0|$NOPACE"
  "none, OK|$NOPACE|ok|open fast 600 20000 2 disabled;exit 0|$NOPACE"
  "good values, OK|$GOOD|ok|open paced 300 5000 9 enabled;exit 0|$GOODREAD"
  "bad Delay and Linger, Cancel|$BAD|cancel|open paced 300 20000 2 enabled;exit 0|$BADREAD"
  "bad Delay and Linger, OK writes what is shown|$BAD|ok|open paced 300 20000 2 enabled;exit 0|$DEFAULTS"
  "Speed of another type, OK|$BINARY|ok|open fast 600 20000 2 disabled;exit 0|$NOPACE"
  "Speed past its largest, paced at 50|P:Speed=REG_DWORD 1000002;P:Linger=REG_DWORD 5|paced speed=50 ok|open fast 600 20000 2 disabled;exit 0|P:Speed=REG_DWORD 0x32;P:Delay=REG_DWORD 0x4e20;P:Linger=REG_DWORD 0x2"
  "changes, then Escape|$GOOD|fast speed=7 escape|open paced 300 5000 9 enabled;exit 0|$GOODREAD"
  "changes, then Cancel|$NOPACE|paced speed=100 delay=1000 linger=0 cancel|open fast 600 20000 2 disabled;exit 0|$NOPACE"
  "As fast as it can, OK|$GOOD|fast ok|open paced 300 5000 9 enabled;exit 0|$NOPACE"
  "a bad field refused, then mended|$NOPACE|paced speed=abc ok speed=1000002 ok speed=7 delay=0 linger=60 ok|open fast 600 20000 2 disabled;$REFUSAL;$REFUSAL;exit 0|P:Speed=REG_DWORD 0x7;P:Delay=REG_DWORD 0x0;P:Linger=REG_DWORD 0x3c"
  "Preview with the values shown, then Cancel|$GOOD|speed=50 delay=1000 linger=0 preview cancel|open paced 300 5000 9 enabled;preview 50 1000 0;exit 0|$GOODREAD"
  "Preview as fast as it can|$BINARY|preview cancel|open fast 600 20000 2 disabled;preview - - -;exit 0|P:Speed=REG_BINARY 58020000;P:Linger=REG_DWORD 0x5"
)

# The probe's lines, joined by ";", for the steps $@.
drive_dialog() {
  wine "$TESTWORK/program/settingsprobe.exe" "$(windows_path "$TESTWORK/program/velmora-settings.exe")" "$@" 2>/dev/null |
    tr -d '\r' | paste -sd ';'
}

settings_row() {
  local NAME BEFORE STEPS WANT AFTER
  IFS='|' read -r NAME BEFORE STEPS WANT AFTER <<<"$1"
  set_values "$BEFORE"
  # shellcheck disable=SC2086
  expect_equal "$NAME: the dialog" "$(drive_dialog $STEPS)" "$WANT"
  expect_values "$NAME: afterwards" "$AFTER"
}

# Starts velmora.scr full screen, after a look at its clock (its seed).
start_saver() {
  xdo mousemove --sync 512 384
  read_saver_clock || fail "$1: the saver's clock: secondsprobe printed none in 30 s"
  start_saver_run "$PROBE" 600 "$SCR" /s
}

# The saver after OK, paced, then as fast as it can.
saver_after_ok() {
  local NAME="paced by the dialog"
  drive_dialog paced speed=1000001 delay=20000 linger=60 ok >/dev/null
  expect_values "$NAME" "P:Speed=REG_DWORD 0xf4241;P:Linger=REG_DWORD 0x3c"
  start_saver "$NAME"
  if wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then rest_lingers "$NAME"; else fail "$NAME: the screen at rest: $RESTERROR"; fi
  close_saver "$NAME"

  NAME="as fast as it can, by the dialog"
  drive_dialog fast ok >/dev/null
  expect_values "$NAME" "$NOPACE"
  start_saver "$NAME"
  if wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then rest_ends "$NAME"; else fail "$NAME: the screen at rest: $RESTERROR"; fi
  close_saver "$NAME"
}

START=$(now_ms)
mkdir -p "$TESTWORK/program"
cp "$SETTINGS" "$TESTWORK/program/velmora-settings.exe"
cp "$SCR" "$TESTWORK/program/velmora.scr"
cp "$SETTINGSPROBE" "$TESTWORK/program/settingsprobe.exe"
boot_base_prefix
start_xvfb 1024x768x24 || { fail "no private X screen"; finish; }
run_rows settings_row "${ROWS[@]}"
WORK=$TESTWORK/saver
mkdir -p "$WORK"
SIZE=$(root_size)
STARTEDPREFIXES+=("$TESTWORK/saverprefix")
cp -a "$TESTWORK/base" "$TESTWORK/saverprefix"
export WINEPREFIX=$TESTWORK/saverprefix
saver_after_ok
echo "     the settings table took $(( ($(now_ms) - START) / 1000 )) s"
finish
