#!/usr/bin/env bash
# scantree in a terminal, interrupted half-way through a large tree by Ctrl-C (SIGINT), SIGTERM
# or SIGHUP: it ends by that signal, its progress line is wiped, its temporary file is gone and
# the earlier DIR_FILS.LST is as it was.
# Usage: scantree_signals_test.sh PATH_TO_SCANTREE
set -u
SCANTREE=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

e2e_start 80 25
work="$E2E_DIR/work"
tree="$E2E_DIR/tree"
# 200,000 files, with digests of 3.2 GB (a sparse file of 16 MB in each directory): long
# enough a scan to be caught while it writes its listing, however fast the names are listed.
for d in $(seq 1 200); do
  mkdir -p "$tree/directory $d"
  (cd "$tree/directory $d" && touch "a long file name "{1..1000} && truncate -s 16M "a long file name 1")
done
printf 'an earlier listing\r\n' >"$E2E_DIR/earlier"

# Waits until the temporary listing has its first megabyte written; false if the scan ended.
wait_half_way() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) file
  shopt -s nullglob dotglob
  while ((SECONDS < deadline)); do
    for file in "$work"/.DIR_FILS.LST.*; do
      [[ -s "$file" ]] && return 0
    done
    [[ -e "$E2E_DIR/exit" ]] && return 1
  done
  return 1
}

# As e2e_run, but the shell that records the exit code survives Ctrl-C: a Ctrl-C reaches the
# whole foreground process group, and an interactive bash drops the rest of a command line
# whose program died of SIGINT. The trap is a handler, so the program starts with SIGINT at
# its default, as from any shell.
run_interruptible() {
  rm -f "$E2E_DIR/exit" "$E2E_DIR/pid" "$E2E_DIR/stty.after"
  e2e_run_shell "sh -c 'trap : INT; sh -c \"echo \\\$\\\$ > $E2E_DIR/pid; exec ${E2E_WRAPPER:-} $1 $2\"; \
echo EXIT:\$? > $E2E_DIR/exit.tmp'; stty -g > '$E2E_DIR/stty.after'; \
mv '$E2E_DIR/exit.tmp' '$E2E_DIR/exit'"
  e2e_wait_file "$E2E_DIR/pid"
}

for signal in INT TERM HUP; do
  caught=0
  for attempt in 1 2 3; do
    cp "$E2E_DIR/earlier" "$work/DIR_FILS.LST"
    e2e_run_shell clear
    e2e_wait_prompt
    run_interruptible "$SCANTREE --digest" "$tree"
    if wait_half_way; then
      if [[ $signal == INT ]]; then e2e_send C-c; else e2e_signal "$signal"; fi
    fi
    code=$(e2e_wait_exit "" 60)
    if [[ "$code" == 0 ]]; then continue; fi  # done before the signal came: try again
    [[ "$code" == $((128 + $(kill -l "$signal"))) ]] || e2e_fail "SIG$signal: exit code $code"
    caught=1
    echo "SIG$signal caught the scan at attempt $attempt"
    break
  done
  ((caught)) || e2e_fail "SIG$signal: the scan always ended before it could be interrupted"
  e2e_check_terminal_restored
  cmp -s "$E2E_DIR/earlier" "$work/DIR_FILS.LST" || e2e_fail "SIG$signal: the listing changed"
  left=$(ls -A "$work")
  [[ "$left" == DIR_FILS.LST ]] || e2e_fail "SIG$signal: files left: $left"
  # The progress line is wiped: the prompt stands where it was.
  e2e_assert_not_contains "directories,"
done
e2e_pass
