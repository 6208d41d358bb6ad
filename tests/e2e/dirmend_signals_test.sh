#!/usr/bin/env bash
# DIRMEND ended by SIGTERM, SIGHUP or SIGINT while it waits at its intro: it ends with status
# 128 + signal, the terminal is as before, and nothing on disk has been touched.
# Usage: dirmend_signals_test.sh PATH_TO_DIRMEND
set -u
DIRMEND=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/command_com.sh"

e2e_start 80 25
work="$E2E_DIR/work"
e2e_make_command_com "$work" "$E2E_DIR/original"

for signal in TERM HUP INT; do
  e2e_run_shell clear
  e2e_wait_prompt
  e2e_run "$DIRMEND"
  e2e_wait_for "Esc EXITS or any other key proceeds."
  e2e_signal "$signal"
  e2e_wait_exit $((128 + $(kill -l "$signal")))
  e2e_check_terminal_restored
  e2e_assert_not_contains "Esc EXITS or any other key proceeds."
  cmp -s "$E2E_DIR/original" "$work/COMMAND.COM" || e2e_fail "SIG$signal: COMMAND.COM changed"
  left=$(ls -A "$work")
  [[ "$left" == COMMAND.COM ]] || e2e_fail "SIG$signal: files left: $left"
done
e2e_pass
