#!/usr/bin/env bash
# DIRMEND end to end: the intro, a key, the fixed text in light green, and after the program
# has ended the intro and the result still above the shell prompt; the files rotated on disk;
# a second run finds nothing to patch and ends with status 1.
# Usage: dirmend_test.sh PATH_TO_DIRMEND
set -u
DIRMEND=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/command_com.sh"

e2e_start 80 25
work="$E2E_DIR/work"

e2e_make_command_com "$work" "$E2E_DIR/original"

e2e_run "$DIRMEND"
e2e_wait_for "Esc EXITS or any other key proceeds."
[[ ! -e "$work/COMMAND.BAK" ]] || e2e_fail "COMMAND.BAK made before the key"
e2e_send Enter
e2e_wait_exit 0
e2e_check_terminal_restored

# The kept screen: intro, then the result, then the prompt below them.
pane=$(e2e_capture)
line_of() { grep -nF -- "$1" <<<"$pane" | head -1 | cut -d: -f1; }
title=$(line_of " Dir Mend V1.1009")
esc_line=$(line_of "Esc EXITS or any other key proceeds.")
fixed=$(line_of '"COMMAND.COM" was fixed. Original is "COMMAND.BAK".')
details=$(line_of 'computer.  See "DIRMEND.DOC" for details.')
last_prompt=$(grep -n '^E2E\$' <<<"$pane" | tail -1 | cut -d: -f1)
[[ -n "$title" && -n "$esc_line" && -n "$fixed" && -n "$details" && -n "$last_prompt" ]] ||
  e2e_fail "the intro and the result are not both left in the terminal"
((title + 6 == esc_line && esc_line + 2 == fixed && fixed + 4 == details)) ||
  e2e_fail "intro and result rows out of place: $title $esc_line $fixed $details"
((details < last_prompt)) || e2e_fail "the shell prompt is not below the result"

# Light green: bright green (92, or bold 32, or colour 10).
coloured=$(e2e_capture -e | grep -F 'was fixed. Original is')
[[ "$coloured" =~ (92|1\;32|32\;1|38\;5\;10)m ]] ||
  e2e_fail "the fixed text is not light green: $(printf %q "$coloured")"

# COMMAND.COM has the two bytes 10h changed to 16h; COMMAND.BAK is the original.
cmp -s "$E2E_DIR/original" "$work/COMMAND.BAK" || e2e_fail "COMMAND.BAK is not the original"
changes=$(cmp -l "$E2E_DIR/original" "$work/COMMAND.COM" | tr -s ' ' | sed 's/^ //')
[[ "$changes" == $'1004 20 26\n1016 20 26' ]] || e2e_fail "unexpected changes: $changes"
[[ ! -e "$work/COMMAND.\$\$\$" ]] || e2e_fail "COMMAND.\$\$\$ left behind"

e2e_clear
e2e_run "$DIRMEND"
e2e_wait_for "Esc EXITS or any other key proceeds."
e2e_send Enter
e2e_wait_exit 1
e2e_assert_contains '<<< BUG Pattern to fix was NOT found in "COMMAND.COM" >>>'

e2e_pass
