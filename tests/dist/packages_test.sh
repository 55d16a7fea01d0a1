# The Linux packages among the downloads that tools/dist.sh made, as a
# Fedora, openSUSE or Arch user gets them: each RPM installs into a scratch
# root (rpm --root, without the system's libraries: --nodeps) where rpm -V
# finds every file as packaged; it holds the files of the .deb of its
# processor with the same modes, requires the libraries by soname, and
# rpmlint finds nothing but what the README explains. The x86_64
# velmora-render of the RPM draws the same picture as the .deb's. The Arch
# package, as pacman -Qip and -Qlp list it, holds the same files with the
# display program where Arch's xscreensaver looks (/usr/lib/xscreensaver),
# installs into a scratch root where pacman -Qkk finds every file as
# packaged, and its velmora-render (built by makepkg with Arch's flags)
# draws the same picture. Every package states the build's licence LICENSE
# (VELMORA_LICENSE).
# Usage: packages_test.sh DIST LICENSE
. "$(dirname "$0")/../lib/testenv.sh"
DIST=$(cd "${1:?usage: packages_test.sh DIST LICENSE}" && pwd) LICENSE=${2:?usage: packages_test.sh DIST LICENSE}
for PROGRAM in rpm rpmlint dpkg-deb pacman; do
  command -v "$PROGRAM" >/dev/null || { fail "$PROGRAM is not installed (bash tools/install-deps.sh release)"; end_checks; }
done
VERSION=$(cd "$DIST" && ls velmora_*_amd64.deb | sed -n 's/^velmora_\([0-9.]*\)_amd64\.deb$/\1/p')
[ -n "$VERSION" ] || { fail "no velmora_VERSION_amd64.deb in $DIST"; end_checks; }

# The picture that the velmora-render $1 draws, into the file $2.
render() { "$1" --seed 20261230 --size 320x200 --steps 4000 --out "$2" >/dev/null 2>&1; }
dpkg-deb -x "$DIST/velmora_${VERSION}_amd64.deb" "$TESTWORK/deb"
render "$TESTWORK/deb/usr/bin/velmora-render" "$TESTWORK/deb.bmp" || fail "the .deb's velmora-render drew nothing"
STATED=$(sed -n 's/^License: //p' "$TESTWORK/deb/usr/share/doc/velmora/copyright")
if [ "$STATED" = "$LICENSE" ]; then pass "the .deb's copyright file: License: $LICENSE"; else fail "the .deb's copyright file states the licence \"$STATED\", not $LICENSE"; fi

