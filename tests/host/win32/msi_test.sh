# The installer, velmora-VERSION-x64.msi: the package read with msitools,
# then installed, upgraded, refused and removed with Wine's msiexec in a
# fresh prefix of its own, without a display. wine's exit code is cut to 8
# bits (1603 shows as 67) and proves nothing alone: each step is judged by
# the files and the registry it leaves.
# Usage: msi_test.sh MSI VELMORA_SCR OLDER_SCR VELMORA_ICO VERSION VELMORA_SETUP_DLL VELMORA_SETTINGS_EXE
# An older build of the installer (the version before VERSION) is made here
# with tools/make-msi.sh around OLDER_SCR, another program than
# VELMORA_SCR, so that each step shows which one System32 holds.
. "$(dirname "$0")/msisteps.sh"
MSI=$1 SCR=$2 OLDSCR=$3 ICON=$4 VERSION=$5 SETUP=$6 SETTINGS=$7
MAKEMSI=$(dirname "$0")/../../../tools/make-msi.sh
UPGRADECODE="{C01A7851-EE85-4E81-A95F-8200794F1610}"
DOWNGRADEMESSAGE="A newer version of Velmora is already installed. To install this older one, first uninstall Velmora in Settings, Apps."

# The rows of an installer's table, without the three header lines.
table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }

# --- The package itself: wixl writes no validation table, so its parts are
# read back here.
expect_equal "summary: an x64 package in English" \
  "$(msiinfo suminfo "$MSI" | tr -d '\r' | sed -n 's/^Template: //p')" "x64;1033"
expect_equal "every component is 64-bit" \
  "$(table "$MSI" Component | awk -F'\t' 'int($4 / 256) % 2 != 1 { print $1 }')" ""
expect_equal "velmora.scr goes into the 64-bit System32 folder" \
  "$(table "$MSI" Component | awk -F'\t' '$1 == "Saver" { print $3 }')" "System64Folder"
for PROPERTY in "UpgradeCode $UPGRADECODE" "ProductVersion $VERSION" "ProductName Velmora" \
  "Manufacturer The Velmora developers" "ALLUSERS 1" "ARPPRODUCTICON velmora.ico"; do
  expect_equal "property ${PROPERTY%% *}" \
    "$(table "$MSI" Property | awk -F'\t' -v P="${PROPERTY%% *}" '$1 == P { print $2 }')" "${PROPERTY#* }"
done
expect_equal "a downgrade stops at a launch condition with its message" \
  "$(table "$MSI" LaunchCondition)" "$(printf 'NOT WIX_DOWNGRADE_DETECTED\t%s' "$DOWNGRADEMESSAGE")"
expect_equal "upgrades: older and equal versions replaced, newer ones detected" \
  "$(table "$MSI" Upgrade | awk -F'\t' '{ print $1, $2, $3, $5, $7 }' | sort | tr '\n' ' ')" \
  "$UPGRADECODE  $VERSION 513 WIX_UPGRADE_DETECTED $UPGRADECODE $VERSION  2 WIX_DOWNGRADE_DETECTED "
expect_equal "the feature levels: the saver always, the user's saver off by default" \
  "$(table "$MSI" Feature | awk -F'\t' '{ print $1 "=" $6 }' | sort | tr '\n' ' ')" "Saver=1 UserSaver=2 "
# The pace properties are checked before InstallValidate, the first
# action that can change anything (an upgrade removes the older version
# right after it).
expect_equal "the pace properties checked before anything changes" \
  "$(table "$MSI" InstallExecuteSequence | sort -t "$(printf '\t')" -k3,3n |
    awk -F'\t' '{ print $1 }' | grep -m 1 -x -e CheckPaceProperties -e InstallValidate)" CheckPaceProperties

# The version before VERSION: one less in the last part that is not 0.
IFS=. read -r MAJOR MINOR PATCH <<<"$VERSION"
if [ "$PATCH" -gt 0 ]; then OLDVERSION=$MAJOR.$MINOR.$((PATCH - 1));
elif [ "$MINOR" -gt 0 ]; then OLDVERSION=$MAJOR.$((MINOR - 1)).0;
else OLDVERSION=$((MAJOR - 1)).0.0; fi
OLDMSI=$TESTWORK/velmora-$OLDVERSION-x64.msi
if ! bash "$MAKEMSI" "$OLDVERSION" "$OLDSCR" "$ICON" "$OLDMSI" "$SETUP" "$SETTINGS"; then
  fail "make-msi.sh could not build the older installer $OLDVERSION"
  finish
