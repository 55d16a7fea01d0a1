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
# The same inputs give the same bytes: the ProductCode and the PackageCode
# are made from the version, a hash of every file that the installer is
# built from and its time (a different package always gets different codes,
# as Windows requires), and the times inside it (the summary's, the
# cabinet's files') are SOURCE_DATE_EPOCH, else the time of the last commit, else that of
# velmora.wxs. wixl reads neither SOURCE_DATE_EPOCH nor Package/@Id, so it
# runs under faketime at that time, and msibuild writes the PackageCode.
#
# VERSION is MAJOR.MINOR.PATCH: the build passes the project's version; the
# installer test builds an older one with it too.
set -euo pipefail
USAGE="usage: make-msi.sh VERSION VELMORA.SCR VELMORA.ICO OUT.msi VELMORA-SETUP.DLL VELMORA-SETTINGS.EXE"
VERSION=${1:?$USAGE} SCR=${2:?$USAGE} ICON=${3:?$USAGE} OUT=${4:?$USAGE} SETUP=${5:?$USAGE} SETTINGS=${6:?$USAGE}
for TOOL in wixl msibuild faketime; do
  command -v "$TOOL" >/dev/null || { echo "make-msi.sh: $TOOL is missing (bash tools/install-deps.sh windows)" >&2; exit 2; }
done
[[ "$VERSION" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-msi.sh: version \"$VERSION\" is not MAJOR.MINOR.PATCH" >&2; exit 2; }

# wixl finds the files by names relative to its folder: all of them go into
# one folder of their own.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SOURCES=$(dirname "$0")/..
cp "$SOURCES/res/velmora.wxs" "$WORK/velmora.wxs"
cp "$SCR" "$WORK/velmora.scr"
cp "$ICON" "$WORK/velmora.ico"
cp "$SETUP" "$WORK/velmora-setup.dll"
cp "$SETTINGS" "$WORK/velmora-settings.exe"
# The installed files' size in KiB, rounded up, for the entry among
# installed programs.
SIZE=$(( ($(stat -c %s "$WORK/velmora.scr") + $(stat -c %s "$WORK/velmora-settings.exe") + 1023) / 1024 ))

EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$SOURCES" log -1 --format=%ct 2>/dev/null || stat -c %Y "$SOURCES/res/velmora.wxs")}
[[ "$EPOCH" =~ ^[0-9]+$ ]] || { echo "make-msi.sh: SOURCE_DATE_EPOCH \"$EPOCH\" is not a number of seconds" >&2; exit 2; }
touch -d "@$EPOCH" "$WORK"/*
# Every file in the folder, by name and content: what wixl reads.
INPUTS=$(cd "$WORK" && LC_ALL=C sha256sum -- * | LC_ALL=C sort -k 2 | sha256sum | cut -c 1-64)
# code KIND: a GUID from the version, the inputs' hash and the time that
# the package holds (version 5's layout: its version and variant bits set).
code() {
  local HEX
  HEX=$(printf 'velmora %s %s %s %s' "$1" "$VERSION" "$INPUTS" "$EPOCH" | sha256sum | tr a-f A-F)
  printf '{%s-%s-5%s-%X%s-%s}' "${HEX:0:8}" "${HEX:8:4}" "${HEX:13:3}" $(( (16#${HEX:16:1} & 3) | 8 )) "${HEX:17:3}" "${HEX:20:12}"
}
PRODUCTCODE=$(code product) PACKAGECODE=$(code package)
AT=$(TZ=UTC date -d "@$EPOCH" '+%Y-%m-%d %H:%M:%S')
at_epoch() { TZ=UTC faketime -f "$AT" "$@"; }

(cd "$WORK" && at_epoch wixl -a x64 -D Version="$VERSION" -D ProductCode="$PRODUCTCODE" \
  -D Scr=velmora.scr -D Settings=velmora-settings.exe -D Icon=velmora.ico \
  -D Setup=velmora-setup.dll -D Size="$SIZE" -o velmora.msi velmora.wxs)
at_epoch msibuild "$WORK/velmora.msi" -s "Velmora screen saver" "The Velmora developers" "x64;1033" "$PACKAGECODE"
# The row that finds the versions to replace, its attributes (a part of its
# key) made 513: migrate the feature states (1), VersionMax inclusive (512).
UPGRADECODE=$(msiinfo export "$WORK/velmora.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "UpgradeCode" { print $2 }')
at_epoch msibuild "$WORK/velmora.msi" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
at_epoch msibuild "$WORK/velmora.msi" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('$UPGRADECODE', '$VERSION', 513, 'WIX_UPGRADE_DETECTED')"
mv "$WORK/velmora.msi" "$OUT"
