# Runs a Windows test program under Wine, its output shown as it comes, and
# ends with exit status 0 when the exit code that Windows recorded for it is
# 0, 1 otherwise. The Wine process's own exit status is not used: wineserver
# ends a process with SIGKILL when its Unix side is still there a second
# after the Windows process ended, as happens on a busy machine, and an
# orderly end then shows as 137.
# Usage: run_windows_test.sh SAVERPROBE PROGRAM [ARGUMENTS...]
. "$(dirname "$0")/winetest.sh"
PROBE=$1 PROGRAM=$2
shift 2

OUTPUT=$TESTWORK/output
# The limit is longer than any CTest timeout of a test program.
wine "$PROBE" run 3600 "$(windows_path "$(readlink -f "$PROGRAM")")" "$@" | tee "$OUTPUT"
CODE=$(recorded_exit_code <"$OUTPUT")
if [ "$CODE" = 0 ]; then exit 0; fi
echo "FAIL $(basename "$PROGRAM"): exit code ${CODE:-unknown}"
exit 1
