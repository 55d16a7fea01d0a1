#!/usr/bin/env bash
# Builds the Arch Linux package velmora-VERSION-1-x86_64.pkg.tar.zst from the
# source tarball with Debian's makepkg, as Arch builds it: from the
# PKGBUILD that CMake filled in (build/release/PKGBUILD.in), given the
# tarball's checksum here, with the compiler and linker flags of Arch's
# makepkg.conf. makepkg refuses to run as root: run as root, it runs as
# nobody. The finished PKGBUILD goes beside the package.
#
#   bash tools/make-arch-package.sh TARBALL PKGBUILD.in OUTDIR
#
# makepkg writes its folders into the package's .BUILDINFO, so it builds in
# one fixed folder, /tmp/velmora-makepkg, one build at a time (flock): with
# SOURCE_DATE_EPOCH, the umask and the locale fixed (tools/dist.sh does),
# the same tarball then gives the same package.
set -euo pipefail
USAGE="usage: make-arch-package.sh TARBALL PKGBUILD.in OUTDIR"
TARBALL=$(readlink -f "${1:?$USAGE}") TEMPLATE=$(readlink -f "${2:?$USAGE}") OUTDIR=$(readlink -f "${3:?$USAGE}")
command -v makepkg >/dev/null || { echo "make-arch-package.sh: makepkg is missing (bash tools/install-deps.sh release)" >&2; exit 2; }

FOLDER=/tmp/velmora-makepkg
exec 9>>"$FOLDER.lock"
flock 9
rm -rf "$FOLDER"
mkdir -m 755 "$FOLDER"
cp "$TARBALL" "$FOLDER/"
sed "s/@VELMORA_TARBALL_SHA256@/$(sha256sum "$TARBALL" | cut -c 1-64)/" "$TEMPLATE" >"$FOLDER/PKGBUILD"

AS=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$FOLDER"
  AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# Arch's makepkg.conf: its flags, its package format; a named packager;
# JOBS parallel compiles (default: all cores).
CFLAGS="-march=x86-64 -mtune=generic -O2 -pipe -fno-plt -fexceptions -Wp,-D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security -fstack-clash-protection -fcf-protection"
(cd "$FOLDER" && "${AS[@]}" env HOME="$FOLDER" PKGEXT=.pkg.tar.zst CMAKE_BUILD_PARALLEL_LEVEL="${JOBS:-$(nproc)}" \
  PACKAGER="The Velmora developers <velmora@velmora.app>" \
  CFLAGS="$CFLAGS" CXXFLAGS="$CFLAGS -Wp,-D_GLIBCXX_ASSERTIONS" LDFLAGS="-Wl,-O1,--sort-common,--as-needed,-z,relro,-z,now" \
  makepkg --nodeps --noconfirm --noprogressbar --nocolor >"$FOLDER/makepkg.log" 2>&1) ||
  { tail -n 30 "$FOLDER/makepkg.log" >&2; echo "make-arch-package.sh: makepkg failed" >&2; exit 1; }
cp "$FOLDER"/*.pkg.tar.zst "$FOLDER/PKGBUILD" "$OUTDIR/"
rm -rf "$FOLDER"
