#!/usr/bin/env bash
# Builds every download of Velmora into dist/, with SHA256SUMS:
#   velmora.scr                  the Windows saver, stripped, as shipped
#   velmora-VERSION-x64.msi      its Windows installer
#   velmora_VERSION_amd64.deb    velmora for XScreenSaver and velmora-render
#   velmora_VERSION_arm64.deb    the same for arm64
#   velmora.html                 the web page, one self-contained file
#   velmora-render               the renderer for Linux amd64, stripped
# The files come from the build folders that the test command tests
# (build/release, build/arm64, build/windows, build/web), built here as
# needed. It installs what it is missing first (tools/install-deps.sh).
#
#   bash tools/dist.sh            (JOBS=N for N parallel jobs, default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."

# wayland: both packages hold velmora-wayland.
bash tools/install-deps.sh web arm64 windows wayland

JOBS=${JOBS:-$(nproc)}
step() { printf '\n=== %s\n' "$*"; }
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$JOBS"
}

# The arm64 build holds its package to the native one's, so the native
# optimised build comes first.
step "Linux amd64: optimised build and package"
build release
(cd build/release && cpack -G DEB >/dev/null)
step "Linux arm64: cross build and package"
build arm64
(cd build/arm64 && cpack -G DEB >/dev/null)
step "Windows: velmora.scr and its installer"
build windows
step "web page"
build web

# The project's version, as velmora --help gives it.
VERSION=$(build/release/host/x11/velmora --help | head -n 1 | sed -n 's/^velmora \([0-9.]*\):.*/\1/p')
[ -n "$VERSION" ] || { echo "dist.sh: no version from velmora --help" >&2; exit 1; }

rm -rf dist
mkdir dist
cp build/windows/host/win32/velmora.scr dist/
cp build/windows/host/settings/velmora-settings.exe dist/
cp "build/windows/host/win32/velmora-$VERSION-x64.msi" dist/
cp "build/release/velmora_${VERSION}_amd64.deb" dist/
cp "build/arm64/velmora_${VERSION}_arm64.deb" dist/
cp build/web/velmora.html dist/
strip -o dist/velmora-render build/release/render/velmora-render

(cd dist && FILES=(*) && sha256sum -- "${FILES[@]}" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS)

step "dist/ (version $VERSION; sha256sum -c SHA256SUMS checks them)"
for FILE in dist/*; do
  printf '%-40s %10d bytes\n' "$(readlink -f "$FILE")" "$(stat -c %s "$FILE")"
done
