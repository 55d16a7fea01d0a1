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
#   windows the Windows installer's tools: wixl builds it (under faketime,
#         for fixed times), msitools reads it back, icoutils makes and reads
#         velmora.scr's icon; xrefresh repaints the saver's window from outside
#   wayland the Wayland client library, its protocol descriptions and
#         keyboard maps for velmora-wayland, and what its tests run it on:
#         headless sway with swayidle, swaylock, grim and wtype, and weston
#   release what the downloads need beyond the builds (tools/dist.sh): rpm
#         and rpmlint for the RPMs, makepkg and pacman for the Arch
#         package, osslsigncode to sign and verify (with OpenSSL's PKCS#11
#         engine for keys on tokens, and SoftHSM, the test's token), git
#         for the source tarball, rpm2cpio, cpio and readelf for the bill
#         of materials, openssl for the signing test's certificate
#   kwin  KDE Plasma's compositor for velmora-wayland's tests (with the
#         wayland group): KWin itself, its software renderer, wayland-info,
#         the description of its fake input, a session bus and python3-dbus
#         for its screenshots; without the packages that KWin only
#         recommends (the whole desktop, which would upgrade system
#         packages too)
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

# Installed without the packages they recommend.
BARE=()
FOREIGN=()
for group in "$@"; do
  case "$group" in
    web) PACKAGES+=(emscripten chromium-headless-shell python3-websocket) ;;
    arm64)
      PACKAGES+=(g++-aarch64-linux-gnu qemu-user libx11-dev:arm64 libxext-dev:arm64 libwayland-dev:arm64
        wayland-protocols libstdc++6:arm64)
      FOREIGN+=(arm64)
      ;;
    windows) PACKAGES+=(wixl msitools icoutils faketime x11-xserver-utils) ;;
    wayland) PACKAGES+=(libwayland-dev wayland-protocols libxkbcommon-dev sway swayidle swaylock grim wtype weston) ;;
    release) PACKAGES+=(rpm rpm2cpio cpio binutils rpmlint makepkg pacman-package-manager zstd osslsigncode
      libengine-pkcs11-openssl softhsm2 git openssl) ;;
    kwin) BARE+=(kwin-wayland libgl1-mesa-dri wayland-utils plasma-wayland-protocols dbus-daemon python3-dbus) ;;
    *) echo "install-deps.sh: unknown group '$group' (known: web, arm64, windows, wayland, kwin, release)" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=() missingbare=()
for package in "${PACKAGES[@]}"; do installed "$package" || missing+=("$package"); done
for package in "${BARE[@]}"; do installed "$package" || missingbare+=("$package"); done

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

apt_install() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq "$@" </dev/null
}
if [ "${#missing[@]}" -gt 0 ] || [ "${#missingbare[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]} ${missingbare[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
  [ "${#missing[@]}" -eq 0 ] || apt_install "${missing[@]}"
  [ "${#missingbare[@]}" -eq 0 ] || apt_install --no-install-recommends "${missingbare[@]}"
fi

# A locale whose decimal point is a comma, for the number-parsing tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  as_root locale-gen >/dev/null
fi
