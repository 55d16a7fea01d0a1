# cpack -G DEB in the optimised build makes velmora_VERSION_ARCH.deb: below
# /usr, velmora, velmora.xml, the manual pages gzipped and velmora-render,
# stripped, with the dependencies that dpkg-shlibdeps finds in the binaries,
# and nothing that lintian calls an error. Then Debian's daemon runs the
# velmora unpacked from it (daemon_test.sh).
# Usage: package_test.sh BUILD_DIR
. "$(dirname "$0")/xtest.sh"
BUILD=$1
for PROGRAM in cpack dpkg-deb lintian; do
  command -v "$PROGRAM" >/dev/null || { fail "$PROGRAM is not installed (tools/install-deps.sh installs it)"; finish; }
done

(cd "$BUILD" && cpack -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || { fail "cpack: $(tail -n 5 "$WORK/cpack.log")"; finish; }
VERSION=$("$BUILD/host/x11/velmora" --help | head -n 1 | sed -n 's/^velmora \([0-9.]*\):.*/\1/p')
ARCH=$(dpkg --print-architecture)
DEB="$WORK/package/velmora_${VERSION}_$ARCH.deb"
if [ -f "$DEB" ]; then pass "cpack made $(basename "$DEB")"; else fail "no velmora_${VERSION}_$ARCH.deb: $(ls "$WORK/package")"; finish; fi

dpkg-deb -f "$DEB" Package Version Architecture Depends >"$WORK/control"
for FIELD in "Package: velmora" "Version: $VERSION" "Architecture: $ARCH"; do
  grep -qx "$FIELD" "$WORK/control" || fail "the control file lacks \"$FIELD\": $(cat "$WORK/control")"
done
DEPENDS=$(sed -n 's/^Depends: //p' "$WORK/control")
for LIBRARY in libc6 libx11-6 libxext6 libwayland-client0; do
  if grep -q "\b$LIBRARY\b" <<<"$DEPENDS"; then pass "depends on $LIBRARY"; else fail "Depends: $DEPENDS lacks $LIBRARY"; fi
done
dpkg-deb -f "$DEB" Description | grep -q '^ .' || fail "the package has no long description"

dpkg-deb -c "$DEB" | awk '{print $6}' | sort >"$WORK/contents"
for FILE in ./usr/libexec/xscreensaver/velmora ./usr/share/xscreensaver/config/velmora.xml \
  ./usr/share/man/man6/velmora.6.gz ./usr/share/man/man1/velmora-render.1.gz ./usr/bin/velmora-render \
  ./usr/bin/velmora-wayland ./usr/share/man/man6/velmora-wayland.6.gz \
  ./usr/share/doc/velmora/copyright; do
  grep -qx "$FILE" "$WORK/contents" || fail "the package lacks $FILE"
done
OUTSIDE=$(grep -v '^\./usr/' "$WORK/contents" | grep -vx '\./')
[ -z "$OUTSIDE" ] || fail "files outside /usr: $OUTSIDE"

lintian "$DEB" >"$WORK/lintian.log" 2>&1
if grep -q '^E:' "$WORK/lintian.log"; then
  fail "lintian: $(grep '^E:' "$WORK/lintian.log" | tr '\n' ' ')"
else
  pass "lintian reports no errors ($(grep -c '^W:' "$WORK/lintian.log") warnings)"
fi

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x"
for PROGRAM in usr/libexec/xscreensaver/velmora usr/bin/velmora-wayland; do
  if file "$ROOT/$PROGRAM" | grep -q 'not stripped'; then fail "$PROGRAM is not stripped"; else pass "$PROGRAM is stripped"; fi
done
[ -x "$ROOT/usr/bin/velmora-render" ] || fail "velmora-render is not executable"
if [ "$FAILURES" -ne 0 ]; then finish; fi
bash "$(dirname "$0")/daemon_test.sh" "$ROOT/usr/libexec/xscreensaver/velmora"
exit $?
