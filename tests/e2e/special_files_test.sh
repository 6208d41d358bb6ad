#!/usr/bin/env bash
# DRIFTDET end to end with a FIFO named DIR_FILS.LST (as a scheduled job might leave one):
# C and B answer at once that the listing is unfound, nothing blocks on the FIFO, Esc keeps
# working, and the FIFO is left as it was.
# Usage: special_files_test.sh PATH_TO_DRIFTDET
set -u
DRIFTDET=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

# Within a second, unless the program runs under a wrapper that slows it down (valgrind).
answer_ms=1000
[[ -n "${E2E_WRAPPER:-}" ]] && answer_ms=$((E2E_TIMEOUT * 1000))
now_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_start 80 25
work="$E2E_DIR/work"
mkfifo "$work/DIR_FILS.LST"

e2e_run "$DRIFTDET"
e2e_wait_for 'Note: "LOC" = Location'
e2e_type c
e2e_wait_for 'Begin'
start=$(now_ms)
e2e_type b
e2e_wait_for '"DIR_FILS.LST" unfound in current directory'
took=$(($(now_ms) - start))
((took <= answer_ms)) || e2e_fail "the answer took $took ms"
e2e_send Escape
e2e_wait_for 'Note: "LOC" = Location'
e2e_type c
e2e_wait_for 'Begin'
e2e_send Escape
e2e_wait_for 'Note: "LOC" = Location'
e2e_type x
e2e_wait_exit 0 >/dev/null

[[ -p "$work/DIR_FILS.LST" ]] || e2e_fail "the FIFO is gone or changed"
[[ -z "$(ls "$work" | grep -v '^DIR_FILS.LST$')" ]] || e2e_fail "files were made: $(ls "$work")"
e2e_check_terminal_restored
e2e_pass
