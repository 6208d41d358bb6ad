#!/usr/bin/env bash
# DRIFTDET as cron runs it: no terminal (standard input closed, TERM unset, no controlling
# terminal), scantree into a snapshot directory, create, then changed and new of the last two
# references, with the exit statuses a script acts on.
# Usage: unattended_test.sh PATH_TO_DRIFTDET PATH_TO_SCANTREE
set -u
driftdet=$(realpath "$1") scantree=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/docs" "$work/snapshots"
printf 'first\n' >"$work/tree/docs/letter.txt"
printf 'kept\n' >"$work/tree/notes.txt"

# As cron has it: no TERM, nothing on standard input, no terminal at all.
unattended() { env -u TERM setsid -w "$@" <&-; }

# run EXPECTED_STATUS COMMAND...: the status, standard output in $out, standard error in $err.
run() {
  local expected=$1
  shift
  (cd "$work/snapshots" && unattended "$@" >"$work/out" 2>"$work/err")
  local status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
  [[ $status == "$expected" ]] || fail "$*: status $status, expected $expected; stderr: $err"
}

snapshot() {
  run 0 "$scantree" -q "$work/tree"
  run 0 "$driftdet" create
}

snapshot
[[ $out == DD1.REF ]] || fail "the first reference is $out"
[[ ! -e "$work/snapshots/DIR_FILS.LST" ]] || fail "the listing was not deleted"

run 0 "$driftdet" changed DD1.REF DD1.REF
cmp -s "$work/out" <(printf 'Changed Files\r\n\r\n') ||
  fail "a reference compared with itself: $(printf %q "$out")"
[[ $err == "driftdet: 0 changed files" ]] || fail "totals: $err"

# A day later: one file grew, one is new.
printf 'first, and then some more\n' >"$work/tree/docs/letter.txt"
printf 'new\n' >"$work/tree/docs/added.txt"
snapshot
[[ $out == DD2.REF ]] || fail "the second reference is $out"

set -- $(cd "$work/snapshots" && ls DD*.REF | sort -V | tail -n 2)
run 1 "$driftdet" changed "$1" "$2" -o changed.txt
report=$(cat "$work/snapshots/changed.txt")
[[ $report == "Changed Files"$'\r\n\r\nOld LOC C:\\'*'\docs'$'\r\nLETTER   TXT'* ]] ||
  fail "the changed report: $(printf %q "$report")"
[[ $err == "driftdet: 1 changed file" ]] || fail "changed totals: $err"
run 1 "$driftdet" new "$1" "$2"
[[ $out == *"ADDED    TXT"* && $out != *"NOTES"* ]] || fail "the new report: $(printf %q "$out")"
run 0 "$driftdet" missing -l "$1" "$2"
run 2 "$driftdet" changed "$1" DD9.REF
[[ $err == "driftdet: DD9.REF: No such file or directory" ]] || fail "a missing file: $err"

# The README's recipe: one compare in the list format mails a deleted directory too.
rm -r "$work/tree/docs"
snapshot
set -- $(cd "$work/snapshots" && ls DD*.REF | sort -V | tail -n 2)
run 1 "$driftdet" compare --format list "$1" "$2" -o drift.txt
drift=$(cat "$work/snapshots/drift.txt")
[[ $drift == "missing "*"$work/tree/docs/"$'\n'"missing "*"$work/tree/docs/added.txt"$'\n'"missing "*"$work/tree/docs/letter.txt" ]] ||
  fail "the drift list: $(printf %q "$drift")"
[[ $err == "driftdet: 0 new locations, 0 new files"$'\n'"driftdet: 1 missing location, 2 missing files"$'\n'"driftdet: 0 changed files" ]] ||
  fail "compare totals: $err"
set -- DD1.REF DD2.REF

# Run in a directory that was deleted: one line, status 2, never an abort.
mkdir "$work/gone"
gone() {
  (cd "$work/gone" && rmdir "$work/gone" && unattended "$@" >"$work/out" 2>"$work/err")
  local status=$?
  err=$(cat "$work/err")
  [[ $status == 2 ]] || fail "$* in a deleted directory: status $status; stderr: $err"
  [[ $err == *": cannot read the current directory: No such file or directory"* &&
    $err != *$'\n'* ]] || fail "$* in a deleted directory: $err"
  mkdir "$work/gone"
}
gone "$driftdet" create
gone "$driftdet" new "$work/snapshots/$1" "$work/snapshots/$2"
gone "$scantree" "$work/tree"

# The full-screen program still wants a terminal.
run 1 "$driftdet"
[[ $err == "driftdet: standard input and output must be a terminal" ]] || fail "menu: $err"

((failures == 0)) || exit 1
echo "PASS: unattended runs"
