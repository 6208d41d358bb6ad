#!/usr/bin/env bash
# DRIFTDET end to end: R and a path switch the report on; a New run with option 2 over
# several pages then never stops for a key, ends with "A report file was created," and the
# report holds the title, an empty line and every result line.
# Usage: report_test.sh PATH_TO_DRIFTDET
set -u
DRIFTDET=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
work="$E2E_DIR/work"

# A file line in reference form.
entry() { printf '%-8s %-3s%14s %s %6s' "$1" TXT "$2" 01-02-99 3:04p; }

# The older snapshot knows C:\ with three files; the newer one has 45 more there and a new
# location with 10 files: 58 result lines, three pages.
{
  printf 'Directory of C:\\\r\n'
  for i in 1 2 3; do printf '%s\r\n' "$(entry "OLD$i" 1,024)"; done
} >"$work/DD1.REF"
expected=$(
  printf '"New" Locations (unless "Old LOC") & Files\r\n\r\nOld LOC C:\\\r\n'
  for i in $(seq -w 1 45); do printf '%s\r\n' "$(entry "ADD$i" 12,345)"; done
  printf 'C:\\NEWDIR\r\n'
  for i in $(seq -w 1 10); do printf '%s\r\n' "$(entry "NEW$i" 7)"; done
)
{
  printf 'Directory of C:\\\r\n'
  for i in $(seq -w 1 45); do printf '%s\r\n' "$(entry "ADD$i" 12,345)"; done
  for i in 1 2 3; do printf '%s\r\n' "$(entry "OLD$i" 1,024)"; done
  printf 'Directory of C:\\NEWDIR\r\n'
  for i in $(seq -w 1 10); do printf '%s\r\n' "$(entry "NEW$i" 7)"; done
} >"$work/DD2.REF"
mkdir "$work/out"

e2e_run "$DRIFTDET"
e2e_wait_for 'Note: "LOC" = Location'
e2e_type r
e2e_wait_for '[path]filename >'
e2e_type 'out\Report.txt'
e2e_send Enter
e2e_wait_for 'Report file, create YES'

e2e_type n
e2e_wait_for 'Abort'
e2e_type 2
e2e_wait_for 'Select OLDer file'
e2e_send Enter
e2e_wait_for 'Select NEWer'
e2e_send Down Enter
# No key is sent until the run has ended: it must not stop at a page prompt.
e2e_wait_for 'A report file was created,  PRESS A KEY'
e2e_assert_not_contains 'Press C to continue'
e2e_send Space
e2e_wait_for 'New (New Additions) File/s'
e2e_assert_contains ' 1 New Location/s'
e2e_assert_contains ' 55 New (New Additions) File/s'
e2e_send Space
e2e_wait_for 'Report file, create NO'
e2e_type x
e2e_wait_exit 0 >/dev/null

report="$work/out/Report.txt"
[[ -f "$report" ]] || e2e_fail "no report at out/Report.txt: $(ls -R "$work")"
[[ "$(cat "$report")" == "$expected" ]] ||
  e2e_fail "the report holds: $(cat -A "$report" | head -20)"
e2e_check_terminal_restored
e2e_pass
