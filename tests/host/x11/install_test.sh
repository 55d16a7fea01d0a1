# cmake --install puts velmora where Debian's xscreensaver looks for display
# programs, and velmora.xml where it looks for their settings; the settings
# name velmora, say what it is in one line and pass it no option that it
# does not have.
# Usage: install_test.sh BUILD_DIR
. "$(dirname "$0")/xtest.sh"
BUILD=$1
DESTDIR="$WORK/stage" cmake --install "$BUILD" >"$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
PROGRAM="$WORK/stage/usr/libexec/xscreensaver/velmora"
SETTINGS="$WORK/stage/usr/share/xscreensaver/config/velmora.xml"
if [ -x "$PROGRAM" ]; then pass "velmora in /usr/libexec/xscreensaver"; else fail "no velmora in /usr/libexec/xscreensaver"; fi
if [ -f "$SETTINGS" ]; then pass "velmora.xml in /usr/share/xscreensaver/config"; else fail "no velmora.xml in /usr/share/xscreensaver/config"; fi

if grep -q '<screensaver name="velmora" _label="Velmora">' "$SETTINGS" && grep -q '</screensaver>' "$SETTINGS"; then
  pass "velmora.xml names velmora, labelled Velmora"
else
  fail "velmora.xml does not name velmora"
fi
DESCRIPTION=$(sed -n '/<_description>/,/<\/_description>/p' "$SETTINGS" | grep -v '_description>' | grep -c .)
if [ "$DESCRIPTION" = 1 ]; then pass "a one-line description"; else fail "the description has $DESCRIPTION lines"; fi
# Every argument that the settings pass, followed by --help: velmora reads
# the arguments in order, so an option it does not have fails before --help.
ARGS=$(grep -o 'arg[a-z-]*="[^"]*"' "$SETTINGS" | sed 's/^[^"]*"\(.*\)"$/\1/' | tr '\n' ' ')
# shellcheck disable=SC2086
if "$PROGRAM" $ARGS --help >/dev/null 2>"$WORK/args.err"; then
  pass "velmora takes the arguments of its settings: $ARGS"
else
  fail "velmora refuses the arguments of its settings ($ARGS): $(cat "$WORK/args.err")"
fi
finish
