# cmake --install puts velmora, velmora.xml, the manual pages and
# velmora-render in GNUInstallDirs' folders below the prefix (--prefix and
# DESTDIR both honoured); the settings name velmora, describe it ending with
# the version and year, and pass it only options that it takes, at each
# slider's low, high and default value; the manual pages render without a
# warning.
# Usage: install_test.sh BUILD_DIR
. "$(dirname "$0")/xtest.sh"
BUILD=$1

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 || fail "cmake --install --prefix: $(cat "$WORK/install.log")"
DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
  fail "DESTDIR cmake --install: $(cat "$WORK/install.log")"
for ROOT in "$WORK/prefix" "$WORK/stage/usr"; do
  for FILE in libexec/xscreensaver/velmora bin/velmora-render share/xscreensaver/config/velmora.xml \
    share/man/man6/velmora.6.gz share/man/man1/velmora-render.1.gz; do
    if [ -f "$ROOT/$FILE" ]; then pass "${ROOT#"$WORK"/}/$FILE"; else fail "no ${ROOT#"$WORK"/}/$FILE"; fi
  done
done
PROGRAM="$WORK/stage/usr/libexec/xscreensaver/velmora"
SETTINGS="$WORK/stage/usr/share/xscreensaver/config/velmora.xml"
[ -x "$PROGRAM" ] || fail "velmora is not executable"

if grep -q '<screensaver name="velmora" _label="Velmora">' "$SETTINGS" && grep -q '</screensaver>' "$SETTINGS"; then
  pass "velmora.xml names velmora, labelled Velmora"
else
  fail "velmora.xml does not name velmora"
fi
VERSION=$("$PROGRAM" --help | head -n 1 | sed -n 's/^velmora \([0-9.]*\):.*/\1/p')
LAST=$(sed -n '/<_description>/,/<\/_description>/p' "$SETTINGS" | grep -v '_description>' | grep . | tail -n 1)
if [ -n "$VERSION" ] && [[ "$LAST" =~ ^Written\ by\ .*\;\ [0-9]{4}\.\ Version\ $VERSION\.$ ]]; then
  pass "the description ends: $LAST"
else
  fail "the description ends \"$LAST\", not with the year and version $VERSION"
fi

# Every argument that the settings pass, followed by --help: velmora reads
# the arguments in order, so an option or value it does not take fails
# before --help. A slider's argument is tried at its low, high and default.
ARGS=$(grep -o 'arg[a-z-]*="[^"%]*"' "$SETTINGS" | sed 's/^[^"]*"\(.*\)"$/\1/' | tr '\n' ' ')
# shellcheck disable=SC2086
if "$PROGRAM" $ARGS --help >/dev/null 2>"$WORK/args.err"; then
  pass "velmora takes the arguments of its settings: $ARGS"
else
  fail "velmora refuses the arguments of its settings ($ARGS): $(cat "$WORK/args.err")"
fi
SLIDERS=$(tr '\n' ' ' <"$SETTINGS" | grep -o '<number [^>]*>')
[ -n "$SLIDERS" ] || fail "velmora.xml has no sliders"
while read -r SLIDER; do
  [ -n "$SLIDER" ] || continue
  ARG=$(sed -n 's/.* arg="\([^"]*\)".*/\1/p' <<<"$SLIDER")
  for FIELD in low high default; do
    VALUE=$(sed -n "s/.* $FIELD=\"\\([^\"]*\\)\".*/\\1/p" <<<"$SLIDER")
    # shellcheck disable=SC2086
    if [ -n "$VALUE" ] && "$PROGRAM" ${ARG//%/$VALUE} --help >/dev/null 2>"$WORK/args.err"; then
      pass "velmora takes ${ARG//%/$VALUE} ($FIELD)"
    else
      fail "velmora refuses ${ARG//%/$VALUE} ($FIELD of the slider): $(cat "$WORK/args.err")"
    fi
  done
done <<<"${SLIDERS//>/>$'\n'}"

for PAGE in man6/velmora.6.gz man1/velmora-render.1.gz; do
  zcat "$WORK/stage/usr/share/man/$PAGE" >"$WORK/page"
  if groff -man -ww -z "$WORK/page" 2>"$WORK/groff.err" && [ ! -s "$WORK/groff.err" ] &&
    MANWIDTH=80 man -l "$WORK/page" >"$WORK/page.txt" 2>"$WORK/man.err" && [ ! -s "$WORK/man.err" ]; then
    pass "$PAGE renders without a warning"
  else
    fail "$PAGE: $(cat "$WORK/groff.err" "$WORK/man.err")"
  fi
done
# velmora(6) has the sections of stock pages and names every option that
# --help lists.
zcat "$WORK/stage/usr/share/man/man6/velmora.6.gz" | sed 's/\\-/-/g' >"$WORK/velmora.6"
MISSING=""
for OPTION in $("$PROGRAM" --help | grep -o '^  -[a-z-]*' | tr -d ' '); do
  grep -q -- "-$OPTION\b" "$WORK/velmora.6" || MISSING="$MISSING $OPTION"
done
for SECTION in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "SEE ALSO"; do
  grep -q "^\.SH $SECTION" "$WORK/velmora.6" || MISSING="$MISSING section:$SECTION"
done
grep -q 'xscreensaver (1)' "$WORK/velmora.6" && grep -q 'velmora-render (1)' "$WORK/velmora.6" || MISSING="$MISSING see-also"
# The line for the daemon's programs: list, as ~/.xscreensaver takes it,
# in the page as man shows it.
man -l "$WORK/stage/usr/share/man/man6/velmora.6.gz" 2>/dev/null | grep -qF '"Velmora"  velmora --root  \n\' ||
  MISSING="$MISSING programs-line"
if [ -z "$MISSING" ]; then pass "velmora(6) has every section and every option of --help"; else fail "velmora(6) lacks:$MISSING"; fi
finish
