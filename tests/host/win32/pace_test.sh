# The pace that a user chooses under HKCU\Software\Velmora, in the real
# velmora.scr under Wine, in a prefix of its own (the values must not reach
# the other tests):
#   - Speed=600 (600 steps a frame, a frame every 20 ms: a cycle takes about
#     33 s): from 4 s after the start the screen changes at every look and
#     its ink only grows, where the unpaced saver, whose cycle is drawn in
#     under a second, would be resting or wiping;
#   - Linger=60 with Speed=1000001 (the first frame draws a whole cycle) and
#     with Speed=0 (frames of steps without waits): the picture then at rest
#     is velmora-render's canvas of the first cycle, pixel for pixel, and it
#     is still there when the unpaced saver's two seconds of rest would long
#     be over;
#   - a Speed that is no REG_DWORD, with Linger=60: the saver is unpaced, as
#     by default: a cycle's canvas rests and is gone in seconds. As text the
#     value is out of range even if its bytes were read as a number; as
#     bytes it holds 600 as a REG_DWORD would, so only the type tells.
# Usage: pace_test.sh VELMORA_SCR SAVERPROBE VELMORA_RENDER SECONDSPROBE
. "$(dirname "$0")/winetest.sh"
SCR=$1 PROBE=$2 RENDER=$3 SECONDSPROBE=$4
need_environment

WORK=$TESTWORK
make_wine_prefix "$TESTWORK/prefix"
SIZE=$(root_size)
BYTES=$(screen_bytes)
PACEKEY='HKCU\Software\Velmora'

