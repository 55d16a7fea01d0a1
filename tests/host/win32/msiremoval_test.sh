# What a removal of Velmora gives back: one row of the table per case, each
# in a fresh prefix. A row sets the values the user had before the install,
# installs with its arguments, does what the user then does, removes
# Velmora, and reads the values back.
# Usage: msiremoval_test.sh MSI
. "$(dirname "$0")/msisteps.sh"
MSI=$(readlink -f "$1")

OTHER='D:SCRNSAVE.EXE=REG_SZ C:\windows\system32\other.scr;D:ScreenSaveTimeOut=REG_SZ 900;D:ScreenSaveActive=REG_SZ 0'
NODESKTOP='D:SCRNSAVE.EXE=;D:ScreenSaveActive=;D:ScreenSaveTimeOut='
VELMORA="D:SCRNSAVE.EXE=REG_SZ $SAVERPATH;D:ScreenSaveActive=REG_SZ 1"

# case | before the install | msiexec's properties | then the user (or
# "again PROPERTIES": the same installer run once more) | after removal
ROWS=(
  "no values|$NODESKTOP|ADDLOCAL=ALL||$NODESKTOP"
  "another saver|$OTHER|ADDLOCAL=ALL||$OTHER"
  "the user chooses other2.scr afterwards|$OTHER|ADDLOCAL=ALL|D:SCRNSAVE.EXE=REG_SZ C:\windows\system32\other2.scr;D:ScreenSaveTimeOut=REG_SZ 300|D:SCRNSAVE.EXE=REG_SZ C:\windows\system32\other2.scr;D:ScreenSaveTimeOut=REG_SZ 300;D:ScreenSaveActive=REG_SZ 1"
  "default features|$OTHER|||$OTHER"
  "default features, the user chooses Velmora|$OTHER||$VELMORA|$VELMORA;D:ScreenSaveTimeOut=REG_SZ 900"
  "Speed and Linger by hand, no SPEED|P:Speed=REG_DWORD 300;P:Linger=REG_DWORD 5|ADDLOCAL=ALL||P:Speed=REG_DWORD 0x12c;P:Linger=REG_DWORD 0x5;P:Delay="
  "SPEED=600 without a pace before|P:Speed=|ADDLOCAL=ALL SPEED=600||P:Speed=;P:Delay=;P:Linger="
  "Speed by hand, SPEED=600 DELAY=5000|P:Speed=REG_DWORD 300|ADDLOCAL=ALL SPEED=600 DELAY=5000||P:Speed=REG_DWORD 0x12c;P:Delay="
  "SPEED=600 LINGER=5, then the user's own Speed|P:Speed=|ADDLOCAL=ALL SPEED=600 LINGER=5|P:Speed=REG_DWORD 100|P:Speed=REG_DWORD 0x64;P:Linger="
  "installed again over itself|$OTHER;P:Speed=REG_DWORD 300|ADDLOCAL=ALL SPEED=600|again ADDLOCAL=ALL SPEED=50|$OTHER;P:Speed=REG_DWORD 0x12c"
)

# expect_written STEP PROPERTIES: what an install with PROPERTIES wrote.
expect_written() {
  local STEP=$1 PROPERTIES=$2 PROPERTY
  if [[ " $PROPERTIES " == *" ADDLOCAL=ALL "* ]]; then
    expect_values "$STEP" "D:SCRNSAVE.EXE=REG_SZ $SAVERPATH;D:ScreenSaveActive=REG_SZ 1;D:ScreenSaveTimeOut=REG_SZ 600"
  fi
  for PROPERTY in $PROPERTIES; do
    case "$PROPERTY" in
      SPEED=* | DELAY=* | LINGER=*)
        PROPERTY=${PROPERTY,,} PROPERTY=${PROPERTY^}
        expect_values "$STEP" "P:${PROPERTY%%=*}=REG_DWORD $(printf '0x%x' "${PROPERTY#*=}")" ;;
    esac
  done
}

removal_row() {
  local NAME BEFORE PROPERTIES THEN AFTER CODES
  IFS='|' read -r NAME BEFORE PROPERTIES THEN AFTER <<<"$1"
  set_values "$BEFORE"
  # shellcheck disable=SC2086
  expect_equal "$NAME: install $PROPERTIES: exit code" "$(msiexec /i "$(windows_path "$MSI")" /qn $PROPERTIES)" 0
  expect_written "$NAME: installed" "$PROPERTIES"
  if [[ "$THEN" == "again "* ]]; then
    # shellcheck disable=SC2086
    expect_equal "$NAME: again ${THEN#again }: exit code" "$(msiexec /i "$(windows_path "$MSI")" /qn ${THEN#again })" 0
    expect_written "$NAME: installed again" "${THEN#again }"
  else
    set_values "$THEN"
  fi
  CODES=$(listed)
  expect_equal "$NAME: remove: exit code" "$(msiexec /x "$CODES" /qn)" 0
  expect_values "$NAME: removed" "$AFTER"
  expect_equal "$NAME: removed: no entry among installed programs" "$(listed)" ""
  if reg_key_exists "$PACEKEY\\Setup"; then fail "$NAME: removed: $PACEKEY\\Setup is left"; else pass "$NAME: removed: no record left"; fi
  # Software\Velmora goes when nothing of the user's is left in it.
  if [[ "$AFTER" != *"P:"*"=REG_"* ]]; then
    if reg_key_exists "$PACEKEY"; then fail "$NAME: removed: $PACEKEY is left"; else pass "$NAME: removed: no $PACEKEY"; fi
  fi
}

run_table removal removal_row "${ROWS[@]}"
