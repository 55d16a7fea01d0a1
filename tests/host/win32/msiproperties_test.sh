# The pace properties of the installer, SPEED, DELAY and LINGER: decimal
# digits within the saver's ranges are written as they are; anything else
# ends the install with error 1603 (67 once wine has cut it to 8 bits) and
# a line in the log that names the property, and nothing is installed. One
# row of the table per case, each in a fresh prefix.
# Usage: msiproperties_test.sh MSI
. "$(dirname "$0")/msisteps.sh"
MSI=$(readlink -f "$1")

# msiexec's properties (words as bash reads them: 'SPEED=1 2' reaches
# msiexec as "SPEED=1 2", as a user's SPEED="1 2" does) | the property
# refused, as the log names it, or the values written
ROWS=(
  "ADDLOCAL=ALL SPEED=abc|SPEED=\"abc\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=99999999999|SPEED=\"99999999999\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL 'SPEED=1 2'|SPEED=\"1 2\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=-1|SPEED=\"-1\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=+5|SPEED=\"+5\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=1000002|SPEED=\"1000002\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=4294967896|SPEED=\"4294967896\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=600 DELAY=10000001|DELAY=\"10000001\" is not a whole number from 0 to 10000000"
  "ADDLOCAL=ALL SPEED=600 DELAY=5000 LINGER=61|LINGER=\"61\" is not a whole number from 0 to 60"
  "SPEED=abc|SPEED=\"abc\" is not a whole number from 0 to 1000001"
  "ADDLOCAL=ALL SPEED=0 DELAY=0 LINGER=0|P:Speed=REG_DWORD 0x0;P:Delay=REG_DWORD 0x0;P:Linger=REG_DWORD 0x0"
  "ADDLOCAL=ALL SPEED=1000001 DELAY=10000000 LINGER=60|P:Speed=REG_DWORD 0xf4241;P:Delay=REG_DWORD 0x989680;P:Linger=REG_DWORD 0x3c"
  "ADDLOCAL=ALL SPEED=007 LINGER=|P:Speed=REG_DWORD 0x7;P:Delay=;P:Linger="
)

property_row() {
  local PROPERTIES WANT LOG=$TESTWORK/$(basename "$WINEPREFIX").log CODE
  IFS='|' read -r PROPERTIES WANT <<<"$1"
  eval "local ARGUMENTS=($PROPERTIES)"
  CODE=$(msiexec /i "$(windows_path "$MSI")" /qn /l*v "$(windows_path "$LOG")" "${ARGUMENTS[@]}")
  if [[ "$WANT" == P:* ]]; then
    expect_equal "$PROPERTIES: exit code" "$CODE" 0
    expect_values "$PROPERTIES" "$WANT"
    return
  fi
  expect_equal "$PROPERTIES: refused with 1603, cut to 8 bits" "$CODE" 67
  if tr -d '\r' <"$LOG" | grep -aqF "Velmora: $WANT"; then pass "$PROPERTIES: the log says $WANT"; else fail "$PROPERTIES: the log does not say $WANT"; fi
  if [ -e "$WINEPREFIX/drive_c/windows/system32/velmora.scr" ]; then fail "$PROPERTIES: velmora.scr installed"; else pass "$PROPERTIES: no velmora.scr"; fi
  expect_equal "$PROPERTIES: no entry among installed programs" "$(listed)" ""
  expect_values "$PROPERTIES" "D:SCRNSAVE.EXE="
  if reg_key_exists "$PACEKEY"; then fail "$PROPERTIES: $PACEKEY written"; else pass "$PROPERTIES: no $PACEKEY"; fi
}

run_table property property_row "${ROWS[@]}"
