# cpack -G DEB in a cross build folder makes velmora_VERSION_ARCH.deb for the
# target processor: Architecture ARCH, the programs built for it and
# stripped, the same files with the same modes and the same dependencies as
# the package of the native build, and nothing that lintian calls an error.
# Usage: crosspackage_test.sh CROSS_BUILD_DIR ARCH ELF_MACHINE NATIVE_BUILD_DIR
#   ELF_MACHINE: what file(1) says of the target's programs ("ARM aarch64")
. "$(dirname "$0")/../../lib/testenv.sh"
WORK=$TESTWORK
CROSS=$1
ARCH=$2
MACHINE=$3
NATIVE=$4
for PROGRAM in cpack dpkg-deb lintian file; do
  command -v "$PROGRAM" >/dev/null || { fail "$PROGRAM is not installed (tools/install-deps.sh installs it)"; end_checks; }
done
[ -d "$NATIVE" ] || { fail "no native build at $NATIVE (build the release preset first)"; end_checks; }

# make_package BUILD_DIR OUT_DIR: the one package that cpack makes there.
make_package() {
  (cd "$1" && cpack -G DEB -B "$2") >"$2.log" 2>&1 || { fail "cpack in $1: $(tail -n 5 "$2.log")"; return 1; }
  ls "$2"/*.deb 2>/dev/null | head -n 1
}
DEB=$(make_package "$CROSS" "$WORK/cross") || end_checks
NATIVEDEB=$(make_package "$NATIVE" "$WORK/native") || end_checks
VERSION=$(dpkg-deb -f "$NATIVEDEB" Version)
if [ "$(basename "$DEB")" = "velmora_${VERSION}_$ARCH.deb" ]; then
  pass "cpack made $(basename "$DEB")"
else
  fail "cpack made $(basename "$DEB"), not velmora_${VERSION}_$ARCH.deb"
fi

[ "$(dpkg-deb -f "$DEB" Architecture)" = "$ARCH" ] || fail "Architecture: $(dpkg-deb -f "$DEB" Architecture)"
# The control fields but the architecture and the size are the native ones.
for FIELD in Package Version Depends Suggests Section Priority Maintainer Homepage Description; do
  if [ "$(dpkg-deb -f "$DEB" "$FIELD")" = "$(dpkg-deb -f "$NATIVEDEB" "$FIELD")" ]; then
    pass "$FIELD as in the native package"
  else
    fail "$FIELD: \"$(dpkg-deb -f "$DEB" "$FIELD")\", natively \"$(dpkg-deb -f "$NATIVEDEB" "$FIELD")\""
  fi
done
grep -q 'libx11-6' <<<"$(dpkg-deb -f "$DEB" Depends)" || fail "Depends lacks libx11-6: $(dpkg-deb -f "$DEB" Depends)"

contents() { dpkg-deb -c "$1" | awk '{print $1, $2, $6}'; }
if DIFFERENCE=$(diff <(contents "$NATIVEDEB") <(contents "$DEB")); then
  pass "the same $(contents "$DEB" | wc -l) files, modes and owners as the native package"
else
  fail "contents differ from the native package: $DIFFERENCE"
fi

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x"
for PROGRAM in usr/libexec/xscreensaver/velmora usr/bin/velmora-render usr/bin/velmora-wayland; do
  DESCRIPTION=$(file -b "$ROOT/$PROGRAM")
  if grep -q "$MACHINE" <<<"$DESCRIPTION" && ! grep -q 'not stripped' <<<"$DESCRIPTION"; then
    pass "$PROGRAM: $MACHINE, stripped"
  else
    fail "$PROGRAM: $DESCRIPTION"
  fi
done

lintian "$DEB" >"$WORK/lintian.log" 2>&1
if grep -q '^E:' "$WORK/lintian.log"; then
  fail "lintian: $(grep '^E:' "$WORK/lintian.log" | tr '\n' ' ')"
else
  pass "lintian reports no errors ($(grep -c '^W:' "$WORK/lintian.log") warnings)"
fi
end_checks
