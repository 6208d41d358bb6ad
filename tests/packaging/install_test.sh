#!/usr/bin/env bash
# The install target puts the three programs and their manual pages under a prefix, and
# `man driftdet` finds the page there. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in driftdet dirmend scantree; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not installed"
  [[ -f "$prefix/share/man/man1/$program.1.gz" ]] || fail "man1/$program.1.gz is not installed"
  "$prefix/bin/$program" --version >/dev/null || fail "the installed $program does not run"
done

command -v man >/dev/null || fail "man is not installed (scripts/install-deps installs man-db)"
for program in driftdet dirmend scantree; do
  page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man -P cat "$program" 2>&1) ||
    fail "man $program: $page"
  grep -q "^NAME" <<<"$page" || fail "man $program shows no NAME section: $page"
  grep -Eq "^ *$program +- " <<<"$page" || fail "man $program shows another page: $page"
  # The page is also sound roff: man reports no warnings about it.
  warnings=$(man --warnings -l "$prefix/share/man/man1/$program.1.gz" 2>&1 >/dev/null) || true
  [[ -z "$warnings" ]] || fail "man $program warns: $warnings"
done
echo "PASS: install and manual pages"
