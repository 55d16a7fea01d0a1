# Every download, made by tools/dist.sh --from-builds from the build folders
# that the test command has built, is the same file byte for byte when made
# again with another time zone, umask, locale, folder and clock; the
# signatures verify and a flipped byte breaks them; the password reaches no
# child's command line or environment.
#
# Two runs, both signed with one key and certificate made here:
#   A  from a PKCS#12 file, under strace, which records every program
#      started with its arguments and environment; kept in OUT, with the
#      certificate's public half in CERT, for COMMAND and later tests;
#   B  then, while COMMAND runs on A's downloads, from a PKCS#11 token
#      (SoftHSM's) holding the same key, under umask 077,
#      TZ=Pacific/Chatham, LC_ALL=de_DE.UTF-8, into a deeper folder, its
#      clock 40 days ahead (faketime; the times of files left as they are,
#      NO_FAKE_STAT, as a later clock would leave them).
# The test fails when COMMAND does.
# Usage: rebuild_test.sh OUT CERT [COMMAND...]   (from the source folder)
. "$(dirname "$0")/../lib/testenv.sh"
USAGE="usage: rebuild_test.sh OUT CERT [COMMAND...]"
OUT=${1:?$USAGE} CERT=${2:?$USAGE}
shift 2
SOFTHSM=/usr/lib/softhsm/libsofthsm2.so
for PROGRAM in osslsigncode openssl faketime strace msiinfo softhsm2-util; do
  command -v "$PROGRAM" >/dev/null || { fail "$PROGRAM is not installed (bash tools/install-deps.sh release)"; end_checks; }
done
[ -f "$SOFTHSM" ] || { fail "$SOFTHSM is not installed (bash tools/install-deps.sh release)"; end_checks; }

# A code-signing certificate valid from 2020, before any commit's time,
# which is the signing time; its key in a PKCS#12 file with a password that
# holds a blank and a quote, as an owner's may.
PASSWORD="the rebuild test's p4ss"
faketime -f "2020-01-01 00:00:00" openssl req -x509 -newkey rsa:2048 -nodes -days 36500 \
  -subj "/CN=Velmora rebuild test" -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$TESTWORK/key.pem" -out "$TESTWORK/cert.pem" 2>"$TESTWORK/openssl.log" ||
  { fail "openssl req: $(cat "$TESTWORK/openssl.log")"; end_checks; }
openssl pkcs12 -export -in "$TESTWORK/cert.pem" -inkey "$TESTWORK/key.pem" -out "$TESTWORK/signer.p12" \
  -passout fd:3 3<<<"$PASSWORD" || { fail "openssl pkcs12"; end_checks; }
# The same key on a token of its own, with a PIN.
PIN=20261230
export SOFTHSM2_CONF=$TESTWORK/softhsm2.conf
mkdir "$TESTWORK/tokens"
echo "directories.tokendir = $TESTWORK/tokens" >"$SOFTHSM2_CONF"
openssl pkcs8 -topk8 -nocrypt -in "$TESTWORK/key.pem" -out "$TESTWORK/key8.pem" &&
  softhsm2-util --init-token --free --label velmora-test --so-pin 12345678 --pin "$PIN" >"$TESTWORK/softhsm.log" 2>&1 &&
  softhsm2-util --import "$TESTWORK/key8.pem" --token velmora-test --label signer --id 01 --pin "$PIN" \
    >>"$TESTWORK/softhsm.log" 2>&1 || { fail "SoftHSM's token: $(cat "$TESTWORK/softhsm.log")"; end_checks; }
export VELMORA_SIGN_CAFILE=$TESTWORK/cert.pem

rm -rf "$OUT"
mkdir -p "$(dirname "$OUT")"
A=$(cd "$(dirname "$OUT")" && pwd)/$(basename "$OUT")
B=$TESTWORK/another/folder/b
VELMORA_SIGN_PKCS12=$TESTWORK/signer.p12 VELMORA_SIGN_PASSWORD=$PASSWORD \
  strace --seccomp-bpf -f -qq -e trace=execve -v -s 1000000 -o "$TESTWORK/execve.log" \
  bash tools/dist.sh --from-builds "$A" >"$TESTWORK/a.log" 2>&1 || { fail "run A: $(tail -n 5 "$TESTWORK/a.log")"; end_checks; }
