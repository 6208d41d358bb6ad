#!/usr/bin/env bash
# The install target puts the three programs and their manual pages under a prefix, and
# `man driftdet` finds the page there; the daily snapshot's script and page go there too, and
# under a prefix other than /usr its units, cron job, settings and state directory stay inside
# the prefix. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in driftdet dirmend scantree; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not installed"
  "$prefix/bin/$program" --version >/dev/null || fail "the installed $program does not run"
done

[[ -x "$prefix/sbin/driftdet-snapshot" ]] || fail "sbin/driftdet-snapshot is not installed"
[[ "$("$prefix/sbin/driftdet-snapshot" --version)" == "driftdet-snapshot $(
      "$prefix/bin/driftdet" --version | cut -d ' ' -f 2)" ]] ||
  fail "driftdet-snapshot --version is not the version of driftdet"
for file in lib/systemd/system/driftdet-snapshot.timer etc/cron.daily/driftdet \
            etc/default/driftdet share/bash-completion/completions/driftdet; do
  [[ -f "$prefix/$file" ]] || fail "$file is not installed under the prefix"
done
[[ -d "$prefix/var/lib/driftdet" ]] || fail "var/lib/driftdet is not made under the prefix"

command -v man >/dev/null || fail "man is not installed (scripts/install-deps installs man-db)"
for page in driftdet.1 dirmend.1 scantree.1 driftdet-snapshot.8; do
  program=${page%.*} section=${page##*.}
  [[ -f "$prefix/share/man/man$section/$page.gz" ]] || fail "man$section/$page.gz is not installed"
  page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man -P cat "$section" "$program" 2>&1) ||
    fail "man $program: $page"
  grep -q "^NAME" <<<"$page" || fail "man $program shows no NAME section: $page"
  grep -Eq "^ *$program +- " <<<"$page" || fail "man $program shows another page: $page"
  # The page is also sound roff: man reports no warnings about it, on a UTF-8 terminal and in
  # the C locale of a bare cron job or ssh session, where groff has no glyph beyond ASCII.
  for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale man --warnings -l "$prefix/share/man/man$section/$program.$section.gz" \
               2>&1 >/dev/null) || true
    [[ -z "$warnings" ]] || fail "man $program warns in the $locale locale: $warnings"
  done
done
echo "PASS: install and manual pages"