# set_pace NAME=TYPE:DATA...: of Speed, Delay and Linger just these values,
# each read back (set_registry_value); the return is 1 when one is not.
set_pace() {
  local VALUE NAME GIVEN
  for VALUE in "$@"; do
    NAME=${VALUE%%=*} GIVEN=${VALUE#*=}
    set_registry_value "$PACEKEY" "$NAME" "${GIVEN%%:*}" "${GIVEN#*:}" || return 1
  done
  for NAME in Speed Delay Linger; do
    [[ " $* " == *" $NAME="* ]] || set_registry_value "$PACEKEY" "$NAME" absent || return 1
  done
}

# The share of white pixels in an 8-bit RGB screen file, in millionths.
white_share() {
  convert -size "$SIZE" -depth 8 "rgb:$1" -fill black +opaque white -format '%[fx:int(mean * 1000000)]' info:
}

# --- Speed=600: still drawing 4 s after the start. As before the other
# starts, a Wine program runs between the pointer's move and the saver's
# start: once, on two loaded cores, this start, then without one, showed no
# saver window in 60 s while the others passed.
if set_pace Speed=REG_DWORD:600; then
  xdo mousemove --sync 512 384
  read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
  START=$(now_ms)
  start_saver_run "$PROBE" 600 "$SCR" /s
  if find_window SCREENSAVER 60 >/dev/null; then
    wait_for 30 eval '[ $(( $(now_ms) - START )) -ge 4000 ]'
    LOOKS=0 CHANGED=0 GREW=0 PREVIOUS="" PREVIOUSWHITE="" FIRSTWHITE="" WHITE="" LOOKFAILURES=0
    # Looks for two seconds, and at least five of them, while the saver's
    # cycle of about 33 s lasts.
    while saver_running && [ $(( $(now_ms) - START )) -lt 30000 ] &&
      { [ $(( $(now_ms) - START )) -lt 6000 ] || [ "$LOOKS" -lt 5 ]; }; do
      if look "$WORK/look.rgb" "$BYTES"; then
        LOOKS=$((LOOKS + 1))
        HASH=$(md5sum <"$WORK/look.rgb")
        WHITE=$(white_share "$WORK/look.rgb")
        [ -n "$FIRSTWHITE" ] || FIRSTWHITE=$WHITE
        if [ -n "$PREVIOUS" ]; then
          [ "$HASH" != "$PREVIOUS" ] && CHANGED=$((CHANGED + 1))
          [ "$WHITE" -gt "$PREVIOUSWHITE" ] && GREW=$((GREW + 1))
        fi
        PREVIOUS=$HASH PREVIOUSWHITE=$WHITE
      fi
      sleep 0.2
    done
    echo "     $LOOKS looks from 4 s after the start, white share $FIRSTWHITE to $WHITE millionths$(failed_looks)"
    if [ "$LOOKS" -ge 5 ] && [ "$CHANGED" -eq $((LOOKS - 1)) ]; then
      pass "Speed=600: from 4 s after the start the picture changes at every look"
    else
      fail "Speed=600: the picture changed between $CHANGED of $((LOOKS - 1)) pairs of looks$(failed_looks)"
    fi
    if [ "$LOOKS" -ge 5 ] && [ "$GREW" -eq 0 ] && [ "$FIRSTWHITE" -lt 1000000 ] && [ "$WHITE" -lt "$FIRSTWHITE" ]; then
      pass "Speed=600: the picture is still being drawn: its ink only grows, no white pass"
    else
      fail "Speed=600: the white share grew between $GREW pairs of looks (first $FIRSTWHITE, last $WHITE)"
    fi
  else
    fail "Speed=600: no saver window ($(saver_running && echo "the saver runs" || echo "the saver ended: $(tr -d '\r' <"$RUNOUTPUT" | head -c 300)"))"
  fi
  close_saver "Speed=600"
fi

# Name | values | what the rest must show.
CASES=(
  "Speed=1000001|Speed=REG_DWORD:1000001 Linger=REG_DWORD:60|rest_lingers"
  "Speed=0|Speed=REG_DWORD:0 Linger=REG_DWORD:60|rest_lingers"
  "Speed as text|Speed=REG_SZ:600 Linger=REG_DWORD:60|rest_ends"
  "Speed as bytes|Speed=REG_BINARY:58020000 Linger=REG_DWORD:60|rest_ends"
)
for CASE in "${CASES[@]}"; do
  IFS='|' read -r NAME VALUES EXPECT <<<"$CASE"
  # shellcheck disable=SC2086
  set_pace $VALUES || continue
  xdo mousemove --sync 512 384
  read_saver_clock || fail "the saver's clock: secondsprobe printed none in 30 s"
  start_saver_run "$PROBE" 600 "$SCR" /s
  if wait_for_rest_canvas "$SIZE+0+0" "$SIZE" 120; then
    "$EXPECT" "$NAME"
  else
    fail "$NAME: the screen at rest: $RESTERROR"
    keep_file "$WORK/rest.png" "pace-${NAME// /-}-failed.png"
  fi
  close_saver "$NAME"
done

# The README's own console lines, as a user copies them: the first sets
# Speed 600, the second takes the whole key away. Each is run as written,
# again until the registry reads what it did (see set_registry_value).
README=$(dirname "$0")/../../../README.md
mapfile -t LINES < <(sed -n '/^```bat$/,/^```$/{/^reg /p}' "$README")
if [ "${#LINES[@]}" -ne 2 ]; then
  fail "the README's console block: ${#LINES[@]} reg lines, not 2"
else
  for CASE in "0|REG_DWORD 0x258" "1|"; do
    INDEX=${CASE%%|*} WANT=${CASE#*|} DEADLINE=$(( $(now_ms) + 60000 ))
    # shellcheck disable=SC2086
    until wine ${LINES[$INDEX]} >/dev/null 2>&1; [ "$(registry_value "$PACEKEY" Speed)" = "$WANT" ]; do
      [ "$(now_ms)" -lt "$DEADLINE" ] || break
    done
    READ=$(registry_value "$PACEKEY" Speed)
    if [ "$READ" = "$WANT" ]; then
      pass "the README's line \"${LINES[$INDEX]}\": Speed reads [${WANT:-no key}]"
    else
      fail "the README's line \"${LINES[$INDEX]}\": Speed reads [${READ:-no key}], not [${WANT:-no key}]"
    fi
  done
fi
finish
