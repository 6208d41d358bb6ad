#!/usr/bin/env bash
# DRIFTDET end to end: with two reference files, D and C, then the older and the newer pick,
# show a changed file in light magenta with its size difference; the space bar brings the
# totals page, a key the main menu, which names both files on its last line.
# Usage: compare_changed_test.sh PATH_TO_DRIFTDET
set -u
DRIFTDET=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
work="$E2E_DIR/work"
printf '%s\r\n' 'Directory of C:\DATA' 'EDIT     COM           413 05-31-94  6:22a' \
  'KEEP     TXT            10 05-31-94  6:22a' >"$work/DD1.REF"
printf '%s\r\n' 'Directory of C:\DATA' 'EDIT     COM         1,437 06-01-94  7:00p' \
  'KEEP     TXT            10 05-31-94  6:22a' >"$work/DD2.REF"

e2e_run "$DRIFTDET"
e2e_wait_for 'Note: "LOC" = Location'
e2e_type d
e2e_wait_for 'ompare time, date, and length'
e2e_type c
e2e_wait_for 'Select OLDer file'
e2e_send Enter
e2e_wait_for 'Select NEWer (more recent) file'
e2e_wait_for 'NOTE: "DD1.REF" was selected for OLDer file'
e2e_send Down Enter
changed='EDIT     COM         1,437 06-01-94  7:00p 1,024 bytes dif.'
e2e_wait_for "$changed"
[[ "$(e2e_row 3)" == "$changed"* ]] || e2e_fail "row 3 reads \"$(e2e_row 3)\""
[[ "$(e2e_row 2)" == 'Old LOC C:\DATA'* ]] || e2e_fail "row 2 reads \"$(e2e_row 2)\""
# Light magenta (bright magenta, colour 13) for the line, light grey for the difference.
line=$(e2e_capture -e | grep -F 'EDIT     COM')
[[ "$line" =~ (\[95m|38;5;13m|\[1;35m|\[35;1m)EDIT ]] || e2e_fail "the changed line is not light magenta: $(printf %q "$line")"
e2e_wait_for 'Press space bar for report'
e2e_send Space
e2e_wait_for 'Changed Files in same Location (Time, Date, or Length mis-matched)'
e2e_wait_for '1 File/s changed (usually due to modification)'
e2e_send Space
e2e_wait_for '"DD1.REF" & "DD2.REF" last files selected'
e2e_type x
e2e_wait_exit 0 >/dev/null
e2e_check_terminal_restored
e2e_pass
