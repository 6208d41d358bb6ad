#!/usr/bin/env bash
# The command-line conventions of the three programs: -h/--help and -V/--version on standard
# output with status 0; an unknown option or a wrong number of arguments gives the error and
# the usage line on standard error, and status 2.
# Usage: options_test.sh VERSION DRIFTDET DIRMEND SCANTREE
set -u
version=$1 driftdet=$2 dirmend=$3 scantree=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect NAME EXPECTED_STATUS STDOUT_PATTERN COMMAND...
expect() {
  local name=$1 status=$2 pattern=$3
  shift 3
  local out code
  out=$("$@" 2>"$work/stderr" </dev/null)
  code=$?
  [[ $code == "$status" ]] || fail "$name: status $code, expected $status"
  [[ "$out" =~ $pattern ]] || fail "$name: output $(printf %q "$out") does not match $pattern"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect "driftdet --help" 0 '^Usage: driftdet' "$driftdet" --help
expect "driftdet --version" 0 "^driftdet $version\$" "$driftdet" --version
expect "dirmend --help" 0 '^Usage: dirmend' "$dirmend" --help
expect "dirmend --version" 0 '^dirmend [0-9]+\.[0-9]+\.[0-9]+$' "$dirmend" --version
expect "scantree --help" 0 '^Usage: scantree' "$scantree" --help
expect "scantree --version" 0 "^scantree $version\$" "$scantree" --version
expect "scantree -V" 0 "^scantree $version\$" "$scantree" -V

# Usage errors: the message, then the usage line; nothing on standard output.
# usage_error PROGRAM MESSAGE ARGS...
usage_error() {
  local program=$1 message=$2
  shift 2
  local name=${program##*/}
  expect "$name $*" 2 '^$' "$program" "$@"
  local want
  want=$(printf '%s: %s\nUsage: %s' "$name" "$message" "$name")
  [[ "$(cat "$work/stderr")" == "$want"* ]] ||
    fail "$name $*: stderr was $(printf %q "$(cat "$work/stderr")")"
}
for program in "$driftdet" "$dirmend" "$scantree"; do
  name=${program##*/}
  for option in -h --help; do expect "$name $option" 0 "^Usage: $name" "$program" $option; done
  for option in -V --version; do
    expect "$name $option" 0 "^$name [0-9]+\.[0-9]+\.[0-9]+\$" "$program" $option
  done
  usage_error "$program" "unknown option '--frobnicate'" --frobnicate
done
expect "driftdet -V" 0 "^driftdet $version\$" "$driftdet" -V
usage_error "$driftdet" "unknown command 'extra'" extra words
usage_error "$driftdet" "new takes two files, OLDER and NEWER" new DD1.REF
usage_error "$driftdet" "changed takes two files, OLDER and NEWER" changed a b c
usage_error "$driftdet" "unknown option '-l'" changed -l a b
usage_error "$driftdet" "option '-o' needs a value" missing a b -o
usage_error "$driftdet" "-n takes a number from 1 to 65535, not '0'" create -n 0
usage_error "$driftdet" "-n takes a number from 1 to 65535, not '65536'" create -n 65536
usage_error "$driftdet" "create takes no file names ('DIR_FILS.LST')" create DIR_FILS.LST
usage_error "$dirmend" "unknown argument 'extra'" extra
usage_error "$dirmend" "takes no arguments" -h -V
usage_error "$scantree" "only one directory can be scanned" a b

((failures == 0)) || exit 1
echo "PASS: program options"
