# The resources compiled into velmora.scr, read back from the executable:
# the about box template, the manifest, the name, the version (the
# project's VERSION, MAJOR.MINOR.PATCH) and the group icon (VELMORA_ICO,
# read back with icoutils' wrestool); the variant without the about box;
# the main thread's stack size; and, in the optimised build (STRIPPED -1),
# no symbols and no time stamp.
# Usage: resources_test.sh WINDRES OBJDUMP VELMORA_SCR NOSETTINGS_SCR VERSION VELMORA_ICO STRIPPED
. "$(dirname "$0")/winetest.sh"
WINDRES=$1 OBJDUMP=$2 SCR=$3 NOSETTINGS=$4 VERSION=$5 ICON=$6 STRIPPED=$7

RESOURCES=$("$WINDRES" -i "$SCR" -O rc) || { echo "FAIL windres cannot read $SCR"; exit 1; }

# One resource as windres prints it: from its header comment to its END.
resource() { printf '%s\n' "$RESOURCES" | awk -v NAME="$1" '
  /^\/\* Type:/ { KEEP = 0 }
  index($0, NAME) == 1 { KEEP = 1 }
  KEEP { print }
  KEEP && /^END$/ { exit }'; }

# Printed with the language in force before it.
language_of() { printf '%s\n' "$RESOURCES" | awk -v NAME="$1" '
  /^LANGUAGE/ { L = $0 } index($0, NAME) == 1 { print L; exit }'; }

expect_text() {
  if [ "$2" = "$3" ]; then pass "$1"; else
    fail "$1"
    diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed 's/^/     /'
  fi
}

expect_text "about box template" "$(resource '"QZ_SCRNSAVER_ABOUT" DIALOGEX')" '"QZ_SCRNSAVER_ABOUT" DIALOGEX 6, 18, 160, 62
STYLE 0x90c800d0
CAPTION "Velmora"
FONT 10, "Arial", 0, 0, 0
BEGIN
  CONTROL "Velmora", -1, "STATIC", 0x50020001, 0, 5, 160, 8
  CONTROL "Version 1.0", -1, "STATIC", 0x50020001, 0, 15, 160, 8
  CONTROL "https://velmora.app", -1, "STATIC", 0x50020001, 0, 25, 160, 8
  CONTROL "OK", 1, "BUTTON", 0x50010001, 55, 40, 50, 14
END'
expect_text "about box in English (United States)" "$(language_of '"QZ_SCRNSAVER_ABOUT"')" "LANGUAGE 9, 1"

expect_text "manifest: DPI awareness and nothing else" "$(resource '1 24')" '1 24 /* RT_MANIFEST */
BEGIN
  "<?xml version=""1.0"" encoding=""UTF-8"" standalone=""yes""?>\n"
  "<assembly xmlns=""urn:schemas-microsoft-com:asm.v1"" manifestVersion=""1.0"">\n"
  "  <application xmlns=""urn:schemas-microsoft-com:asm.v3"">\n"
  "    <windowsSettings>\n"
  "      <dpiAware xmlns=""http://schemas.microsoft.com/SMI/2005/WindowsSettings"">true</dpiAware>\n"
  "    </windowsSettings>\n"
  "  </application>\n"
  "</assembly>\n"
END'
expect_text "manifest in English (United States)" "$(language_of '1 24')" "LANGUAGE 9, 1"
expect_text "one manifest" "$(printf '%s\n' "$RESOURCES" | grep -c 'RT_MANIFEST')" "1"

expect_text "string 1 is the name" "$(resource 'STRINGTABLE')" 'STRINGTABLE
BEGIN
  1, "Velmora"
END'

# The version in three parts, as numbers (the fourth is 0) and as text.
if [[ "$VERSION" =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]]; then
  NUMBERS="${BASH_REMATCH[1]}, ${BASH_REMATCH[2]}, ${BASH_REMATCH[3]}, 0"
else
  fail "the project's version \"$VERSION\" is not MAJOR.MINOR.PATCH"
  NUMBERS="?"
fi
VERSIONINFO=$(resource '1 VERSIONINFO')
for LINE in " FILEVERSION $NUMBERS" " PRODUCTVERSION $NUMBERS" \
            '      VALUE "ProductName", "Velmora"' "      VALUE \"ProductVersion\", \"$VERSION\"" \
            "      VALUE \"FileVersion\", \"$VERSION\""; do
  if printf '%s\n' "$VERSIONINFO" | grep -qxF "$LINE"; then pass "version information:$LINE"; else fail "version information:$LINE"; fi
done

# The group icon: one, with the images of the project's icon, 16 to 256
# pixels, each the same picture as in velmora.ico.
images() { icotool -l "$1" | sed 's/--index=[0-9]* //'; }
for TOOL in wrestool icotool; do
  command -v "$TOOL" >/dev/null || fail "$TOOL is missing: bash tools/install-deps.sh windows installs icoutils"
done
for EXECUTABLE in "$SCR" "$NOSETTINGS"; do
  NAME=$(basename "$EXECUTABLE")
  expect_text "$NAME: one group icon" "$(wrestool -l -t 14 "$EXECUTABLE" | grep -c group_icon)" "1"
  BACK=$TESTWORK/icon.ico
  wrestool -x -t 14 -n 1 -o "$BACK" "$EXECUTABLE" || fail "$NAME: wrestool cannot extract the group icon"
  expect_text "$NAME: the icon's sizes" "$(icotool -l "$BACK" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')" \
    "16 24 32 48 64 256 "
  # The images as PNG files, named alike for both.
  rm -rf "$TESTWORK/back" "$TESTWORK/made"
  mkdir "$TESTWORK/back" "$TESTWORK/made"
  cp "$ICON" "$TESTWORK/made/icon.ico"
  icotool -x -o "$TESTWORK/back" "$BACK" && icotool -x -o "$TESTWORK/made" "$TESTWORK/made/icon.ico"
  rm -f "$TESTWORK/made/icon.ico"
  if [ "$(images "$BACK")" = "$(images "$ICON")" ] && diff -r "$TESTWORK/back" "$TESTWORK/made" >/dev/null; then
    pass "$NAME: the icon's images are velmora.ico's"
  else
    fail "$NAME: the icon's images differ from velmora.ico's"
  fi
done

OTHER=$("$WINDRES" -i "$NOSETTINGS" -O rc) || { echo "FAIL windres cannot read $NOSETTINGS"; exit 1; }
if printf '%s\n' "$OTHER" | grep -q 'QZ_SCRNSAVER_ABOUT'; then
  fail "velmora-nosettings.scr still holds the about box"
else
  pass "velmora-nosettings.scr holds no about box"
fi
WITHOUTDIALOG=$(printf '%s\n' "$RESOURCES" | awk '/^\/\* Type: dialog/ { SKIP = 1 } /^\/\* Type:/ && !/dialog/ { SKIP = 0 } !SKIP')
expect_text "velmora-nosettings.scr holds every other resource" \
  "$(printf '%s\n' "$OTHER" | grep -v -e '^$' -e '^LANGUAGE')" \
  "$(printf '%s\n' "$WITHOUTDIALOG" | grep -v -e '^$' -e '^LANGUAGE')"
expect_text "velmora-nosettings.scr: all in English (United States)" \
  "$(printf '%s\n' "$OTHER" | grep '^LANGUAGE' | sort -u)" "LANGUAGE 9, 1"

# The main thread reserves 1 MiB of stack, as every thread that the saver
# starts does.
for EXECUTABLE in "$SCR" "$NOSETTINGS"; do
  expect_text "$(basename "$EXECUTABLE"): main thread stack reserve 1 MiB" \
    "$("$OBJDUMP" -p "$EXECUTABLE" | awk '$1 == "SizeOfStackReserve" { print $2 }')" "0000000000100000"
done

# The optimised build ships as it is built: no symbol table, no debugging
# sections, no time stamp.
if [ "$STRIPPED" = -1 ]; then
  for EXECUTABLE in "$SCR" "$NOSETTINGS"; do
    NAME=$(basename "$EXECUTABLE")
    expect_text "$NAME: stripped of its symbols" "$("$OBJDUMP" -t "$EXECUTABLE" | grep -c '^no symbols$')" "1"
    expect_text "$NAME: no debugging sections" "$("$OBJDUMP" -h "$EXECUTABLE" | grep -c '\.debug')" "0"
    expect_text "$NAME: no link time in its header (the same sources, the same file)" \
      "$("$OBJDUMP" -p "$EXECUTABLE" | awk -F'\t+' '$1 == "Time/Date" { print $2 }')" "Thu Jan  1 00:00:00 1970"
  done
fi

finish