fi

# --- Under Wine, without a display.
unset DISPLAY
START=$(now_ms)
make_wine_prefix "$TESTWORK/prefix"
SYSTEM32=$WINEPREFIX/drive_c/windows/system32
echo "     prefix booted in $(( ($(now_ms) - START) / 1000 )) s"

# The installed state: System32's velmora.scr is the file $2, one entry is
# listed with version $3; $1 names the step.
expect_installed() {
  local STEP=$1 FILE=$2 WANTVERSION=$3 CODES
  if cmp -s "$SYSTEM32/velmora.scr" "$FILE"; then
    pass "$STEP: System32\\velmora.scr is $(basename "$FILE")"
  else
    fail "$STEP: System32\\velmora.scr is not $(basename "$FILE") ($(ls -l "$SYSTEM32/velmora.scr" 2>&1))"
  fi
  CODES=$(listed)
  if [ "$(printf '%s\n' "$CODES" | grep -c .)" -eq 1 ]; then
    pass "$STEP: one entry among installed programs, $CODES"
  else
    fail "$STEP: the entries among installed programs are [$CODES], want one"
  fi
  CODE1=$(printf '%s\n' "$CODES" | head -n 1)
  expect_equal "$STEP: the entry's version" "$(reg_value "$UNINSTALLKEY\\$CODE1" DisplayVersion)" "REG_SZ $WANTVERSION"
}

# 1. The older build, default features: the file alone.
expect_equal "install $OLDVERSION silently: exit code" "$(msiexec /i "$(windows_path "$OLDMSI")" /qn)" 0
expect_installed "install $OLDVERSION" "$OLDSCR" "$OLDVERSION"
OLDCODE=$CODE1
expect_equal "install $OLDVERSION: no screen saver set for the user without ADDLOCAL" \
  "$(reg_value "$DESKTOP" SCRNSAVE.EXE)" ""
if reg_key_exists "$PACEKEY"; then fail "install $OLDVERSION: $PACEKEY exists"; else pass "install $OLDVERSION: no $PACEKEY"; fi

# 2. The major upgrade, with the optional feature and a pace.
expect_equal "upgrade to $VERSION with ADDLOCAL=ALL SPEED=600: exit code" \
  "$(msiexec /i "$(windows_path "$(readlink -f "$MSI")")" /qn ADDLOCAL=ALL SPEED=600)" 0
expect_installed "upgrade to $VERSION" "$SCR" "$VERSION"
NEWCODE=$CODE1
if [ -n "$NEWCODE" ] && [ "$NEWCODE" != "$OLDCODE" ]; then pass "upgrade: the old entry $OLDCODE is gone"; else fail "upgrade: the entry is still $OLDCODE"; fi
expect_equal "the entry's publisher" "$(reg_value "$UNINSTALLKEY\\$NEWCODE" Publisher)" "REG_SZ The Velmora developers"
expect_equal "the entry's name" "$(reg_value "$UNINSTALLKEY\\$NEWCODE" DisplayName)" "REG_SZ Velmora"
# The entry's size: the installed files', in KiB rounded up.
KIB=$(( ($(stat -c %s "$SCR") + $(stat -c %s "$SETTINGS") + 1023) / 1024 ))
expect_equal "the entry's size" "$(reg_value "$UNINSTALLKEY\\$NEWCODE" EstimatedSize)" "REG_DWORD $(printf '0x%x' "$KIB")"
PROGRAMFOLDER="$WINEPREFIX/drive_c/Program Files/Velmora"
if cmp -s "$PROGRAMFOLDER/velmora-settings.exe" "$SETTINGS"; then
  pass "Program Files\\Velmora\\velmora-settings.exe is the settings program"
else
  fail "Program Files\\Velmora\\velmora-settings.exe: $(ls -l "$PROGRAMFOLDER" 2>&1)"