cp "$TESTWORK/cert.pem" "$CERT"
(
  export VELMORA_SIGN_PKCS11_MODULE=$SOFTHSM VELMORA_SIGN_PKCS11_KEY="pkcs11:token=velmora-test;object=signer;type=private" \
    VELMORA_SIGN_CERT=$TESTWORK/cert.pem VELMORA_SIGN_PASSWORD=$PIN
  umask 077
  TZ=Pacific/Chatham LC_ALL=de_DE.UTF-8 NO_FAKE_STAT=1 faketime -f "+40d" bash tools/dist.sh --from-builds "$B"
) >"$TESTWORK/b.log" 2>&1 &
RUNB=$!
unset VELMORA_SIGN_CAFILE
if [ "$#" -gt 0 ]; then
  "$@" || fail "$* failed"
fi
wait "$RUNB" || { fail "run B: $(tail -n 5 "$TESTWORK/b.log")"; end_checks; }

# same FILE1 FILE2 WHAT: FILE1 and FILE2 are the same bytes; where not, the
# first differing bytes, and diffoscope's account when it is installed.
same() {
  if cmp -s "$1" "$2"; then pass "$3: the same bytes"; return; fi
  fail "$3: $1 and $2 differ (cmp -l: offset, octal byte in each):"
  cmp -l "$1" "$2" | head -n 10
  if command -v diffoscope >/dev/null; then diffoscope "$1" "$2" | head -n 60; fi
}

LISTED=$(cd "$A" && ls)
if [ "$LISTED" = "$(cd "$B" && ls)" ]; then
  pass "both runs made the same files: $(tr '\n' ' ' <<<"$LISTED")"
else
  fail "the runs made different files: A [$(tr '\n' ' ' <<<"$LISTED")] B [$(cd "$B" && ls | tr '\n' ' ')]"
fi
for FILE in $LISTED; do
  same "$A/$FILE" "$B/$FILE" "$FILE, made twice"
