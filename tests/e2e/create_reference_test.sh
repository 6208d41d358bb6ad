#!/usr/bin/env bash
# DRIFTDET end to end: in a directory with a listing, C, B and Enter make DD1.REF; the screen
# shows " DONE ", then the main menu names DD1.REF first among the last files selected.
# Usage: create_reference_test.sh PATH_TO_DRIFTDET
set -u
DRIFTDET=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
work="$E2E_DIR/work"
printf '%s\r\n' \
  ' Volume in drive C is WORKDISK' \
  '' \
  'Directory of C:\' \
  '' \
  'DOS            <DIR>       03-14-98   9:05a' \
  'COMMAND  COM        54,645 05-31-94   6:22a' \
  '        1 file(s)         54,645 bytes' >"$work/DIR_FILS.LST"
touch -d '1998-11-02 12:40:06' "$work/DIR_FILS.LST"

e2e_run "$DRIFTDET"
e2e_wait_for 'Note: "LOC" = Location'
e2e_type c
e2e_wait_for 'Begin'
e2e_type b
e2e_wait_for 'keys to adjust and press Enter > DD1.REF'
e2e_send Enter
e2e_wait_for 'DONE  PRESS A KEY'
[[ "$(e2e_row 12)" == "                               DONE  PRESS A KEY"* ]] ||
  e2e_fail "DONE is not on row 12: \"$(e2e_row 12)\""
e2e_send Space
e2e_wait_for '"DD1.REF" & "" last files selected'
[[ "$(e2e_row 23)" == '               "DD1.REF" & "" last files selected'* ]] ||
  e2e_fail "the last files line reads \"$(e2e_row 23)\""
e2e_type x
e2e_wait_exit 0 >/dev/null

[[ ! -e "$work/DIR_FILS.LST" ]] || e2e_fail "the listing is still there"
expected=$(printf '%s\r\n' 'Directory of C:\' 'COMMAND  COM        54,645 05-31-94  6:22a')
[[ "$(cat "$work/DD1.REF")" == "$expected" ]] || e2e_fail "DD1.REF holds: $(cat -A "$work/DD1.REF")"
[[ "$(stat -c %Y "$work/DD1.REF")" == "$(date -d '1998-11-02 12:40:06' +%s)" ]] ||
  e2e_fail "DD1.REF does not carry the listing's date and time"
e2e_check_terminal_restored
e2e_pass
