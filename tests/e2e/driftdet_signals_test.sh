#!/usr/bin/env bash
# DRIFTDET ended by SIGTERM, SIGHUP or SIGINT while a long New run writes its report: it ends
# with status 128 + signal, the terminal is as before, the compared files are untouched, and
# the report holds only what the run had written out before the signal (a beginning of the
# complete report, never a piece written by the signal itself).
# Usage: driftdet_signals_test.sh PATH_TO_DRIFTDET
set -u
DRIFTDET=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
work="$E2E_DIR/work"
# 120 locations of 3,000 files each (a run long enough to be signalled while it writes, however
# fast the lookups); every file of the newer snapshot is new, so each lookup
# searches a whole location's table and every file goes into the report.
make_snapshot() {
  awk -v letter="$1" 'BEGIN {
    for (l = 0; l < 120; l++) {
      printf "Directory of C:\\LOC%03d\r\n", l
      for (f = 0; f < 3000; f++) printf "%s%06d TXT         1,024 01-02-99  3:04p\r\n", letter, f
    }
  }'
}
make_snapshot O >"$work/DD1.REF"
make_snapshot N >"$work/DD2.REF"
cp "$work/DD1.REF" "$E2E_DIR/DD1.REF"
cp "$work/DD2.REF" "$E2E_DIR/DD2.REF"

start_new_run() {
  e2e_run_shell clear
  e2e_wait_prompt
  e2e_run "$DRIFTDET"
  e2e_wait_for 'eXit  V1.8009'
  e2e_type R
  e2e_wait_for '[path]filename >'
  e2e_type REPORT.TXT
  e2e_send Enter
  e2e_wait_for 'Report file, create YES'
  e2e_type N
  e2e_wait_for '"New" locations only'
  e2e_type 2
  e2e_wait_for 'Select OLDer file'
  e2e_send Enter
  e2e_wait_for 'Select NEWer (more recent) file'
  e2e_send Down Enter
}

# The complete report, from a run left to finish (not under a wrapper, where it takes long).
if [[ -z "${E2E_WRAPPER:-}" ]]; then
  start_new_run
  e2e_wait_for 'A report file was created,' 120
  e2e_send Space
  e2e_wait_for 'PRESS A KEY'
  e2e_send Space
  e2e_wait_for 'eXit  V1.8009'
  e2e_type x
  e2e_wait_exit 0 >/dev/null
  mv "$work/REPORT.TXT" "$E2E_DIR/full"
fi

# Waits until the run has written the first part of its report; false if it ended first.
wait_report_started() {
  local deadline=$((SECONDS + 120))
  while ((SECONDS < deadline)); do
    [[ -s "$work/REPORT.TXT" ]] && return 0
    [[ -e "$E2E_DIR/exit" ]] && return 1
  done
  return 1
}

for signal in TERM HUP INT; do
  rm -f "$work/REPORT.TXT"
  start_new_run
  wait_report_started || e2e_fail "SIG$signal: the run ended before it wrote its report"
  e2e_signal "$signal"
  e2e_wait_exit $((128 + $(kill -l "$signal"))) 60 >/dev/null
  e2e_check_terminal_restored
  e2e_assert_not_contains 'Standby.....'
  cmp -s "$E2E_DIR/DD1.REF" "$work/DD1.REF" || e2e_fail "SIG$signal: DD1.REF changed"
  cmp -s "$E2E_DIR/DD2.REF" "$work/DD2.REF" || e2e_fail "SIG$signal: DD2.REF changed"
  left=$(ls -A "$work" | tr '\n' ' ')
  [[ "$left" == "DD1.REF DD2.REF REPORT.TXT " ]] || e2e_fail "SIG$signal: files left: $left"
  size=$(stat -c %s "$work/REPORT.TXT")
  if [[ -e "$E2E_DIR/full" ]]; then
    full=$(stat -c %s "$E2E_DIR/full")
    ((size < full)) || e2e_fail "SIG$signal: the run had finished its report ($size bytes)"
    cmp -s -n "$size" "$E2E_DIR/full" "$work/REPORT.TXT" ||
      e2e_fail "SIG$signal: the report is not a beginning of the complete report"
  else
    head -c 47 "$work/REPORT.TXT" | grep -qF '"New" Locations (unless "Old LOC") & Files' ||
      e2e_fail "SIG$signal: the report does not begin with its title"
  fi
done
e2e_pass
