# Helpers for end-to-end tests that run a real program in tmux. Source it from a bash test:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start                       # private tmux server, 80x25 pane with a plain bash in a
#                                   # fresh temporary directory ($E2E_DIR, also the pane's cwd)
#   e2e_run /path/to/driftdet       # types the command line; its exit code is recorded
#   e2e_wait_for "MAIN MENU"        # polls the pane until the text shows (or fails the test)
#   e2e_send Escape                 # tmux key names: Enter Escape Up F1 KP7 C-c ...
#   e2e_wait_exit 0                 # waits for the program to end with this exit code
#   e2e_pass                        # or e2e_fail "message"; the session is always removed
#
# Every wait polls with a timeout (E2E_TIMEOUT seconds, 10 by default) instead of sleeping.
# E2E_WRAPPER, when set, is put in front of every program e2e_run starts (valgrind ...).
# On failure the pane's contents are printed. Functions:
#   e2e_start [COLUMNS ROWS [TERM]]  start the session (default 80 25, TERM tmux-256color)
#   e2e_run COMMAND...          run a command line in the pane's shell (words are quoted);
#                               its pid goes to $E2E_DIR/pid, its exit code to $E2E_DIR/exit
#   e2e_run_shell LINE          type a raw shell line (no exit-code capture)
#   e2e_send KEY...             tmux send-keys with key names
#   e2e_type TEXT               send TEXT literally
#   e2e_capture [-e]            print the pane (-e: with colour escapes)
#   e2e_wait_for TEXT [SECS]    wait until TEXT (fixed string) shows on the pane
#   e2e_wait_gone TEXT [SECS]   wait until TEXT is no longer on the pane
#   e2e_wait_exit [CODE] [SECS] wait until the program has ended; prints its exit code and,
#                               with CODE, fails unless it is that code
#   e2e_wait_prompt [SECS]      wait until the shell prompt is back
#   e2e_row N                   print row N (0-based) of the pane
#   e2e_cursor                  print "x,y,visible" of the pane's cursor
#   e2e_resize COLUMNS ROWS     resize the window
#   e2e_clear                   clear the shell's screen and the pane's history
#   e2e_signal SIGNAL           send a signal to the running program
#   e2e_check_terminal_restored after the program ended: the shell's terminal modes are the
#                               ones from before it started, the alternate screen is left
#   e2e_assert_contains TEXT    fail unless the pane shows TEXT now
#   e2e_assert_not_contains TEXT
#   e2e_fail MESSAGE / e2e_pass

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
unset TMUX  # a private server, also when the tests run inside someone's tmux
E2E_PROMPT='E2E$ '
E2E_SOCKET="e2e-$$-$RANDOM"
E2E_DIR=""
# ncurses and the terminal database keep memory until the process ends; a leak report for
# that would only hide the program's real exit code.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  if [[ -n "$E2E_DIR" && -d "$E2E_DIR" ]]; then rm -rf "$E2E_DIR"; fi
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if e2e_tmux has-session -t e2e 2>/dev/null; then
    echo "--- pane ---" >&2
    e2e_capture >&2
    echo "------------" >&2
  fi
  exit 1
}

e2e_pass() {
  echo "PASS: ${0##*/}"
  exit 0
}

e2e_start() {
  local columns=${1:-80} rows=${2:-25} term=${3:-tmux-256color}
  command -v tmux >/dev/null || { echo "SKIP: no tmux"; exit 77; }
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
  trap e2e_cleanup EXIT
  cat >"$E2E_DIR/.tmux.conf" <<CONF
set -g status off
set -g escape-time 0
set -g default-terminal "$term"
set -g remain-on-exit on
set -g history-limit 1000
CONF
  mkdir -p "$E2E_DIR/work"
  LANG=C.UTF-8 e2e_tmux -u -f "$E2E_DIR/.tmux.conf" new-session -d -s e2e -x "$columns" \
    -y "$rows" -c "$E2E_DIR/work" \
    "env -i PATH='$PATH' HOME='$E2E_DIR' LANG=C.UTF-8 LSAN_OPTIONS='$LSAN_OPTIONS' \
       ASAN_OPTIONS='${ASAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}' \
       PS1='$E2E_PROMPT' TERM='$term' HISTFILE=/dev/null bash --norc --noprofile -i" \
    || e2e_fail "tmux did not start"
  e2e_wait_prompt
  # The shell's own terminal modes, to compare with after a program ends.
  e2e_run_shell "stty -g > '$E2E_DIR/stty.before'; clear"
  e2e_wait_file "$E2E_DIR/stty.before"
}

e2e_capture() {
  if [[ "${1:-}" == -e ]]; then
    e2e_tmux capture-pane -p -e -t e2e
  else
    e2e_tmux capture-pane -p -t e2e
  fi
}

