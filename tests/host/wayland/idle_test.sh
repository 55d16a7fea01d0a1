# velmora-wayland as the screen saver of swayidle on headless sway:
# started after 2 seconds without input, covering the output with its
# picture, ended by a key; and after the next 2 idle seconds started again.
# Then the swayidle lines that the README and the manual give, as written,
# lock on time while the saver shows.
# Usage: idle_test.sh VELMORA_WAYLAND VELMORA_RENDER SOURCEDIR
. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2 SOURCES=$3
SEED=99 STEPS=20000

new_sway 1 320x240
reference_rgb "$SEED" 320x240 "$STEPS" "$WORK/reference.rgb"
# Each start of the saver writes its process id first: the saver is not a
# child of this shell.
PIDS=$WORK/saver.pids
: >"$PIDS"
chmod 0666 "$PIDS"
STARTED=$(now_ms)
start_background "${ASCLIENT[@]}" swayidle -w timeout 2 \
  "echo \$\$ >>'$PIDS'; exec '$VELMORA' --seed $SEED --steps $STEPS" >"$WORK/swayidle.out" 2>&1
IDLEPID=$STARTEDPID

saver_pid() { sed -n "${1}p" "$PIDS"; }
saver_gone() { ! kill -0 "$(saver_pid "$1")" 2>/dev/null; }

for ROUND in 1 2; do
  if wait_for 30 eval '[ -n "$(saver_pid $ROUND)" ]'; then
    WAITED=$(( $(now_ms) - STARTED ))
    # The idle time cannot have run out before 2 seconds.
    if [ "$WAITED" -ge 2000 ]; then
      pass "round $ROUND: swayidle started velmora-wayland after $WAITED ms without input"
    else
      fail "round $ROUND: velmora-wayland started after $WAITED ms, before 2 s without input"
    fi
    if wait_for 60 output_shows HEADLESS-1 "$WORK/reference.rgb"; then
      pass "round $ROUND: the output shows velmora-render's picture"
    else
      fail "round $ROUND: the output never showed velmora-render's picture"
    fi
    STARTED=$(now_ms)
    press_key q
    if wait_for 20 saver_gone "$ROUND"; then
      pass "round $ROUND: a key ended it"
    else
      fail "round $ROUND: a key did not end it"
      kill -KILL "$(saver_pid "$ROUND")" 2>/dev/null
    fi
    if wait_for 20 output_uncovered HEADLESS-1; then
      pass "round $ROUND: the output is bare again"
    else
      fail "round $ROUND: the output is still covered"
    fi
  else
    fail "round $ROUND: swayidle never started velmora-wayland: $(cat "$WORK/swayidle.out")"
  fi
done
stop_started "$IDLEPID"

# The documents' swayidle lines, each joined where it continues on the next
# line: the README's shell block, the manual's example (its "\-" a dash).
readme_line() { awk '/^ *swayidle +-/{ on = 1 } on { sub(/^ +/, ""); sub(/ *\\$/, " "); printf "%s", $0; if ($0 !~ / $/) exit }' "$SOURCES/README.md"; }
manual_line() {
  sed 's/\\-/-/g; s/\\\\$/\\/' "$SOURCES/host/wayland/velmora-wayland.6.in" |
    awk '/^ *swayidle +-/{ on = 1 } on { sub(/^ +/, ""); sub(/ *\\$/, " "); printf "%s", $0; if ($0 !~ / $/) exit }'
}

# Each line runs as written, with its timeouts cut to 1 and 3 seconds, and
# with velmora-wayland and swaylock found first in a folder of stand-ins:
# the saver's writes its process id and runs the real one; the locker's
# leaves a mark that says whether the saver still runs when it comes.
BIN=$WORK/bin
mkdir -p "$BIN"
chmod 0755 "$BIN"
printf '#!/bin/sh\necho $$ >>"%s"\nexec "%s" --seed %s --steps %s\n' "$PIDS" "$VELMORA" "$SEED" "$STEPS" >"$BIN/velmora-wayland"
printf '#!/bin/sh\nif kill -0 "$(tail -n 1 "%s")" 2>/dev/null; then echo running; else echo gone; fi >>"%s"\n' \
  "$PIDS" "$WORK/lock.mark" >"$BIN/swaylock"
chmod 0755 "$BIN/velmora-wayland" "$BIN/swaylock"
for DOCUMENT in readme manual; do
  LINE=$(${DOCUMENT}_line)
  case $LINE in
    *"timeout 300 "*"timeout 900 "*swaylock*) ;;
    *) fail "$DOCUMENT: no swayidle line with a saver at 300 s and a locker at 900 s: $LINE"; continue ;;
  esac
  : >"$PIDS"
  rm -f "$WORK/lock.mark"
  : >"$WORK/lock.mark"
  chmod 0666 "$WORK/lock.mark"
  SHORT=${LINE//timeout 300 /timeout 1 }
  start_background "${ASCLIENT[@]}" env PATH="$BIN:$PATH" sh -c "${SHORT//timeout 900 /timeout 3 }" \
    >"$WORK/swayidle.out" 2>&1
  IDLEPID=$STARTEDPID
  if wait_for 30 eval '[ -s "$WORK/lock.mark" ]'; then
    if [ "$(head -n 1 "$WORK/lock.mark")" = running ] && wait_for 60 output_shows HEADLESS-1 "$WORK/reference.rgb"; then
      pass "$DOCUMENT's line locks on time while the saver shows: $LINE"
    else
      fail "$DOCUMENT's line: the locker came only after the saver had ended: $LINE"
    fi
  else
    fail "$DOCUMENT's line never started the locker: $LINE ($(cat "$WORK/swayidle.out"))"
  fi
  stop_started "$IDLEPID"
  for PID in $(cat "$PIDS"); do kill -KILL "$PID" 2>/dev/null; done
done

finish
