#!/usr/bin/env bash
# A terminal that cannot place the cursor is refused before anything is drawn: TERM=dumb,
# TERM unset and an unknown TERM each give one line on stderr and status 1, and the terminal
# is left as it was.
# Usage: terminal_type_test.sh PATH_TO_DRIFTDET PATH_TO_DIRMEND
set -u
DRIFTDET=$(realpath "$1")
DIRMEND=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

e2e_start 80 25

for program in "$DRIFTDET" "$DIRMEND"; do
  name=${program##*/}
  for case in "dumb|cannot place the cursor" "|TERM is not set" "no-such-terminal|is not known"; do
    term=${case%%|*} want=${case#*|}
    e2e_clear
    if [[ -n "$term" ]]; then
      e2e_run env TERM="$term" "$program"
    else
      e2e_run env -u TERM "$program"
    fi
    e2e_wait_exit 1 >/dev/null
    e2e_check_terminal_restored
    line=$(e2e_capture | grep -F "$name:")
    [[ "$line" == *"$want"* ]] || e2e_fail "$name with TERM='$term': $(e2e_capture)"
    # One line of message and the prompt; no screen of the program.
    (($(e2e_capture | grep -c .) == 3)) || e2e_fail "$name with TERM='$term' drew more"
  done
done

e2e_pass
