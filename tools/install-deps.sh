#!/usr/bin/env bash
# Installs the Debian packages that building and testing Velmora need,
# skipping those already present. Runs as root, or through sudo.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ googletest libgtest-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64
  wine wine64
  xvfb xserver-xephyr xdotool x11-utils imagemagick
  libx11-dev libxext-dev xscreensaver x11-apps
  locales
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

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
