# The real daemon: Debian's xscreensaver on a private Xvfb, configured with
# velmora (with --fps, as the settings program passes it) as its only display
# program. "xscreensaver-command -activate"
# must have it start velmora on the daemon's own window, the screen must
# show ribbons, and "-deactivate" must stop velmora (the time taken is shown) with
# nothing on its standard error.
#
# The daemon refuses to start display programs as root, so as root the test
# runs it as the system user velmora-xss, made on first use and kept (other
# runs may be using it). It skips, saying why, when it cannot.
# Usage: daemon_test.sh VELMORA
. "$(dirname "$0")/xtest.sh"
VELMORA=$1
SKIPCODE=77
DAEMONUSER=velmora-xss
DAEMONPID=""

skip() {
  echo "SKIP $*"
  stop_daemon
  exit "$SKIPCODE"
}

for PROGRAM in xscreensaver xscreensaver-command; do
  command -v "$PROGRAM" >/dev/null || skip "$PROGRAM is not installed (tools/install-deps.sh installs it)"
done

# A folder that the daemon's user can read: velmora, its settings and logs.
DAEMONDIR=$(mktemp -d /tmp/velmora-daemon.XXXXXX)
at_end 'stop_daemon; rm -rf "$DAEMONDIR"'
chmod 755 "$DAEMONDIR"
mkdir "$DAEMONDIR/home"
cp "$VELMORA" "$DAEMONDIR/velmora"
chmod 755 "$DAEMONDIR/velmora"

AS_USER=()
if [ "$(id -u)" -eq 0 ]; then
  command -v runuser >/dev/null || skip "runuser is missing, and the daemon does not run display programs as root"
  if ! id "$DAEMONUSER" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$DAEMONUSER" 2>"$WORK/useradd.err" ||
      id "$DAEMONUSER" >/dev/null 2>&1 ||
      skip "cannot make the user $DAEMONUSER: $(cat "$WORK/useradd.err")"
  fi
  chown "$DAEMONUSER" "$DAEMONDIR/home"
  AS_USER=(runuser -u "$DAEMONUSER" --)
fi
as_daemon_user() { "${AS_USER[@]}" env HOME="$DAEMONDIR/home" DISPLAY="$DISPLAY" "$@"; }

stop_daemon() {
  if [ -n "$DAEMONPID" ]; then
    as_daemon_user xscreensaver-command -exit >/dev/null 2>&1
    wait_for 5 eval '! kill -0 "$DAEMONPID" 2>/dev/null' || kill -KILL "$DAEMONPID" 2>/dev/null
    wait "$DAEMONPID" 2>/dev/null
  fi
  DAEMONPID=""
}

new_screen 800x600x24
cat >"$DAEMONDIR/home/.xscreensaver" <<SETTINGS
mode: one
selected: 0
timeout: 0:30:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
grabDesktopImages: False
grabVideoFrames: False
chooseRandomImages: False
programs: "Velmora" $DAEMONDIR/velmora --root --fps --seed 12345 --steps 20000 2>>$DAEMONDIR/velmora.err \\n
SETTINGS
[ -n "${AS_USER[*]}" ] && chown "$DAEMONUSER" "$DAEMONDIR/home/.xscreensaver"
touch "$DAEMONDIR/velmora.err"
chmod 666 "$DAEMONDIR/velmora.err"

as_daemon_user xscreensaver -no-splash -verbose >"$DAEMONDIR/daemon.log" 2>&1 &
DAEMONPID=$!
if ! wait_for 20 eval 'as_daemon_user xscreensaver-command -version >/dev/null 2>&1'; then
  fail "the daemon did not answer: $(tail -n 5 "$DAEMONDIR/daemon.log")"
  finish
fi

as_daemon_user xscreensaver-command -activate >/dev/null 2>&1
# The daemon's own log names the process and the window it started.
launched() { grep -q 'forked ".*velmora --root.*" in pid [0-9]* on window 0x' "$DAEMONDIR/daemon.log"; }
if ! wait_for 20 launched; then
  fail "the daemon never started velmora: $(tail -n 5 "$DAEMONDIR/daemon.log")"
  finish
fi
LINE=$(grep 'forked ".*velmora --root.*" in pid' "$DAEMONDIR/daemon.log" | tail -n 1)
HACKPID=$(echo "$LINE" | sed 's/.* in pid \([0-9]*\) on window.*/\1/')
HACKWINDOW=$(echo "$LINE" | sed 's/.* on window \(0x[0-9a-fA-F]*\).*/\1/')
hack_running() { [ -d "/proc/$HACKPID" ] && [ "$(cut -c1 <<<"$(ps -o stat= -p "$HACKPID" 2>/dev/null)")" != "Z" ]; }
wait_for 5 eval '[ "$(readlink "/proc/$HACKPID/exe")" = "$DAEMONDIR/velmora" ]'
if [ "$(readlink "/proc/$HACKPID/exe")" = "$DAEMONDIR/velmora" ]; then
  pass "-activate: the daemon started velmora (pid $HACKPID, user $(ps -o user= -p "$HACKPID" | tr -d ' '))"
else
  fail "-activate: pid $HACKPID is $(readlink "/proc/$HACKPID/exe"), not velmora"
fi
GIVEN=$(tr '\0' '\n' <"/proc/$HACKPID/environ" 2>/dev/null | sed -n 's/^XSCREENSAVER_WINDOW=//p')
if [ -n "$GIVEN" ] && [ "$((GIVEN))" = "$((HACKWINDOW))" ]; then
  pass "velmora was given the daemon's window $HACKWINDOW in XSCREENSAVER_WINDOW"
else
  fail "XSCREENSAVER_WINDOW was \"$GIVEN\", the daemon's window $HACKWINDOW"
fi
# The picture of seed 12345 holds after 20,000 steps (the programs line
# above), its shares of white, black and colour far from the bounds of
# shows_ribbons, so the look finds it whenever it comes.
if wait_for 30 window_shows_ribbons root "$WORK/daemon.png"; then
  pass "the screen shows ribbons ($SHOTINFO)"
else
  fail "the screen shows no ribbons ($SHOTINFO)"
fi

as_daemon_user xscreensaver-command -deactivate >/dev/null 2>&1
ASKED=$(now_ms)
# A deadline that a slow machine meets too; the time taken is shown.
if wait_for 20 eval '! hack_running'; then
  pass "-deactivate: velmora gone after $(( $(now_ms) - ASKED )) ms"
else
  fail "-deactivate: velmora still running after 20 s"
fi
if [ -s "$DAEMONDIR/velmora.err" ]; then
  fail "velmora wrote to standard error: $(cat "$DAEMONDIR/velmora.err")"
else
  pass "nothing on velmora's standard error"
fi
if grep -q "pid $HACKPID .*\(abnormally\|signal\)" "$DAEMONDIR/daemon.log"; then
  fail "the daemon saw velmora end badly: $(grep "pid $HACKPID" "$DAEMONDIR/daemon.log" | tail -n 1)"
fi

cp "$DAEMONDIR/daemon.log" "$WORK/daemon.log"
stop_daemon
echo "     the daemon on velmora: $(grep -c "velmora\|pid $HACKPID" "$WORK/daemon.log") lines, the last: $(grep "pid $HACKPID" "$WORK/daemon.log" | tail -n 1)"
finish