fi
# Wine keeps the Start menu of every user and of all users under drive_c.
shortcuts() { find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Velmora Settings.lnk' | grep -c .; }
expect_equal "one Start menu shortcut \"Velmora Settings\"" "$(shortcuts)" 1
# The entry's icon: the product's icon, kept in the Installer folder.
PRODUCTICON=$(wine reg query 'HKCR\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *ProductIcon *REG_SZ *//p' | grep -F "$NEWCODE" | head -n 1)
ICONFILE=$WINEPREFIX/drive_c/windows/Installer/$NEWCODE/velmora.ico
if [ -n "$PRODUCTICON" ] && cmp -s "$ICONFILE" "$ICON"; then
  pass "the entry's icon $PRODUCTICON is velmora.ico"
else
  fail "the entry's icon: ProductIcon [$PRODUCTICON], $(ls -l "$ICONFILE" 2>&1)"
fi
for VALUE in 'SCRNSAVE.EXE|REG_SZ C:\windows\system32\velmora.scr' 'ScreenSaveActive|REG_SZ 1' 'ScreenSaveTimeOut|REG_SZ 600'; do
  expect_equal "ADDLOCAL=ALL: $DESKTOP ${VALUE%%|*}" "$(reg_value "$DESKTOP" "${VALUE%%|*}")" "${VALUE#*|}"
done
expect_equal "SPEED=600: $PACEKEY Speed" "$(reg_value "$PACEKEY" Speed)" "REG_DWORD 0x258"

# 2b. Another build of the same version replaces this one too. The same
# inputs make the same package, so the rebuild is of another .scr: the
# same program with bytes after its end.
SAMEMSI=$TESTWORK/velmora-$VERSION-rebuilt-x64.msi
REBUILTSCR=$TESTWORK/velmora-rebuilt.scr
{ cat "$SCR"; printf 'rebuilt'; } >"$REBUILTSCR"
if bash "$MAKEMSI" "$VERSION" "$REBUILTSCR" "$ICON" "$SAMEMSI" "$SETUP" "$SETTINGS"; then
  expect_equal "a rebuild of $VERSION: exit code" "$(msiexec /i "$(windows_path "$SAMEMSI")" /qn ADDLOCAL=ALL SPEED=600)" 0
  expect_installed "a rebuild of $VERSION" "$REBUILTSCR" "$VERSION"
  if [ -n "$CODE1" ] && [ "$CODE1" != "$NEWCODE" ]; then pass "a rebuild of $VERSION replaced $NEWCODE"; else fail "a rebuild of $VERSION: the entry is still $NEWCODE"; fi
  NEWCODE=$CODE1
  SCR=$REBUILTSCR
else
  fail "make-msi.sh could not build $VERSION again"
fi

# 3. The older build again: refused, nothing changed.
LOG=$TESTWORK/downgrade.log
expect_equal "downgrade to $OLDVERSION: exit code 1603, cut to 8 bits" \
  "$(msiexec /i "$(windows_path "$OLDMSI")" /qn /l*v "$(windows_path "$LOG")")" 67
if grep -aq "WIX_DOWNGRADE_DETECTED = $NEWCODE" "$LOG"; then
  pass "downgrade: the newer $VERSION was found, which the launch condition refuses"
else
  fail "downgrade: the log does not show the newer version found"
fi
expect_installed "downgrade refused" "$SCR" "$VERSION"
expect_equal "downgrade refused: the user's saver stays" "$(reg_value "$DESKTOP" SCRNSAVE.EXE)" 'REG_SZ C:\windows\system32\velmora.scr'

# 4. Removal leaves nothing.
expect_equal "uninstall silently: exit code" "$(msiexec /x "$NEWCODE" /qn)" 0
if [ -e "$SYSTEM32/velmora.scr" ]; then fail "uninstall: System32\\velmora.scr is still there"; else pass "uninstall: no System32\\velmora.scr"; fi
expect_equal "uninstall: no entry among installed programs" "$(listed)" ""
if reg_key_exists "$UNINSTALLKEY\\$NEWCODE"; then fail "uninstall: $UNINSTALLKEY\\$NEWCODE is still there"; else pass "uninstall: no uninstall key"; fi
if [ -e "$PROGRAMFOLDER" ]; then fail "uninstall: Program Files\\Velmora is still there"; else pass "uninstall: no Program Files\\Velmora"; fi
expect_equal "uninstall: no Start menu shortcut" "$(shortcuts)" 0
for NAME in SCRNSAVE.EXE ScreenSaveActive ScreenSaveTimeOut; do
  expect_equal "uninstall: no $DESKTOP $NAME" "$(reg_value "$DESKTOP" "$NAME")" ""
done
if reg_key_exists "$PACEKEY"; then fail "uninstall: $PACEKEY is still there"; else pass "uninstall: no $PACEKEY"; fi
echo "     the installer steps took $(( ($(now_ms) - START) / 1000 )) s with the prefix"
finish
