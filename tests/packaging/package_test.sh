#!/usr/bin/env bash
# The Debian package made with CPack holds the three programs, stripped, their compressed manual
# pages, its copyright and changelog, depends on versions of what the programs link, and
# lintian finds no error in it. It installs: into a scratch root always (dpkg --root, which
# touches nothing of the system), and for real when CI=true and we are root (then removed
# again).
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
package=$(find "$work/out" -maxdepth 1 -name 'driftdet_*.deb' | head -1)
[[ -n "$package" ]] || fail "no package made: $(cat "$work/cpack.log")"

[[ "$(dpkg-deb -f "$package" Package)" == driftdet ]] || fail "wrong package name"
[[ "$(dpkg-deb -f "$package" Version)" == "$version" ]] || fail "wrong version"
contents=$(dpkg-deb -c "$package" | awk '{print $6}')
for file in ./usr/bin/driftdet ./usr/bin/dirmend ./usr/bin/scantree \
            ./usr/share/man/man1/driftdet.1.gz ./usr/share/man/man1/dirmend.1.gz \
            ./usr/share/man/man1/scantree.1.gz \
            ./usr/share/doc/driftdet/copyright ./usr/share/doc/driftdet/changelog.gz; do
  grep -qx -- "$file" <<<"$contents" || fail "$file is not in the package: $contents"
done
description=$(dpkg-deb -f "$package" Description)
synopsis=${description%%$'\n'*}
((${#synopsis} <= 60)) || fail "the synopsis is longer than 60 characters: $synopsis"
(($(wc -l <<<"$description") > 2)) || fail "no long description: $description"
dpkg-deb -x "$package" "$work/unpacked"
for program in driftdet dirmend scantree; do
  sections=$(readelf --sections --wide "$work/unpacked/usr/bin/$program")
  ! grep -Eq '\.(symtab|debug_info) ' <<<"$sections" || fail "$program is not stripped"
done

# Every package it depends on is one this system has installed, at a version dpkg-shlibdeps
# worked out (the sanitizer runtimes of a sanitizer build come without one).
depends=$(dpkg-deb -f "$package" Depends)
IFS=',' read -r -a needed <<<"$depends"
for dependency in "${needed[@]}"; do
  name=$(awk '{print $1}' <<<"$dependency")
  [[ "$dependency" =~ \(\>=\ [0-9] || $name == libasan* || $name == libubsan* ]] ||
    fail "the dependency on $name has no version: $depends"
  dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -qx installed ||
    fail "the package depends on $name, which is not installed here"
done

# lintian finds no error (scripts/install-deps installs it).
command -v lintian >/dev/null || fail "lintian is not installed"
lintian --fail-on error "$package" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"

# Installed into a scratch root with its own dpkg database; dependencies are checked above,
# since the scratch database knows no other package.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$package" \
  >"$work/dpkg.log" 2>&1 || fail "dpkg -i into a scratch root: $(cat "$work/dpkg.log")"
for program in driftdet dirmend scantree; do
  "$root/usr/bin/$program" --version >/dev/null || fail "the installed $program does not run"
  page=$(MANPATH="$root/usr/share/man" man -P cat "$program" 2>&1) || true
  grep -Eq "^ *$program +- " <<<"$page" || fail "man $program: not the installed page: $page"
done
dpkg --root="$root" --force-not-root --log=/dev/null -r driftdet >"$work/dpkg.log" 2>&1 ||
  fail "dpkg -r in the scratch root: $(cat "$work/dpkg.log")"
[[ ! -e "$root/usr/bin/driftdet" ]] || fail "dpkg -r left the program behind"

# On CI (a machine of its own) the package is also installed into the system, as a user
# would, and removed again; never on a developer's machine, and never over an installed one.
if [[ "${CI:-}" == true && "$(id -u)" == 0 ]] &&
   ! dpkg-query -W driftdet >/dev/null 2>&1; then
  dpkg -i "$package" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
  status=0
  [[ "$(/usr/bin/driftdet --version)" == "driftdet $version" ]] || status=1
  page=$(man -P cat driftdet 2>&1) || true
  grep -Eq "^ *driftdet +- " <<<"$page" || status=2
  dpkg --purge driftdet >/dev/null 2>&1 || fail "dpkg --purge driftdet failed"
  ((status == 0)) || fail "the package installed in the system does not work ($status)"
  echo "installed in the system and removed again"
fi
echo "PASS: Debian package"
