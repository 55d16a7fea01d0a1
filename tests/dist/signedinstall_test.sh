# The signed installer among the downloads, under Wine: it installs the
# signed velmora.scr, byte for byte, whose signature still verifies there
# against the certificate CERT, and which still runs: full screen, its
# picture at rest is velmora-render's canvas (picture_test.sh).
# Runs in tools/in-wine-env.sh (an X screen and a booted prefix).
# Usage: signedinstall_test.sh DIST CERT WINDOWS_BUILD
WIN32TESTS=$(cd "$(dirname "$0")/../host/win32" && pwd)
. "$WIN32TESTS/winetest.sh"
USAGE="usage: signedinstall_test.sh DIST CERT WINDOWS_BUILD"
DIST=$(cd "${1:?$USAGE}" && pwd) CERT=$(readlink -f "${2:?$USAGE}") WINBUILD=$(cd "${3:?$USAGE}" && pwd)
need_environment
MSI=$(ls "$DIST"/velmora-*-x64.msi)
SYSTEM32=$WINEPREFIX/drive_c/windows/system32

for FILE in "$DIST/velmora.scr" "$MSI"; do
  osslsigncode verify -CAfile "$CERT" -in "$FILE" >/dev/null 2>&1 || fail "$(basename "$FILE") is not signed by the test's certificate"
done
CODE=0
wine msiexec /i "$(windows_path "$MSI")" /qn >/dev/null 2>&1 || CODE=$?
if [ "$CODE" -eq 0 ] && cmp -s "$SYSTEM32/velmora.scr" "$DIST/velmora.scr"; then
  pass "the signed installer installs the signed velmora.scr into System32"
else
  fail "msiexec: exit code $CODE, System32\\velmora.scr: $(ls -l "$SYSTEM32/velmora.scr" 2>&1)"
  finish
fi
if osslsigncode verify -CAfile "$CERT" -in "$SYSTEM32/velmora.scr" >/dev/null 2>&1; then
  pass "the installed velmora.scr's signature verifies"
else
  fail "the installed velmora.scr's signature does not verify"
fi
[ "$FAILURES" -eq 0 ] || finish

# picture_test.sh works in its own folder below the current one.
cd "$TESTWORK"
bash "$WIN32TESTS/picture_test.sh" "$SYSTEM32/velmora.scr" \
  "$WINBUILD/render/velmora-render.exe" "$WINBUILD/tests/host/win32/velmora_secondsprobe.exe" \
  "$WINBUILD/tests/host/win32/saverprobe.exe" || FAILURES=$((FAILURES + 1))
finish
