#!/usr/bin/env bash
# driftdet-snapshot from the package's files: a wrong setting or argument does nothing and
# says which (status 2); a first run takes a snapshot of each tree in a state directory named
# from its path and mails nothing; a tree that does not exist fails with its name (status 1)
# while the others are still taken; one run at a time works in a state directory.
# Usage: snapshot_settings_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/snapshot_rig.sh" "$1"

mkdir "$trees/etc" "$trees/My Docs-é"
echo a >"$trees/etc/a.conf"
echo b >"$trees/My Docs-é/b.txt"

snapshot --version
[[ $status == 0 && "$out" =~ ^driftdet-snapshot\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "--version: status $status, $out"
snapshot --help
[[ $status == 0 && "$out" == "Usage: driftdet-snapshot"* ]] || fail "--help: status $status"

# wrong "MESSAGE" SETTING...: status 2, one line holding MESSAGE, and nothing made.
wrong() {
  local message=$1
  shift
  settings "DRIFTDET_STATE='$state'" "$@"
  snapshot
  [[ $status == 2 && "$err" == "driftdet-snapshot: "*"$message"* && "$err" != *$'\n'* ]] ||
    fail "$*: status $status, '$err', expected 2 and '$message'"
  [[ ! -e "$state" ]] || fail "$*: the state directory was made"
  [[ -z "$(ls "$mails")" ]] || fail "$*: a mail was sent"
}
wrong "names no tree" "DRIFTDET_TREES="
wrong "must be an absolute path, not 'etc'" "DRIFTDET_TREES=etc"
wrong "holds . or .." "DRIFTDET_TREES='$trees/etc/../etc'"
wrong "DRIFTDET_TREES has unbalanced quotes" "DRIFTDET_TREES=\"'$trees/My Docs-é\""
wrong "DRIFTDET_EXCLUDE has unbalanced quotes" "DRIFTDET_EXCLUDE=\"'*.o\""
wrong "DRIFTDET_KEEP must be a number from 1" "DRIFTDET_KEEP=0"
wrong "not 'three'" "DRIFTDET_KEEP=three"
wrong "not ''" "DRIFTDET_KEEP="
wrong "DRIFTDET_DIGEST must be yes or no, not 'maybe'" "DRIFTDET_DIGEST=maybe"
wrong "DRIFTDET_ATTRIBUTES must be yes or no" "DRIFTDET_ATTRIBUTES=1"
wrong "is not valid shell syntax" "if then"
# A relative state directory, and a configuration that is not there.
settings "DRIFTDET_STATE=state"
snapshot
[[ $status == 2 && "$err" == *"DRIFTDET_STATE must be an absolute path"* ]] ||
  fail "a relative state directory: status $status, $err"
DRIFTDET_CONFIG=$work/absent.conf snapshot
[[ $status == 2 && "$err" == *"cannot read the configuration $work/absent.conf" ]] ||
  fail "an absent configuration: status $status, $err"
snapshot --frobnicate
[[ $status == 2 && "$err" == *"unknown argument '--frobnicate'"* ]] ||
  fail "an unknown argument: status $status, $err"
[[ ! -e "$state" ]] || fail "a state directory was made after a wrong setting"

# The first run: two trees taken, one with a blank and a letter beyond ASCII in its path, and
# one that does not exist, named on one line.
settings "DRIFTDET_STATE='$state'" "DRIFTDET_MAILTO=root" \
  "DRIFTDET_TREES=\"$trees/etc '$trees/gone' '$trees/My Docs-é'\""
snapshot
[[ $status == 1 ]] || fail "the first run with a tree gone: status $status"
[[ "$err" == "driftdet-snapshot: $trees/gone: no such directory" ]] ||
  fail "the first run with a tree gone said: $err"
for tree in "$trees/etc" "$trees/My Docs-é"; do
  dir=$(state_of "$tree")
  [[ -f "$dir/DD1.REF" ]] || fail "no DD1.REF for $tree in $dir: $(ls -R "$state")"
  [[ ! -e "$dir/DIR_FILS.LST" ]] || fail "the listing of $tree was left behind"
done
[[ "$(ls -A "$state" | wc -l)" == 2 ]] || fail "the state directory holds: $(ls -A "$state")"
[[ "$(stat -c %a "$state")" == 700 ]] || fail "the state directory is not root's alone"
[[ -z "$(ls "$mails")" && -z "$out" ]] || fail "the first run sent a mail or printed: $out"

# A run while another holds the state directory does nothing; the work files a killed run
# left are taken away by the next.
locked=$work/locked
mkdir -p "$locked/.run.Ab12Cd"
touch "$locked/.run.Ab12Cd/000001.list"
settings "DRIFTDET_STATE='$locked'" "DRIFTDET_TREES='$trees/etc'"
(
  exec 9<"$locked"
  flock 9
  snapshot
  [[ $status == 1 && "$err" == "driftdet-snapshot: another run holds $locked" ]] ||
    fail "a run beside another: status $status, $err"
  exit $failures
) || failures=$((failures + 1))
[[ "$(ls -A "$locked")" == .run.Ab12Cd ]] || fail "a run beside another made $(ls -A "$locked")"
snapshot
[[ $status == 0 && -f "$locked/$(systemd-escape --path "$trees/etc")/DD1.REF" ]] ||
  fail "the run after it: status $status, $err"
[[ "$(ls -A "$locked" | grep -c '^\.run\.')" == 0 ]] ||
  fail "the work files were left behind: $(ls -A "$locked")"

((failures == 0)) || exit 1
echo "PASS: driftdet-snapshot settings and first run"
