# velmora.scr's icon, res/velmora.ico, is what tools/make-icon.sh makes from
# velmora-render's picture: made again here and compared byte for byte.
# Usage: iconmade_test.sh VELMORA_RENDER VELMORA_ICO
. "$(dirname "$0")/../../lib/testenv.sh"
RENDER=$1 ICON=$2
if bash "$(dirname "$0")/../../../tools/make-icon.sh" "$RENDER" "$TESTWORK/velmora.ico"; then
  if cmp "$TESTWORK/velmora.ico" "$ICON"; then
    pass "res/velmora.ico is the icon that tools/make-icon.sh makes"
  else
    fail "res/velmora.ico differs from tools/make-icon.sh's icon: run bash tools/make-icon.sh $RENDER res/velmora.ico"
  fi
else
  fail "tools/make-icon.sh failed"
fi
end_checks
