# The steps that the tests of velmora-wayland share, on top of testenv.sh:
# private compositors (headless sway, weston headless or on Xvfb), each in a
# runtime folder of its own, clients run in them, outputs sized, added and
# photographed, and pictures compared with velmora-render's. Sourced, by
# bash.
#
# sway refuses to run as root, and a compositor's clients must be its own
# user's, so when the tests run as root every compositor and every client
# runs as the user nobody (CLIENTUSER); run by another user they run as
# that user. The runtime folder (mode 0700) belongs to that user; the
# scratch folder TESTWORK is opened to it, for the files it writes and the
# programs it runs. Everything started here ends with end_started, and each
# runtime folder goes with it.
. "$(dirname "${BASH_SOURCE[0]}")/testenv.sh"

CLIENTUSER=65534
chmod 0755 "$TESTWORK"
SWAYPID="" WESTONPID=""
RUNTIMES=()
at_end end_compositors

# ASCLIENT: the words that run a command as the compositors' user, with
# the environment of this shell (WAYLAND_DISPLAY and XDG_RUNTIME_DIR say
# which compositor). setpriv execs, so a command started in the background
# through them keeps its own process id; as_client runs one in the
# foreground.
ASCLIENT=()
[ "$(id -u)" -ne 0 ] || ASCLIENT=(setpriv --reuid="$CLIENTUSER" --regid="$CLIENTUSER" --clear-groups --)
as_client() { "${ASCLIENT[@]}" "$@"; }

# make_runtime: a fresh runtime folder for one compositor, as RUNTIME.
make_runtime() {
  RUNTIME=$(mktemp -d /tmp/velmora-wayland-runtime.XXXXXX)
  chmod 0700 "$RUNTIME"
  [ "$(id -u)" -ne 0 ] || chown "$CLIENTUSER:$CLIENTUSER" "$RUNTIME"
  RUNTIMES+=("$RUNTIME")
}

# The compositors end before their runtime folders go.
end_compositors() {
  local R
  stop_weston
  stop_sway
  for R in "${RUNTIMES[@]}"; do rm -rf "$R"; done
  RUNTIMES=()
}

# A compositor's start with none of this shell's displays: the backend is
# chosen by the variables given, not by a display it would find.
COMPOSITORENV=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET)

# start_sway OUTPUTS: a headless sway with OUTPUTS outputs (HEADLESS-1 on;
# 1280x720 each until sized), rendering with pixman, no input devices, no
# Xwayland, no bar, no background, as SWAYPID; its clients' environment
# (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK) is exported. Waits for its
# answer to swaymsg up to 30 seconds; on failure its log goes to standard
# error and the return is 1.
start_sway() {
  make_runtime
  local CONFIG=$TESTWORK/sway.config LOG=$TESTWORK/sway.$RANDOM.log
  printf '%s\n' "xwayland disable" >"$CONFIG"
  chmod 0644 "$CONFIG"
  export XDG_RUNTIME_DIR=$RUNTIME SWAYSOCK=$RUNTIME/sway.sock
  unset WAYLAND_DISPLAY
  start_background "${COMPOSITORENV[@]}" XDG_RUNTIME_DIR="$RUNTIME" SWAYSOCK="$SWAYSOCK" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS="$1" "${ASCLIENT[@]}" sway --config "$CONFIG" \
    >"$LOG" 2>&1
  SWAYPID=$STARTEDPID
  if ! wait_for 30 sway_ready; then
    echo "sway did not start: $(tail -n 20 "$LOG")" >&2
    stop_sway
    return 1
  fi
  export WAYLAND_DISPLAY
  WAYLAND_DISPLAY=$(sway_socket)
}

# The Wayland socket of the runtime folder's sway (wayland-1 in a fresh
# folder, the first name wlroots tries).
sway_socket() {
  local S
  for S in "$XDG_RUNTIME_DIR"/wayland-*; do
    case $S in *.lock) ;; *) [ -S "$S" ] && { basename "$S"; return 0; } ;; esac
  done
  return 1
}

sway_ready() {
  kill -0 "$SWAYPID" 2>/dev/null && sway_socket >/dev/null && sway_msg -t get_version >/dev/null 2>&1
}

stop_sway() {
  [ -n "$SWAYPID" ] || return 0
  kill -CONT "$SWAYPID" 2>/dev/null || true
  stop_started "$SWAYPID"
  SWAYPID=""
}

# swaymsg, never left hanging on a compositor that does not answer.
sway_msg() { timeout 10 "${ASCLIENT[@]}" swaymsg "$@"; }

# output_names: the names of the outputs, one a line, in the layout's order.
output_names() { sway_msg -p -t get_outputs | awk '/^Output /{ print $2 }'; }

# output_size NAME: the output's current mode as WxH.
output_size() {
  sway_msg -p -t get_outputs | awk -v N="$1" '/^Output /{ O = $2 } O == N && /Current mode:/ { print $3; exit }'
}

# size_output NAME WxH: the output's mode set, and waited for.
size_output() {
  local NAME=$1 SIZE=$2
  sway_msg output "$NAME" mode "$SIZE" >/dev/null || return 1
  wait_for 10 eval '[ "$(output_size "$NAME")" = "$SIZE" ]'
}

