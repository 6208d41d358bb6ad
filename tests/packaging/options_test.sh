#!/usr/bin/env bash
# --help and --version of the three programs; driftdet and dirmend take no arguments and
# ignore any other word. Usage: options_test.sh VERSION DRIFTDET DIRMEND SCANTREE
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

# Any other word is ignored: the program starts, and here stops because stdin is no terminal.
for program in "$driftdet" "$dirmend"; do
  name=${program##*/}
  for args in "--frobnicate" "extra words" "-h"; do
    # shellcheck disable=SC2086
    expect "$name $args" 1 '^$' "$program" $args
    grep -qx "$name: standard input and output must be a terminal" "$work/stderr" ||
      fail "$name $args: $(cat "$work/stderr")"
  done
done
# scantree has real options: an unknown one is a usage error.
expect "scantree --frobnicate" 2 '^$' "$scantree" --frobnicate
grep -q "unknown option '--frobnicate'" "$work/stderr" || fail "scantree: $(cat "$work/stderr")"

((failures == 0)) || exit 1
echo "PASS: program options"
