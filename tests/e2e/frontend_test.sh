#!/usr/bin/env bash
# The terminal front end end to end: glyphs and colours, keys from the terminal, the cursor,
# drawing while the program works, a too small window, and the terminal put back after a
# normal end, an error, a crash, Ctrl-C at the notice and SIGTERM, SIGHUP and SIGINT.
# Usage: frontend_test.sh PATH_TO_FRONTEND_PROBE
set -u
PROBE=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

# One probe run: start it and wait for its screen.
start_probe() {
  e2e_run "$PROBE" "$@"
  e2e_wait_for "FRONTEND PROBE"
}

# Sends a key and waits for the probe's echo of key number $count.
count=0
expect_key() {
  local expected=$1
  shift
  count=$((count + 1))
  e2e_send "$@"
  e2e_wait_for "#$count $expected"
}

e2e_start 80 25

# Not a terminal: one line on stderr, status 1, nothing else.
"$PROBE" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err"
status=$?
[[ $status == 1 ]] || e2e_fail "not a terminal: status $status"
[[ "$(cat "$E2E_DIR/err")" == "frontend_probe: standard input and output must be a terminal" ]] ||
  e2e_fail "not a terminal: stderr was: $(cat "$E2E_DIR/err")"
[[ ! -s "$E2E_DIR/out" ]] || e2e_fail "not a terminal: something went to stdout"

# Glyphs, colours and keys.
start_probe
e2e_wait_for "╔══╗  → ◙"
yellow_on_blue() {  # row 0's colour escapes: bright yellow (93, or bold and 33) on blue
  local escapes
  escapes=$(e2e_capture -e | head -1)
  [[ $escapes == *44m* && ($escapes == *93m* || ($escapes == *'[1m'* && $escapes == *33m*)) ]] ||
    e2e_fail "row 0 is not yellow on blue: $(printf %q "$escapes")"
}
yellow_on_blue
[[ "$(e2e_cursor)" == "5,2,1" ]] || e2e_fail "cursor at $(e2e_cursor), expected 5,2 shown"

expect_key "1B/01" Escape
expect_key "00/48" Up
expect_key "00/50" Down
expect_key "00/4B" Left
expect_key "00/4D" Right
expect_key "00/3B" F1
expect_key "00/44" F10
expect_key "00/47" Home
expect_key "00/4F" End
expect_key "00/49" PPage
expect_key "00/51" NPage
expect_key "00/52" IC
expect_key "00/53" DC
expect_key "61/1E" a
expect_key "41/1E" A
expect_key "0D/1C" Enter
expect_key "08/0E" BSpace
expect_key "09/0F" Tab
expect_key "00/0F" BTab
expect_key "03/2E" C-c
expect_key "00/2D" M-x
expect_key "37/47" KP7
expect_key "30/52" KP0
expect_key "2E/53" KP.
expect_key "2B/4E" KP+
expect_key "0D/1C" KPEnter
expect_key "21/02" '!'

# The cursor parks below the screen: hidden.
expect_key "68/23" h
[[ "$(e2e_cursor)" == *,0 ]] || e2e_fail "parked cursor still shown: $(e2e_cursor)"
expect_key "68/23" h
[[ "$(e2e_cursor)" == "5,2,1" ]] || e2e_fail "cursor not back: $(e2e_cursor)"

# The bell reaches the terminal.
expect_key "62/30" b
[[ "$(e2e_tmux display-message -p -t e2e '#{window_bell_flag}')" == 1 ]] || e2e_fail "no bell"

# Writing without waiting for a key still shows on the terminal.
expect_key "77/11" w
e2e_wait_for "WORK "
e2e_assert_not_contains "WORK DONE"
e2e_wait_for "WORK DONE"

# A too small window: the notice, then the screen again when it is large enough.
e2e_resize 60 20
e2e_wait_for "please make it larger"
e2e_send z  # not taken while the notice shows
e2e_resize 80 25
e2e_wait_for "FRONTEND PROBE"
e2e_assert_contains "╔══╗"
expect_key "79/15" y

# A normal end with an exit code: the shell's screen and modes are back.
e2e_send q
e2e_wait_exit 7 >/dev/null
e2e_check_terminal_restored
e2e_assert_not_contains "FRONTEND PROBE"

# Starting in a too small window waits for room.
e2e_resize 70 25
e2e_run "$PROBE"
e2e_wait_for "please make it larger"
e2e_resize 80 25
e2e_wait_for "FRONTEND PROBE"
e2e_send q
e2e_wait_exit 7 >/dev/null
e2e_check_terminal_restored

# Ctrl-C while the notice shows ends the program as an interrupt would.
start_probe
e2e_resize 50 20
e2e_wait_for "(Ctrl-C ends frontend_probe.)"
e2e_send C-c
e2e_wait_exit 130 >/dev/null
e2e_resize 80 25
e2e_check_terminal_restored
# tmux reflows what the pane held across the two resizes; start the next checks afresh.
e2e_clear

# Signals: the terminal is restored and the status is 128 + signal.
for signal in TERM:143 HUP:129 INT:130; do
  start_probe
  e2e_signal "${signal%%:*}"
  e2e_wait_exit "${signal##*:}" >/dev/null
  e2e_check_terminal_restored
  e2e_assert_not_contains "FRONTEND PROBE"
done

# An exception: restored, a one-line message, status 1.
start_probe
e2e_send x
e2e_wait_exit 1 >/dev/null
e2e_check_terminal_restored
e2e_assert_contains "frontend_probe: the probe failed on purpose"

# A crash: restored, and the signal still ends the process.
start_probe
e2e_send k
code=$(e2e_wait_exit)
[[ $code != 0 ]] || e2e_fail "a crash ended with status 0"
e2e_check_terminal_restored

# Kept rows: the top of the last screen stays printed, in colour, above the prompt.
e2e_clear
start_probe 15
e2e_send q
e2e_wait_exit 7 >/dev/null
e2e_check_terminal_restored
e2e_assert_contains "FRONTEND PROBE"
e2e_assert_contains "LAST KEPT ROW"
e2e_capture -e | grep -F "FRONTEND PROBE" | grep -q $'\e\\[' ||
  e2e_fail "kept rows are not in colour"

# An 8-colour terminal: bright colours are bold. (The screen is cleared first: the kept rows
# above would otherwise show the texts waited for before the probe has drawn them.)
e2e_clear
e2e_run env TERM=screen "$PROBE"
e2e_wait_for "READY"
e2e_wait_for "╔══╗  → ◙"
yellow_on_blue
e2e_send q
e2e_wait_exit 7 >/dev/null
e2e_check_terminal_restored

# A locale that is not UTF-8 still gets the glyphs.
e2e_clear
e2e_run env LANG=C LC_ALL=C "$PROBE"
e2e_wait_for "READY"
e2e_wait_for "╔══╗  → ◙"
e2e_send q
e2e_wait_exit 7 >/dev/null
e2e_check_terminal_restored

e2e_pass
