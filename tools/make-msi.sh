#!/usr/bin/env bash
# Builds the x64 Windows installer of velmora.scr from res/velmora.wxs with
# wixl (Debian's wixl), and gives the component UserPace the condition that
# wixl cannot write (msibuild, from msitools).
#
#   bash tools/make-msi.sh VERSION VELMORA.SCR VELMORA.ICO OUT.msi
#
# VERSION is MAJOR.MINOR.PATCH: the build passes the project's version; the
# installer test builds an older one with it too.
set -euo pipefail
USAGE="usage: make-msi.sh VERSION VELMORA.SCR VELMORA.ICO OUT.msi"
VERSION=${1:?$USAGE} SCR=${2:?$USAGE} ICON=${3:?$USAGE} OUT=${4:?$USAGE}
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
(cd "$WORK" && wixl -a x64 -D Version="$VERSION" -D Scr=velmora.scr -D Icon=velmora.ico -o velmora.msi velmora.wxs)
msibuild "$WORK/velmora.msi" -q "UPDATE \`Component\` SET \`Condition\` = 'SPEED OR REMOVE~=\"ALL\"' WHERE \`Component\` = 'UserPace'"
mv "$WORK/velmora.msi" "$OUT"