# The regular files of a package with their modes, one "MODE PATH" a line.
deb_files() { dpkg-deb -c "$1" | awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $1, $6 }' | sort; }
rpm_files() { rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$1" | awk '$1 ~ /^-/' | sort; }

# rpmlint, told that manual pages are gzipped (as Fedora keeps them; its
# default asks for bzip2). What remains is expected of a package built
# outside a distribution: no-signature (RPMs are not signed),
# invalid-license while VELMORA_LICENSE is NOASSERTION, and
# no-manual-page-for-binary, which rpmlint 2.4 says of every program since
# it takes a page's section for its name.
printf 'CompressExtension = "gz"\n' >"$TESTWORK/rpmlint.toml"
EXPECTED='E: no-signature$|W: invalid-license NOASSERTION$|W: no-manual-page-for-binary velmora-(render|wayland)$'

for ROW in "x86_64 amd64" "aarch64 arm64"; do
  read -r ARCH DEBARCH <<<"$ROW"
  RPM=$DIST/velmora-$VERSION-1.$ARCH.rpm
  [ -f "$RPM" ] || { fail "no $(basename "$RPM") in $DIST"; continue; }
  ROOT=$TESTWORK/root-$ARCH
  mkdir -p "$ROOT"
  if rpm --root "$ROOT" --initdb && rpm --root "$ROOT" --nodeps --ignorearch -i "$RPM" 2>"$TESTWORK/rpm.log"; then
    pass "$ARCH: rpm installs $(rpm --root "$ROOT" -q velmora) into a scratch root"
  else
    fail "$ARCH: rpm -i: $(cat "$TESTWORK/rpm.log")"
    continue
  fi
  if VERIFIED=$(rpm --root "$ROOT" --nodeps -V velmora 2>&1) && [ -z "$VERIFIED" ]; then
    pass "$ARCH: rpm -V finds every file as packaged"
  else
    fail "$ARCH: rpm -V: $VERIFIED"
  fi
  if DIFFERENCE=$(diff <(deb_files "$DIST/velmora_${VERSION}_$DEBARCH.deb") <(rpm_files "$RPM")); then
    pass "$ARCH: the same $(rpm_files "$RPM" | wc -l) files with the same modes as velmora_${VERSION}_$DEBARCH.deb"
  else
    fail "$ARCH: files and modes differ from the .deb's (< .deb, > .rpm): $DIFFERENCE"
  fi
  STATED=$(rpm -qp --qf '%{LICENSE}' "$RPM")
  if [ "$STATED" = "$LICENSE" ]; then pass "$ARCH: License: $LICENSE"; else fail "$ARCH: the licence is \"$STATED\", not $LICENSE"; fi
  REQUIRES=$(rpm -qpR "$RPM")
  for LIBRARY in libc.so.6 libX11.so.6 libXext.so.6 libwayland-client.so.0 libstdc++.so.6; do
    if grep -qF "$LIBRARY()(64bit)" <<<"$REQUIRES"; then pass "$ARCH: requires $LIBRARY by soname"; else fail "$ARCH: Requires lack $LIBRARY: $(tr '\n' ' ' <<<"$REQUIRES")"; fi
  done
  rpmlint -c "$TESTWORK/rpmlint.toml" "$RPM" >"$TESTWORK/rpmlint.log" 2>&1 || true
  FOUND=$(grep -E '^velmora\.[a-z0-9_]+: [EW]: ' "$TESTWORK/rpmlint.log" | grep -vE "$EXPECTED" || true)
  if ! grep -q 'packages and 0 specfiles checked' "$TESTWORK/rpmlint.log"; then
    fail "$ARCH: rpmlint did not check the package: $(tail -n 3 "$TESTWORK/rpmlint.log")"
  elif [ -z "$FOUND" ]; then
    pass "$ARCH: rpmlint finds nothing but the expected ($(grep -cE "$EXPECTED" "$TESTWORK/rpmlint.log") of them)"
  else
    fail "$ARCH: rpmlint: $FOUND"
  fi
done

# same_picture WHAT ROOT: the velmora-render below ROOT draws the .deb's picture.
same_picture() {
  if [ -x "$2/usr/bin/velmora-render" ] && render "$2/usr/bin/velmora-render" "$TESTWORK/other.bmp" &&
    cmp -s "$TESTWORK/other.bmp" "$TESTWORK/deb.bmp"; then
    pass "$1's velmora-render draws the .deb's picture, byte for byte"
  else
    fail "$1's velmora-render does not draw the .deb's picture"
  fi
}
same_picture "the x86_64 RPM" "$TESTWORK/root-x86_64"

ARCHPKG=$DIST/velmora-$VERSION-1-x86_64.pkg.tar.zst
if [ -f "$ARCHPKG" ]; then
  INFO=$(pacman -Qip "$ARCHPKG" 2>&1)
  for FIELD in "Name|velmora" "Version|$VERSION-1" "Architecture|x86_64" "Licenses|$LICENSE"; do
    GOT=$(sed -n "s/^${FIELD%%|*} *: //p" <<<"$INFO" | sed 's/ *$//')
    if [ "$GOT" = "${FIELD#*|}" ]; then pass "Arch: ${FIELD%%|*} ${FIELD#*|}"; else fail "Arch: ${FIELD%%|*} \"$GOT\", want ${FIELD#*|}"; fi
  done
  DEPENDS=$(sed -n 's/^Depends On *: //p' <<<"$INFO")
  for LIBRARY in glibc gcc-libs libx11 libxext wayland; do
    grep -qw -- "$LIBRARY" <<<"$DEPENDS" || fail "Arch: Depends On \"$DEPENDS\" lacks $LIBRARY"
  done
  # Its files are the .deb's, the display program moved to Arch's folder.
  if DIFFERENCE=$(diff <(deb_files "$DIST/velmora_${VERSION}_amd64.deb" | awk '{ print $2 }' | sed 's|^/usr/libexec/|/usr/lib/|' | sort) \
    <(pacman -Qlp "$ARCHPKG" | awk '$2 !~ /\/$/ { print $2 }' | sort)); then
    pass "Arch: pacman -Qlp lists the .deb's files, velmora in /usr/lib/xscreensaver"
  else
    fail "Arch: pacman -Qlp differs from the .deb's files (< .deb, > Arch): $DIFFERENCE"
  fi
  ROOT=$TESTWORK/root-arch
  mkdir -p "$ROOT/var/lib/pacman"
  printf '[options]\nArchitecture = auto\n' >"$TESTWORK/pacman.conf"
  PACMAN=(pacman --config "$TESTWORK/pacman.conf" --root "$ROOT" --dbpath "$ROOT/var/lib/pacman")
  if "${PACMAN[@]}" -U --noconfirm --nodeps --nodeps --noscriptlet "$ARCHPKG" >"$TESTWORK/pacman.log" 2>&1; then
    pass "Arch: pacman installs the package into a scratch root"
    CHECKED=$("${PACMAN[@]}" -Qkk velmora 2>&1)
    if grep -q '^velmora: [0-9]* total files, 0 altered files$' <<<"$CHECKED"; then pass "Arch: pacman -Qkk: $CHECKED"; else fail "Arch: pacman -Qkk: $CHECKED"; fi
    same_picture "the Arch package" "$ROOT"
  else
    fail "Arch: pacman -U: $(cat "$TESTWORK/pacman.log")"
  fi
else
  fail "no $(basename "$ARCHPKG") in $DIST"
fi
end_checks
