# Shared steps of the installer's tests under Wine, sourced by msi_test.sh,
# msiremoval_test.sh and msiproperties_test.sh on top of winetest.sh: Wine's
# msiexec, the entries among installed programs, the registry read and
# written through Wine's reg, and a table's rows run side by side, each in a
# prefix of its own.
. "$(dirname "${BASH_SOURCE[0]}")/winetest.sh"

UNINSTALLKEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
DESKTOP='HKCU\Control Panel\Desktop'
PACEKEY='HKCU\Software\Velmora'
SAVERPATH='C:\windows\system32\velmora.scr'

expect_equal() {
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got \"$2\", want \"$3\""; fi
}

# msiexec ARGUMENTS...: its exit code as wine returns it.
msiexec() {
  local CODE=0
  wine msiexec "$@" >/dev/null 2>&1 || CODE=$?
  echo "$CODE"
}

# The entries among installed programs named Velmora: their product codes.
listed() { wine uninstaller --list 2>/dev/null | tr -d '\r' | sed -n 's/^\({[-0-9A-F]*}\)|||Velmora$/\1/p'; }

# The data of value $2 of key $1, as "TYPE DATA", or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v N="$2" '{ sub(/^ +/, "") } index($0, N " ") == 1 { $0 = substr($0, length(N) + 1); sub(/^ +/, ""); print; exit }' |
    sed 's/    / /'
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }

# The key that the letter $1 stands for in a table: D the desktop's, P the
# pace's.
table_key() { case "$1" in D) echo "$DESKTOP" ;; P) echo "$PACEKEY" ;; esac; }

# set_values "K:NAME=TYPE DATA;K:NAME=;...": writes each value, or deletes
# it where nothing follows the "=", and reads it back, again until the
# reading shows it, for up to 60 seconds: what reg did is judged by the
# reading, never by the Wine process's exit status.
set_values() {
  local ITEM KEY NAME DATA WANT READ DEADLINE
  IFS=';' read -ra ITEMS <<<"$1"
  for ITEM in "${ITEMS[@]}"; do
    [ -n "$ITEM" ] || continue
    KEY=$(table_key "${ITEM%%:*}") ITEM=${ITEM#*:} NAME=${ITEM%%=*} DATA=${ITEM#*=}
    WANT=$DATA
    [ "${DATA%% *}" != REG_DWORD ] || WANT="REG_DWORD $(printf '0x%x' "${DATA#* }")"
    DEADLINE=$(( $(now_ms) + 60000 ))
    while :; do
      if [ -z "$DATA" ]; then
        wine reg delete "$KEY" /v "$NAME" /f >/dev/null 2>&1
      else
        wine reg add "$KEY" /v "$NAME" /t "${DATA%% *}" /d "${DATA#* }" /f >/dev/null 2>&1
      fi
      READ=$(reg_value "$KEY" "$NAME")
      [ "$READ" != "$WANT" ] || break
      [ "$(now_ms)" -lt "$DEADLINE" ] ||
        { fail "could not set $KEY $NAME to [$DATA]: it reads [$READ] after 60 s"; break; }
    done
  done
}

# expect_values STEP "K:NAME=TYPE DATA;K:NAME=;...": each value as given
# (as reg shows it: a DWORD in hexadecimal), or absent.
expect_values() {
  local STEP=$1 ITEM KEY NAME
  IFS=';' read -ra ITEMS <<<"$2"
  for ITEM in "${ITEMS[@]}"; do
    [ -n "$ITEM" ] || continue
    KEY=$(table_key "${ITEM%%:*}") ITEM=${ITEM#*:} NAME=${ITEM%%=*}
    expect_equal "$STEP: $KEY $NAME" "$(reg_value "$KEY" "$NAME")" "${ITEM#*=}"
  done
}

# A booted prefix, copied for each row: a row starts from a prefix as
# fresh as wineboot leaves it, without booting one for each.
boot_base_prefix() {
  unset DISPLAY
  make_wine_prefix "$TESTWORK/base"
  end_wine_prefix
}

# run_rows ROWPROCEDURE ROW...: ROWPROCEDURE runs for each ROW in a copy of
# the booted prefix, some side by side; each row's lines are printed in the
# table's order, and its failures counted here.
run_rows() {
  local PROCEDURE=$1 K P LIMIT=$(( $(nproc) < 3 ? $(nproc) : 3 )) RUNNING
  shift
  local ROWS=("$@") ROWPIDS=()
  for K in "${!ROWS[@]}"; do
    STARTEDPREFIXES+=("$TESTWORK/row$K")
    # The rows still running: other background processes (an X server)
    # do not count.
    while :; do
      RUNNING=0
      for P in "${ROWPIDS[@]}"; do kill -0 "$P" 2>/dev/null && RUNNING=$((RUNNING + 1)); done
      [ "$RUNNING" -lt "$LIMIT" ] && break
      wait -n "${ROWPIDS[@]}" 2>/dev/null || true
    done
    (
      FAILURES=0
      cp -a "$TESTWORK/base" "$TESTWORK/row$K"
      export WINEPREFIX=$TESTWORK/row$K
      "$PROCEDURE" "${ROWS[K]}"
      end_wine_prefix
      rm -rf "$TESTWORK/row$K"
    ) >"$TESTWORK/row$K.out" 2>&1 &
    ROWPIDS+=("$!")
  done
  for P in "${ROWPIDS[@]}"; do wait "$P" 2>/dev/null || true; done
  for K in "${!ROWS[@]}"; do
    cat "$TESTWORK/row$K.out"
    FAILURES=$((FAILURES + $(grep -c '^FAIL' "$TESTWORK/row$K.out")))
  done
}

# run_table WHAT ROWPROCEDURE ROW...: the whole table, each row in a copy of
# one booted prefix, with the seconds it took; then the test's end.
run_table() {
  local WHAT=$1 START
  shift
  START=$(now_ms)
  boot_base_prefix
  run_rows "$@"
  echo "     the $WHAT table took $(( ($(now_ms) - START) / 1000 )) s"
  finish
}
