#!/usr/bin/env bash
# Installs the Debian packages that building and testing Velmora need,
# skipping those already present. Runs as root, or through sudo.
#
#   bash tools/install-deps.sh [GROUP...]
#
# Without a group it installs what building and running the saver and its
# native tests need (tools/run-saver.sh stops there). Each GROUP adds the
# packages of one further part that only the test command builds:
#   web   the compiler for the web page and the browser that tests it
#   arm64 the arm64 cross compiler, qemu-user to run its programs, and the
#         arm64 libraries they link (Debian's multiarch, arm64 added to
#         dpkg's architectures)
#   windows the Windows installer's tools: wixl builds it, msitools reads
#         it back, icoutils makes and reads velmora.scr's icon; xrefresh
#         repaints the saver's window from outside
#   wayland the Wayland client library, its protocol descriptions and
#         keyboard maps for velmora-wayland, and what its tests run it on:
#         headless sway with swayidle, grim and wtype, and weston
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ googletest libgtest-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64
  wine wine64
  xvfb xserver-xephyr xdotool x11-utils imagemagick
  libx11-dev libxext-dev xscreensaver x11-apps
  dpkg-dev file lintian groff man-db strace
  locales
)

FOREIGN=()
for group in "$@"; do
  case "$group" in
    web) PACKAGES+=(emscripten chromium-headless-shell python3-websocket) ;;
    arm64)
      PACKAGES+=(g++-aarch64-linux-gnu qemu-user libx11-dev:arm64 libxext-dev:arm64 libwayland-dev:arm64
        wayland-protocols libstdc++6:arm64)
      FOREIGN+=(arm64)
      ;;
    windows) PACKAGES+=(wixl msitools icoutils x11-xserver-utils) ;;
    wayland) PACKAGES+=(libwayland-dev wayland-protocols libxkbcommon-dev sway swayidle grim wtype weston) ;;
    *) echo "install-deps.sh: unknown group '$group' (known: web, arm64, windows, wayland)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# A foreign architecture's packages are known to apt once dpkg takes the
# architecture; the update below then fetches their lists.
for arch in "${FOREIGN[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    as_root dpkg --add-architecture "$arch"
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" </dev/null
fi

# A locale whose decimal point is a comma, for the number-parsing tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  as_root locale-gen >/dev/null
fi
