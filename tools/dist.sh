#!/usr/bin/env bash
# Builds every download of Velmora into dist/, with SHA256SUMS:
#   velmora.scr                    the Windows saver, stripped, as shipped
#   velmora-VERSION-x64.msi        its Windows installer
#   velmora_VERSION_amd64.deb      velmora for XScreenSaver, velmora-wayland
#   velmora_VERSION_arm64.deb      and velmora-render, for Debian and Ubuntu
#   velmora-VERSION-1.x86_64.rpm   the same for Fedora and openSUSE
#   velmora-VERSION-1.aarch64.rpm
#   velmora-VERSION-1-x86_64.pkg.tar.zst  the same for Arch, built with makepkg
#                                  from the tarball and the PKGBUILD beside it
#   velmora.html                   the web page, one self-contained file
#   velmora-render                 the renderer for Linux amd64, stripped
#   velmora-VERSION.tar.gz         the source of this commit (git archive)
#   velmora-VERSION.spdx.json      what each download holds (SPDX 2.3)
# The files come from the build folders that the test command tests
# (build/release, build/arm64, build/windows, build/web), built here as
# needed. It installs what it is missing first (tools/install-deps.sh).
#
#   bash tools/dist.sh            (JOBS=N for N parallel jobs, default: all cores)
#   bash tools/dist.sh --from-builds OUT
#                                 the downloads alone, into OUT, from build
#                                 folders made already (the test command's
#                                 rebuild check)
#
# The same commit gives the same bytes: SOURCE_DATE_EPOCH is the commit's
# time (unless given), and the umask, the locale, the time zone and the
# order of files are fixed here.
#
# Signing: with VELMORA_SIGN_PKCS12 (a PKCS#12 file) or
# VELMORA_SIGN_PKCS11_MODULE with VELMORA_SIGN_PKCS11_KEY (a key on a
# token, its certificate in VELMORA_SIGN_CERT), the .scr and the MSI built
# around it are signed with Authenticode by osslsigncode and verified
# (against VELMORA_SIGN_CAFILE, else the system's authorities).
# VELMORA_SIGN_PASSWORD holds the password or PIN: it is read once, taken
# out of the environment at once, and reaches osslsigncode through a file
# descriptor, never a command line or an environment. VELMORA_SIGN_TIMESTAMP
# names a timestamp server (RFC 3161); without it the signing time is
# SOURCE_DATE_EPOCH, so that signed files are the same bytes too.
set -euo pipefail
SIGNPASSWORD=${VELMORA_SIGN_PASSWORD-}
unset VELMORA_SIGN_PASSWORD
cd "$(dirname "$0")/.."

OUT=dist
if [ "${1-}" = "--from-builds" ]; then
  OUT=${2:?usage: dist.sh [--from-builds OUT]}
else
  # wayland: both packages hold velmora-wayland.
  bash tools/install-deps.sh web arm64 windows wayland release
fi

umask 022
export LC_ALL=C TZ=UTC
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

export JOBS=${JOBS:-$(nproc)}
step() { printf '\n=== %s\n' "$*"; }
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$JOBS"
}

if [ "$OUT" = dist ]; then
  # The arm64 build holds its package to the native one's, so the native
  # optimised build comes first.
  step "Linux amd64: optimised build"
  build release
  step "Linux arm64: cross build"
  build arm64
  step "Windows: velmora.scr"
  build windows
  step "web page"
  build web
fi

# The project's version, as velmora --help gives it.
VERSION=$(build/release/host/x11/velmora --help | head -n 1 | sed -n 's/^velmora \([0-9.]*\):.*/\1/p')
[ -n "$VERSION" ] || { echo "dist.sh: no version from velmora --help" >&2; exit 1; }

