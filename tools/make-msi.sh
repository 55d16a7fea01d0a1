#!/usr/bin/env bash
# Builds the x64 Windows installer of velmora.scr from res/velmora.wxs with
# wixl (Debian's wixl), and writes with msibuild (from msitools) what wixl
# cannot: the upgrade of an installed build of the same version (VersionMax
# inclusive, as WiX's AllowSameVersionUpgrades makes it), so that two builds
# of one version never make two entries.
#
#   bash tools/make-msi.sh VERSION VELMORA.SCR VELMORA.ICO OUT.msi VELMORA-SETUP.DLL VELMORA-SETTINGS.EXE
#
# VELMORA-SETUP.DLL holds the installer's own actions (host/setup);
# VELMORA-SETTINGS.EXE is installed beside the saver (host/settings).
#
# VERSION is MAJOR.MINOR.PATCH: the build passes the project's version; the
# installer test builds an older one with it too.
set -euo pipefail
USAGE="usage: make-msi.sh VERSION VELMORA.SCR VELMORA.ICO OUT.msi VELMORA-SETUP.DLL VELMORA-SETTINGS.EXE"
VERSION=${1:?$USAGE} SCR=${2:?$USAGE} ICON=${3:?$USAGE} OUT=${4:?$USAGE} SETUP=${5:?$USAGE} SETTINGS=${6:?$USAGE}
for TOOL in wixl msibuild; do
  command -v "$TOOL" >/dev/null || { echo "make-msi.sh: $TOOL is missing (bash tools/install-deps.sh windows)" >&2; exit 2; }
done
[[ "$VERSION" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-msi.sh: version \"$VERSION\" is not MAJOR.MINOR.PATCH" >&2; exit 2; }

# wixl finds the files by names relative to its folder: all of them go into
# one folder of their own.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$(dirname "$0")/../res/velmora.wxs" "$WORK/velmora.wxs"
cp "$SCR" "$WORK/velmora.scr"
cp "$ICON" "$WORK/velmora.ico"
cp "$SETUP" "$WORK/velmora-setup.dll"
cp "$SETTINGS" "$WORK/velmora-settings.exe"
# The installed files' size in KiB, rounded up, for the entry among
# installed programs.
SIZE=$(( ($(stat -c %s "$WORK/velmora.scr") + $(stat -c %s "$WORK/velmora-settings.exe") + 1023) / 1024 ))
(cd "$WORK" && wixl -a x64 -D Version="$VERSION" -D Scr=velmora.scr -D Settings=velmora-settings.exe -D Icon=velmora.ico \
  -D Setup=velmora-setup.dll -D Size="$SIZE" -o velmora.msi velmora.wxs)
# The row that finds the versions to replace, its attributes (a part of its
# key) made 513: migrate the feature states (1), VersionMax inclusive (512).
UPGRADECODE=$(msiinfo export "$WORK/velmora.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "UpgradeCode" { print $2 }')
msibuild "$WORK/velmora.msi" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
msibuild "$WORK/velmora.msi" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$UPGRADECODE', '$VERSION', 513, 'WIX_UPGRADE_DETECTED')"
mv "$WORK/velmora.msi" "$OUT"
