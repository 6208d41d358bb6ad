#!/usr/bin/env bash
# DRIFTDET end to end: the main menu as the terminal shows it, the two message pages, keys
# that are no command, and X, which ends the program and leaves the terminal as it was.
# Usage: driftdet_menu_test.sh PATH_TO_DRIFTDET
set -u
DRIFTDET=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

expect_row() {
  local row=$1 expected=$2 shown
  shown=$(e2e_row "$row")
  shown=${shown%"${shown##*[! ]}"}
  [[ "$shown" == "$expected" ]] || e2e_fail "row $row reads \"$shown\", expected \"$expected\""
}

line=$(printf '─%.0s' {1..24})
expect_main_menu() {
  expect_row 0 "                   ┌${line}┐"
  expect_row 1 "                   │  DRIFT DETECTOR  V1.8  │"
  expect_row 2 "                   └${line}┘"
  expect_row 3 ""
  expect_row 6 '    Note: A "DIR_FILS.LST" file must be prepared first in order to Create'
  expect_row 7 '          a "DDx.REF" reference file.  Use "SCANTREE.BAT".'
  expect_row 9 '               Create a "DDx.REF" file'
  expect_row 11 '               Differences Changed files in the same location'
  expect_row 13 '               Missing locations and files'
  expect_row 15 '               New (new additions) locations and files'
  expect_row 17 '               Report file, create NO'
  expect_row 19 '               View very important message'
  expect_row 21 '               eXit  V1.8009'
  expect_row 23 '               Note: "LOC" = Location'
  expect_row 24 ""
}

e2e_start 80 25
e2e_run "$DRIFTDET"
e2e_wait_for "Note: \"LOC\" = Location"
expect_main_menu
[[ "$(e2e_cursor)" == *,0 ]] || e2e_fail "the cursor shows at the menu: $(e2e_cursor)"

# The message viewer: every key turns the page, Esc included.
e2e_type v
e2e_wait_for "ATTENTION WINDOWS USERS:"
expect_row 1 " ATTENTION WINDOWS USERS:"
expect_row 3 '  ALWAYS execute "SCANTREE.BAT" in Dos mode (before launching Windows).'
expect_row 8 "   Press a key"
e2e_send Escape
e2e_wait_for "RENAMED DIRECTORY/S AND/OR FILES:"
expect_row 3 ' A renamed directory (all files and sub-directories within) and renamed file/s'
expect_row 4 '(in "old locations") will be reported as "New" (won`t match older reference'
expect_row 20 "    Press a key"
e2e_send F1
e2e_wait_for "DRIFT DETECTOR"
expect_main_menu

# Keys that are no command leave the menu as it stands and the program waiting.
e2e_type q
e2e_send Escape F2 Up Enter
e2e_type z
sleep 0.3
expect_main_menu
[[ ! -e "$E2E_DIR/exit" ]] || e2e_fail "the program ended on a key that is no command"

e2e_type X
e2e_wait_exit 0 >/dev/null
e2e_check_terminal_restored
e2e_pass
