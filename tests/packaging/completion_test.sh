#!/usr/bin/env bash
# Shell completion of the three programs, as bash asks for it after a Tab: the words typed so
# far in COMP_WORDS, the completions in COMPREPLY. In a directory of snapshots, notes and
# sub-directories (one with a blank in its name).
# Usage: completion_test.sh COMPLETION_DIR DRIFTDET DIRMEND SCANTREE
set -u
completions=$(realpath "$1") driftdet=$(realpath "$2") dirmend=$(realpath "$3")
scantree=$(realpath "$4")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in driftdet scantree dirmend; do
  source "$completions/$program" || fail "$program: the completion does not load"
done
complete -p driftdet scantree dirmend >/dev/null || fail "not every program has a completion"

cd "$work"
mkdir "My Snapshots" old
touch DD1.REF DD12.REF DIR_FILS.LST notes.txt "My Snapshots/DD3.REF" "My Snapshots/x.txt"
touch old/listing.lst

# expect "COMMAND LINE" EXPECTED...: the completions of the line's last word (an empty last
# word when the line ends with a blank), in any order. A word holds a blank as typed, quoted
# or after a backslash; bash hands it over as typed.
expect() {
  local line=$1
  shift
  local -a words=()
  local rest=$line
  while [[ $rest =~ ^\ *((\'[^\']*\'?|\\.|[^ \\\'])+) ]]; do
    words+=("${BASH_REMATCH[1]}")
    rest=${rest:${#BASH_REMATCH[0]}}
  done
  [[ $line == *' ' ]] && words+=('')
  # bash splits "--format=x" into "--format" "=" "x".
  local -a split=()
  local word
  for word in "${words[@]}"; do
    if [[ $word == --*=* ]]; then
      split+=("${word%%=*}" = "${word#*=}")
    else
      split+=("$word")
    fi
  done
  COMP_WORDS=("${split[@]}")
  COMP_CWORD=$((${#split[@]} - 1))
  COMPREPLY=()
  local function
  function=$(complete -p "${split[0]}" | sed 's/.*-F \([^ ]*\) .*/\1/')
  "$function" "${split[0]}" "${split[COMP_CWORD]}" "${split[COMP_CWORD - 1]}"
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  want=$(printf '%s\n' "$@" | sort)
  [[ "$got" == "$want" ]] || fail "'$line': got [$(echo $got)], expected [$(echo $want)]"
}

# The commands and the top-level options.
expect "driftdet " create new missing changed compare growth -h --help -V --version
expect "driftdet c" create changed compare
expect "driftdet --v" --version
# Each command's options.
expect "driftdet create -" -n --number -f --force
expect "driftdet new -" -l --locations-only --format -o --output
expect "driftdet missing --l" --locations-only
expect "driftdet changed -" --format -o --output
expect "driftdet compare -" -l --locations-only --format -o --output
expect "driftdet growth -" -d --depth -n --top --format -o --output
# The formats each command writes, also after "=".
expect "driftdet compare --format " report json list
expect "driftdet new --format=j" json
expect "driftdet growth --format " text json
expect "driftdet growth -l DD1.REF --format=" text json
# The files of a comparison: snapshots and directories, not other files; any file for -o.
expect "driftdet compare " DD1.REF DD12.REF DIR_FILS.LST "My Snapshots" old
expect "driftdet new DD1.REF D" DD1.REF DD12.REF DIR_FILS.LST
expect "driftdet growth My" "My Snapshots"
expect "driftdet changed My\\ Snapshots/" "My Snapshots/DD3.REF"
expect "driftdet changed 'My Snapshots/D" "My Snapshots/DD3.REF"
expect "driftdet missing old/" old/listing.lst
expect "driftdet compare DD1.REF DD12.REF -o " DD1.REF DD12.REF DIR_FILS.LST notes.txt \
  "My Snapshots" old
expect "driftdet compare --output=n" notes.txt
# No files where none is taken, nor after an option that takes a number or a pattern.
expect "driftdet create "
expect "driftdet growth -n "
expect "driftdet frobnicate "
# scantree: options, directories to scan, files for the options that take one.
expect "scantree --d" --digest
expect "scantree --ex" --exclude --exclude-from
expect "scantree -" -o --output -x --cross-filesystems -q --quiet --digest --attributes \
  --exclude --exclude-from --names-from --fresh-names -h --help -V --version
expect "scantree --names-from " DD1.REF DD12.REF DIR_FILS.LST "My Snapshots" old
expect "scantree " "My Snapshots" old
expect "scantree --exclude "
expect "scantree --exclude-from n" notes.txt
expect "scantree -o " DD1.REF DD12.REF DIR_FILS.LST notes.txt "My Snapshots" old
# dirmend takes only its options.
expect "dirmend -" -h --help -V --version
expect "dirmend --help "

# Every option offered is one the program's help names, and every command one it runs.
for program in "$driftdet" "$scantree" "$dirmend"; do
  name=${program##*/}
  help=$("$program" --help)
  for option in $(grep -v '^ *#' "$completions/$name" | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "$option\\b" <<<"$help" || fail "$name: the completion offers $option, unknown to it"
  done
done
for command in create new missing changed compare growth; do
  ! "$driftdet" "$command" 2>&1 | grep -q 'unknown command' ||
    fail "driftdet: the completion offers the command $command, unknown to it"
done

((failures == 0)) || exit 1
echo "PASS: shell completion"