done
(cd "$A" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS holds every download" || fail "SHA256SUMS of run A"

VERSION=$(sed -n 's/^velmora-\([0-9.]*\)-x64\.msi$/\1/p' <<<"$LISTED")
MSI=velmora-$VERSION-x64.msi
[ -n "$VERSION" ] || { fail "no velmora-VERSION-x64.msi among the downloads"; end_checks; }
# Without a certificate: the build's .scr and its installer as make-msi.sh
# makes it, with no signature.
UNSIGNED=$TESTWORK/unsigned
mkdir -p "$UNSIGNED"
cp build/windows/host/win32/velmora.scr "$UNSIGNED/velmora.scr"
cp build/windows/host/settings/velmora-settings.exe "$UNSIGNED/velmora-settings.exe"
bash tools/make-msi.sh "$VERSION" "$UNSIGNED/velmora.scr" res/velmora.ico "$UNSIGNED/$MSI" \
  build/windows/host/setup/velmora-setup.dll "$UNSIGNED/velmora-settings.exe" ||
  fail "make-msi.sh around the unsigned .scr"

# verifies FILE: its signature checks against the test's certificate.
verifies() { osslsigncode verify -CAfile "$TESTWORK/cert.pem" -in "$1" >"$TESTWORK/verify.log" 2>&1; }
# The signed files verify; with one byte flipped, in the middle or at 4096
# (in the .scr's code, in the installer's tables), they no longer do; the
# unsigned ones have no signature at all.
for FILE in velmora.scr velmora-settings.exe "$MSI"; do
  if verifies "$A/$FILE"; then pass "$FILE: signed, and the signature verifies"; else fail "$FILE: $(tail -n 3 "$TESTWORK/verify.log")"; fi
  if verifies "$UNSIGNED/$FILE"; then fail "$FILE without a certificate verifies"; else pass "$FILE without a certificate has no signature"; fi
  for AT in middle 4096; do
    cp "$A/$FILE" "$TESTWORK/flipped"
    OFFSET=$AT
    [ "$AT" = middle ] && OFFSET=$(( $(stat -c %s "$A/$FILE") / 2 ))
    BYTE=$(od -An -tu1 -j "$OFFSET" -N1 "$A/$FILE" | tr -d ' ')
    printf "$(printf '\\%03o' $(( BYTE ^ 1 )))" | dd of="$TESTWORK/flipped" bs=1 seek="$OFFSET" conv=notrunc status=none
    if verifies "$TESTWORK/flipped"; then fail "$FILE with the byte at $OFFSET flipped still verifies"; else pass "$FILE with the byte at $OFFSET flipped fails verification"; fi
  done
done

# codes MSI: its ProductCode and PackageCode. The installers of the signed
# and the unsigned .scr are different packages: Windows needs other codes.
codes() {
  printf '%s %s' "$(msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }')" \
    "$(msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p')"
}
read -r PRODUCTA PACKAGEA <<<"$(codes "$A/$MSI")"
read -r PRODUCTU PACKAGEU <<<"$(codes "$UNSIGNED/$MSI")"
for PAIR in "ProductCode $PRODUCTA $PRODUCTU" "PackageCode $PACKAGEA $PACKAGEU"; do
  read -r WHAT SIGNEDCODE UNSIGNEDCODE <<<"$PAIR"
  if [[ "$SIGNEDCODE" =~ ^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$ ]] && [ "$SIGNEDCODE" != "$UNSIGNEDCODE" ]; then
    pass "$WHAT: $SIGNEDCODE around the signed .scr, $UNSIGNEDCODE around the unsigned one"
  else
    fail "$WHAT: \"$SIGNEDCODE\" around the signed .scr, \"$UNSIGNEDCODE\" around the unsigned one"
  fi
done

# A signed .scr without its signature is the build's: how a release signed
# with a timestamp is checked against a rebuild.
osslsigncode remove-signature -in "$A/velmora.scr" -out "$TESTWORK/removed.scr" >/dev/null 2>&1 ||
  fail "osslsigncode remove-signature"
same "$TESTWORK/removed.scr" build/windows/host/win32/velmora.scr "the signed velmora.scr without its signature and the build's"
# A signed installer holds the digest of what it signed: an installer
# rebuilt around the signed .scr has the same (osslsigncode extract-data).
bash tools/make-msi.sh "$VERSION" "$A/velmora.scr" res/velmora.ico "$TESTWORK/rebuilt.msi" \
  build/windows/host/setup/velmora-setup.dll "$A/velmora-settings.exe" &&
  osslsigncode extract-data -in "$TESTWORK/rebuilt.msi" -out "$TESTWORK/rebuilt.der" >/dev/null 2>&1 &&
  osslsigncode extract-data -in "$A/$MSI" -out "$TESTWORK/signed.der" >/dev/null 2>&1 ||
  fail "the signed digest of the installer and of its rebuild: osslsigncode extract-data"
same "$TESTWORK/rebuilt.der" "$TESTWORK/signed.der" "the signed digest of $MSI and of an installer rebuilt around the signed .scr"

# The password: in the environment of the first program (dist.sh, given it
# by the caller) and of no other program after it, nor in any argument.
STARTS=$(grep -c 'execve(' "$TESTWORK/execve.log")
LEAKS=$(grep 'execve(' "$TESTWORK/execve.log" | tail -n +2 | grep -cF "$PASSWORD" || true)
if [ "$STARTS" -gt 20 ] && grep 'execve(' "$TESTWORK/execve.log" | head -n 1 | grep -qF "VELMORA_SIGN_PASSWORD=$PASSWORD"; then
  pass "strace saw $STARTS programs start, the first given the password"
else
  fail "strace saw $STARTS programs start, the first without the password: the check below would prove nothing"
fi
if [ "$LEAKS" -eq 0 ]; then
  pass "no program after dist.sh has the password in its arguments or environment"
else
  fail "$LEAKS programs got the password: $(grep 'execve(' "$TESTWORK/execve.log" | tail -n +2 | grep -F "$PASSWORD" | cut -c 1-200)"
fi
grep -q 'osslsigncode' "$TESTWORK/execve.log" && pass "osslsigncode ran under strace" || fail "osslsigncode never ran under strace"
end_checks