# add_output: a new headless output; NEWOUTPUT is its name.
add_output() {
  local BEFORE
  BEFORE=$(output_names)
  sway_msg create_output >/dev/null || return 1
  wait_for 10 eval 'NEWOUTPUT=$(output_names | grep -vxF "$BEFORE" | head -n 1) && [ -n "$NEWOUTPUT" ]'
}

# output_rgb NAME: the output's pixels as 8-bit RGB, red first, on standard
# output (grim's PPM without its header), or nothing when grim fails.
output_rgb() {
  local SHOT=$TESTWORK/output.ppm
  timeout 20 "${ASCLIENT[@]}" grim -t ppm -o "$1" - >"$SHOT" 2>/dev/null || return 1
  convert "$SHOT" -depth 8 rgb:-
}

# output_shows NAME FILE: the output shows exactly the RGB picture in FILE.
output_shows() { output_rgb "$1" | cmp -s - "$2"; }

# The colour of sway's bare outputs, where no surface covers them.
UNCOVERED=3f3f3f

# output_uncovered NAME: every pixel of the output is sway's bare colour.
output_uncovered() {
  local SHOT=$TESTWORK/bare.ppm
  timeout 20 "${ASCLIENT[@]}" grim -t ppm -o "$1" - >"$SHOT" 2>/dev/null || return 1
  [ "$(convert "$SHOT" -fill black -opaque "#$UNCOVERED" -format '%[fx:maxima]' info:)" = 0 ]
}

# output_covered NAME: no pixel of the output is sway's bare colour.
output_covered() {
  local SHOT=$TESTWORK/covered.ppm
  timeout 20 "${ASCLIENT[@]}" grim -t ppm -o "$1" - >"$SHOT" 2>/dev/null || return 1
  [ "$(convert "$SHOT" -fill white +opaque "#$UNCOVERED" -fill black -opaque "#$UNCOVERED" -format '%[fx:minima]' info:)" = 1 ]
}

# reference_rgb SEED WxH STEPS FILE: velmora-render's picture for the seed,
# size and steps, as raw RGB in FILE (RENDER names velmora-render).
reference_rgb() {
  "$RENDER" --seed "$1" --size "$2" --steps "$3" --out "$TESTWORK/reference.bmp" >/dev/null || return 1
  convert "$TESTWORK/reference.bmp" -alpha off -depth 8 "rgb:$4"
}

# start_weston BACKEND W H [OPTIONS...]: weston with BACKEND (headless:
# its own output of W x H, no seat; x11: a W x H window on the X display
# of this shell's DISPLAY, whose keyboard and pointer it takes on as its
# seat's), rendering with pixman, with desktop-shell and the screenshooter
# (--debug), never blanking, as WESTONPID, on the socket WESTONDISPLAY in a
# runtime folder of its own (XDG_RUNTIME_DIR of its clients:
# WESTONRUNTIME). Waits for its socket up to 30 seconds.
start_weston() {
  local BACKEND=$1 WIDTH=$2 HEIGHT=$3 LOG=$TESTWORK/weston.$RANDOM.log
  shift 3
  make_runtime
  WESTONRUNTIME=$RUNTIME WESTONDISPLAY=velmora-weston
  start_background "${COMPOSITORENV[@]}" XDG_RUNTIME_DIR="$RUNTIME" ${DISPLAY:+DISPLAY="$DISPLAY"} "${ASCLIENT[@]}" \
    weston --backend="$BACKEND-backend.so" --use-pixman --width="$WIDTH" --height="$HEIGHT" \
    --socket="$WESTONDISPLAY" --debug --idle-time=0 --no-config "$@" >"$LOG" 2>&1
  WESTONPID=$STARTEDPID
  if ! wait_for 30 eval '[ -S "$WESTONRUNTIME/$WESTONDISPLAY" ] && in_weston timeout 10 weston-info >/dev/null 2>&1'; then
    echo "weston did not start: $(tail -n 20 "$LOG")" >&2
    stop_weston
    return 1
  fi
}

stop_weston() {
  [ -n "$WESTONPID" ] || return 0
  stop_started "$WESTONPID"
  WESTONPID=""
}

# in_weston COMMAND...: COMMAND as a client of the last weston.
in_weston() { XDG_RUNTIME_DIR=$WESTONRUNTIME WAYLAND_DISPLAY=$WESTONDISPLAY as_client "$@"; }

# weston_rgb: weston's output as 8-bit RGB on standard output, taken by
# weston-screenshooter (which weston allows with --debug) into a folder of
# its own.
weston_rgb() {
  local SHOTS=$TESTWORK/westonshots
  rm -rf "$SHOTS"
  mkdir -m 0777 "$SHOTS"
  (cd "$SHOTS" && in_weston timeout 20 weston-screenshooter >/dev/null 2>&1) || return 1
  local SHOT
  SHOT=$(ls "$SHOTS"/*.png 2>/dev/null | head -n 1)
  [ -n "$SHOT" ] || return 1
  convert "$SHOT" -alpha off -depth 8 rgb:-
}

weston_shows() { weston_rgb | cmp -s - "$1"; }
