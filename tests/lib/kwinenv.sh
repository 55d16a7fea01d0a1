# KDE Plasma's compositor for the tests of velmora-wayland, on top of
# waylandenv.sh (sourced before this): a private headless KWin, run as the
# compositors' user with a runtime folder, a home (KWin writes its
# configuration there) and a session bus of its own, and its outputs
# photographed through KWin's screenshot interface. output_rgb and
# output_uncovered here take the place of waylandenv.sh's, which use grim:
# KWin has no screencopy protocol. Sourced, by bash.
KWINPID="" KWINBUSPID=""
at_end stop_kwin

# /usr/bin/kwin_wayland carries the file capability cap_sys_resource, and a
# container without that capability cannot exec it; a copy carries none.
KWINPROGRAM=$TESTWORK/kwin_wayland
cp /usr/bin/kwin_wayland "$KWINPROGRAM"

# kwin_bus_config ADDRESS: the configuration of a session bus at ADDRESS
# with nothing to start on demand: what KWin asks for that is not running
# stays away, and nothing outlives the test.
kwin_bus_config() {
  cat <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>$1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

# start_kwin WxH OUTPUTS [locker]: a headless KWin (its virtual backend,
# OpenGL on Mesa's software renderer) with OUTPUTS outputs of WxH each,
# laid out left to right (Virtual-0 first), without global shortcuts or
# activities, and without its lock screen unless "locker" is given, as
# KWINPID; its fake input and screenshot interface open to every client.
# Its clients' environment (XDG_RUNTIME_DIR, WAYLAND_DISPLAY,
# DBUS_SESSION_BUS_ADDRESS) is exported. Ready when its clients see the
# layer shell, waited for up to 30 seconds; on failure its log goes to
# standard error and the return is 1.
start_kwin() {
  local SIZE=$1 COUNT=$2 LOG=$TESTWORK/kwin.$RANDOM.log HOMEDIR LOCKER=--no-lockscreen
  [ "${3:-}" != locker ] || LOCKER=""
  make_runtime
  HOMEDIR=$RUNTIME/home
  mkdir -m 0700 "$HOMEDIR"
  [ "$(id -u)" -ne 0 ] || chown "$CLIENTUSER:$CLIENTUSER" "$HOMEDIR"
  export XDG_RUNTIME_DIR=$RUNTIME WAYLAND_DISPLAY=velmora-kwin
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$RUNTIME/bus
  kwin_bus_config "$DBUS_SESSION_BUS_ADDRESS" >"$TESTWORK/kwin-bus.conf"
  chmod 0644 "$TESTWORK/kwin-bus.conf"
  start_background "${COMPOSITORENV[@]}" HOME="$HOMEDIR" XDG_RUNTIME_DIR="$RUNTIME" "${ASCLIENT[@]}" \
    dbus-daemon --nofork --config-file="$TESTWORK/kwin-bus.conf" >"$LOG.bus" 2>&1
  KWINBUSPID=$STARTEDPID
  if ! wait_for 30 eval '[ -S "$RUNTIME/bus" ]'; then
    echo "the session bus did not start: $(cat "$LOG.bus")" >&2
    stop_kwin
    return 1
  fi
  start_background "${COMPOSITORENV[@]}" HOME="$HOMEDIR" XDG_RUNTIME_DIR="$RUNTIME" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "${ASCLIENT[@]}" "$KWINPROGRAM" --virtual --width "${SIZE%x*}" \
    --height "${SIZE#*x}" --output-count "$COUNT" --socket "$WAYLAND_DISPLAY" --no-global-shortcuts \
    --no-kactivities ${LOCKER:+"$LOCKER"} >"$LOG" 2>&1
  KWINPID=$STARTEDPID
  if ! wait_for 30 kwin_ready; then
    echo "KWin did not start: $(tail -n 20 "$LOG")" >&2
    stop_kwin
    return 1
  fi
}

kwin_ready() {
  kill -0 "$KWINPID" 2>/dev/null && timeout 10 "${ASCLIENT[@]}" wayland-info 2>/dev/null | grep -q "'zwlr_layer_shell_v1'"
}

# KWin ends before its bus.
stop_kwin() {
  [ -n "$KWINPID" ] && stop_started "$KWINPID"
  [ -n "$KWINBUSPID" ] && stop_started "$KWINBUSPID"
  KWINPID="" KWINBUSPID=""
}

# output_rgb NAME: the output's pixels, cursor included, as 8-bit RGB, red
# first, on standard output, or nothing when KWin does not take the
# screenshot (KWINSHOT names kwinshot.py).
KWINSHOT=$(dirname "${BASH_SOURCE[0]}")/kwinshot.py
output_rgb() { timeout 20 "${ASCLIENT[@]}" /usr/bin/python3 "$KWINSHOT" "$1" 2>/dev/null; }

# output_uncovered NAME: every pixel of the output is black, the colour of
# KWin's bare outputs, which no desktop shell covers here.
output_uncovered() {
  local SHOT=$TESTWORK/bare.rgb
  output_rgb "$1" >"$SHOT" && [ -s "$SHOT" ] && [ "$(tr -d '\000' <"$SHOT" | wc -c)" = 0 ]
}
