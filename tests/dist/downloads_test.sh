# The downloads in DIST, checked at once: the Linux packages in scratch
# roots (packages_test.sh), the bill of materials against SHA256SUMS
# (sbom_test.py), and the signed installer under Wine (signedinstall_test.sh,
# in tools/in-wine-env.sh), signed with the certificate CERT. LICENSE is the
# build's VELMORA_LICENSE. Each one's output follows in turn.
# Usage: downloads_test.sh DIST CERT LICENSE   (from the source folder)
. "$(dirname "$0")/../lib/testenv.sh"
USAGE="usage: downloads_test.sh DIST CERT LICENSE"
DIST=${1:?$USAGE} CERT=${2:?$USAGE} LICENSE=${3:?$USAGE}
HERE=$(dirname "$0")

NAMES=(packages bill signed)
bash "$HERE/packages_test.sh" "$DIST" "$LICENSE" >"$TESTWORK/packages.log" 2>&1 &
PIDS=($!)
/usr/bin/python3 "$HERE/sbom_test.py" "$DIST" "$LICENSE" >"$TESTWORK/bill.log" 2>&1 &
PIDS+=($!)
bash tools/in-wine-env.sh bash "$HERE/signedinstall_test.sh" "$DIST" "$CERT" build/windows >"$TESTWORK/signed.log" 2>&1 &
PIDS+=($!)
for INDEX in "${!PIDS[@]}"; do
  CODE=0
  wait "${PIDS[$INDEX]}" || CODE=$?
  cat "$TESTWORK/${NAMES[$INDEX]}.log"
  [ "$CODE" -eq 0 ] || fail "the ${NAMES[$INDEX]} checks"
done
end_checks