e2e_row() { e2e_capture | sed -n "$(($1 + 1))p"; }

e2e_cursor() { e2e_tmux display-message -p -t e2e '#{cursor_x},#{cursor_y},#{cursor_flag}'; }

e2e_send() { e2e_tmux send-keys -t e2e "$@"; }

e2e_type() { e2e_tmux send-keys -t e2e -l -- "$1"; }

e2e_run_shell() {
  e2e_type "$1"
  e2e_send Enter
}

e2e_quote() {
  local word quoted=""
  for word in "$@"; do quoted+=" $(printf '%q' "$word")"; done
  echo "${quoted# }"
}

e2e_run() {
  rm -f "$E2E_DIR/exit" "$E2E_DIR/pid" "$E2E_DIR/stty.after"
  local command
  command=$(e2e_quote "$@")
  [[ -n "${E2E_WRAPPER:-}" ]] && command="$E2E_WRAPPER $command"
  # The command line goes into a file and a short line runs it: a long line (a deep build
  # path) would wrap in the pane and hide the prompt that the checks look for.
  # exec keeps the pid that the shell reports the program's own.
  cat >"$E2E_DIR/run.sh" <<RUN
sh -c 'echo \$\$ > "$E2E_DIR/pid"; exec "\$@"' sh $command
echo "EXIT:\$?" > '$E2E_DIR/exit.tmp'; stty -g > '$E2E_DIR/stty.after'
mv '$E2E_DIR/exit.tmp' '$E2E_DIR/exit'
RUN
  e2e_run_shell ". '$E2E_DIR/run.sh'"
  e2e_wait_file "$E2E_DIR/pid"
}

# Polls until a check succeeds: e2e_poll SECS DESCRIPTION COMMAND...
e2e_poll() {
  local seconds=$1 description=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if ((SECONDS >= deadline)); then e2e_fail "timed out after ${seconds}s: $description"; fi
    sleep 0.05
  done
}

e2e_shows() { e2e_capture | grep -qF -- "$1"; }
e2e_not_shows() { ! e2e_shows "$1"; }

e2e_wait_for() { e2e_poll "${2:-$E2E_TIMEOUT}" "waiting for \"$1\"" e2e_shows "$1"; }

e2e_wait_gone() { e2e_poll "${2:-$E2E_TIMEOUT}" "waiting for \"$1\" to go" e2e_not_shows "$1"; }

e2e_wait_file() { e2e_poll "${2:-$E2E_TIMEOUT}" "waiting for $1" test -e "$1"; }

# The terminal echoes a Ctrl-C typed while a program ran as "^C" where the cursor stood; when
# the program had drawn nothing there, the prompt that follows stands behind it.
e2e_prompt_shown() { e2e_capture | grep -q "^\\(\\^C\\)\\?E2E\\$ *\$"; }

e2e_wait_prompt() { e2e_poll "${1:-$E2E_TIMEOUT}" "waiting for the shell prompt" e2e_prompt_shown; }

e2e_wait_exit() {
  local expected=${1:-} seconds=${2:-$E2E_TIMEOUT}
  e2e_wait_file "$E2E_DIR/exit" "$seconds"
  local code
  code=$(sed -n 's/^EXIT://p' "$E2E_DIR/exit")
  if [[ -n "$expected" && "$code" != "$expected" ]]; then
    e2e_fail "exit code $code, expected $expected"
  fi
  echo "$code"
}

e2e_resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

e2e_clear() {
  e2e_run_shell "clear"
  e2e_poll "$E2E_TIMEOUT" "waiting for the screen to clear" e2e_only_prompt
  e2e_tmux clear-history -t e2e
}

e2e_only_prompt() { [[ "$(e2e_capture | grep -c .)" == 1 ]] && e2e_prompt_shown; }

e2e_signal() { kill -s "$1" "$(cat "$E2E_DIR/pid")"; }

e2e_assert_contains() { e2e_shows "$1" || e2e_fail "the pane does not show \"$1\""; }

e2e_assert_not_contains() { e2e_not_shows "$1" || e2e_fail "the pane still shows \"$1\""; }

e2e_check_terminal_restored() {
  e2e_wait_file "$E2E_DIR/stty.after"
  cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
    e2e_fail "terminal modes differ: $(cat "$E2E_DIR/stty.before") / $(cat "$E2E_DIR/stty.after")"
  [[ "$(e2e_tmux display-message -p -t e2e '#{alternate_on}')" == 0 ]] ||
    e2e_fail "the alternate screen is still on"
  [[ "$(e2e_cursor)" == *,1 ]] || e2e_fail "the cursor is still hidden"
  e2e_wait_prompt
}