rm -rf "$OUT"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# sign IN OUT: OUT is IN signed and verified, or IN itself without a
# certificate.
SIGNING=0
if [ -n "${VELMORA_SIGN_PKCS12-}" ] || [ -n "${VELMORA_SIGN_PKCS11_MODULE-}" ]; then SIGNING=-1; fi
sign() {
  if [ "$SIGNING" -eq 0 ]; then cp "$1" "$2"; return; fi
  local KEY=(-pkcs12 "${VELMORA_SIGN_PKCS12-}") WHEN=(-time "$SOURCE_DATE_EPOCH") CA=()
  if [ -n "${VELMORA_SIGN_PKCS11_MODULE-}" ]; then
    KEY=(-pkcs11module "$VELMORA_SIGN_PKCS11_MODULE" -key "${VELMORA_SIGN_PKCS11_KEY:?the key on the token}"
      -certs "${VELMORA_SIGN_CERT:?the certificate of the key on the token}")
  fi
  if [ -n "${VELMORA_SIGN_TIMESTAMP-}" ]; then WHEN=(-ts "$VELMORA_SIGN_TIMESTAMP"); fi
  if [ -n "${VELMORA_SIGN_CAFILE-}" ]; then CA=(-CAfile "$VELMORA_SIGN_CAFILE"); fi
  osslsigncode sign "${KEY[@]}" -readpass /dev/fd/3 -h sha256 -n Velmora -i https://velmora.app \
    "${WHEN[@]}" -in "$1" -out "$2" >"$WORK/sign.log" 3< <(printf '%s' "$SIGNPASSWORD") ||
    { cat "$WORK/sign.log" >&2; echo "dist.sh: signing $1 failed" >&2; exit 1; }
  osslsigncode verify "${CA[@]}" -in "$2" >"$WORK/verify.log" 2>&1 ||
    { cat "$WORK/verify.log" >&2; echo "dist.sh: the signature of $2 does not verify" >&2; exit 1; }
}

step "packages"
# The packages of the two Linux builds and the Windows installer at once,
# then the Arch package.
(cd build/release && cpack -G "DEB;RPM" -B "$WORK/release" >"$WORK/release.log" 2>&1) &
RELEASE=$!
(cd build/arm64 && cpack -G "DEB;RPM" -B "$WORK/arm64" >"$WORK/arm64.log" 2>&1) &
ARM64=$!
sign build/windows/host/win32/velmora.scr "$OUT/velmora.scr"
sign build/windows/host/settings/velmora-settings.exe "$OUT/velmora-settings.exe"
# The installer holds the signed programs, and is then signed itself; its
# own actions are never installed.
bash tools/make-msi.sh "$VERSION" "$OUT/velmora.scr" res/velmora.ico "$WORK/velmora.msi" \
  build/windows/host/setup/velmora-setup.dll "$OUT/velmora-settings.exe"
sign "$WORK/velmora.msi" "$OUT/velmora-$VERSION-x64.msi"
for JOB in "$RELEASE:release" "$ARM64:arm64"; do
  wait "${JOB%%:*}" || { cat "$WORK/${JOB#*:}.log" >&2; echo "dist.sh: cpack in build/${JOB#*:} failed" >&2; exit 1; }
done
cp "$WORK"/release/*.deb "$WORK"/release/*.rpm "$WORK"/arm64/*.deb "$WORK"/arm64/*.rpm "$OUT/"
cp build/web/velmora.html "$OUT/"
strip -o "$OUT/velmora-render" build/release/render/velmora-render
# The source of the commit, its times the commit's.
git archive --format=tar --prefix="velmora-$VERSION/" HEAD | gzip -9n >"$OUT/velmora-$VERSION.tar.gz"
bash tools/make-arch-package.sh "$OUT/velmora-$VERSION.tar.gz" build/release/PKGBUILD.in "$OUT"
# What each download holds, under the licence that the build states.
LICENSE=$(sed -n 's/^VELMORA_LICENSE:STRING=//p' build/release/CMakeCache.txt)
/usr/bin/python3 tools/sbom.py "$OUT" "$VERSION" "${LICENSE:-NOASSERTION}" "$SOURCE_DATE_EPOCH" \
  "$(grep -m 1 '^Copyright' res/debian/copyright.in)" >"$WORK/sbom.json"
mv "$WORK/sbom.json" "$OUT/velmora-$VERSION.spdx.json"

(cd "$OUT" && FILES=(*) && sha256sum -- "${FILES[@]}" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS)

step "$OUT (version $VERSION; sha256sum -c SHA256SUMS checks them)"
for FILE in "$OUT"/*; do
  printf '%-40s %10d bytes\n' "$FILE" "$(stat -c %s "$FILE")"
done
