#!/usr/bin/env bash
# The Debian package made with CPack holds the three programs, stripped, their compressed manual
# pages, its copyright and changelog, the daily snapshot (script, manual page, systemd units,
# cron job, settings, state directory) and shell completion; depends on versions of what the
# programs link, and lintian finds no error in it; systemd-analyze verify finds no fault in its
# units. It installs: into a scratch root always (dpkg --root, which touches nothing of the
# system), where it enables the daily timer and a purge takes everything away again; and for
# real when CI=true and we are root (then removed again).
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
            ./usr/share/doc/driftdet/copyright ./usr/share/doc/driftdet/changelog.gz \
            ./usr/sbin/driftdet-snapshot ./usr/share/man/man8/driftdet-snapshot.8.gz \
            ./lib/systemd/system/driftdet-snapshot.service \
            ./lib/systemd/system/driftdet-snapshot.timer \
            ./etc/cron.daily/driftdet ./etc/default/driftdet ./var/lib/driftdet/ \
            ./usr/share/bash-completion/completions/driftdet \
            ./usr/share/bash-completion/completions/scantree \
            ./usr/share/bash-completion/completions/dirmend; do
  grep -qx -- "$file" <<<"$contents" || fail "$file is not in the package: $contents"
done
# What runs is executable, what is read is not; the snapshots are root's alone.
modes=$(dpkg-deb -c "$package" | awk '{print $1, $6}')
for entry in "-rwxr-xr-x ./usr/sbin/driftdet-snapshot" "-rwxr-xr-x ./etc/cron.daily/driftdet" \
             "-rw-r--r-- ./etc/default/driftdet" "drwx------ ./var/lib/driftdet/" \
             "-rw-r--r-- ./lib/systemd/system/driftdet-snapshot.timer" \
             "-rw-r--r-- ./usr/share/bash-completion/completions/driftdet"; do
  grep -qx -- "$entry" <<<"$modes" || fail "not in the package as '$entry': $modes"
done
# The administrator's settings and cron job survive upgrades: they are configuration files.
dpkg-deb --ctrl-tarfile "$package" | tar -x -C "$work" ./conffiles
[[ "$(sort "$work/conffiles")" == $'/etc/cron.daily/driftdet\n/etc/default/driftdet' ]] ||
  fail "conffiles: $(cat "$work/conffiles")"
description=$(dpkg-deb -f "$package" Description)
synopsis=${description%%$'\n'*}
((${#synopsis} <= 60)) || fail "the synopsis is longer than 60 characters: $synopsis"
(($(wc -l <<<"$description") > 2)) || fail "no long description: $description"
dpkg-deb -x "$package" "$work/unpacked"
for program in driftdet dirmend scantree; do
  sections=$(readelf --sections --wide "$work/unpacked/usr/bin/$program")
  ! grep -Eq '\.(symtab|debug_info) ' <<<"$sections" || fail "$program is not stripped"
done
for script in usr/sbin/driftdet-snapshot etc/cron.daily/driftdet etc/default/driftdet; do
  sh -n "$work/unpacked/$script" || fail "$script is not valid shell"
done

# systemd-analyze verify checks the units as systemd would load them, in the unpacked package
# beside the system's own units (which they refer to): ExecStart's program and the manual
# page of Documentation= are looked up there too. Any word from it is a fault.
command -v systemd-analyze >/dev/null ||
  fail "systemd-analyze is not installed (scripts/install-deps installs systemd)"
cp /lib/systemd/system/*.target /lib/systemd/system/*.slice "$work/unpacked/lib/systemd/system/"
units=(driftdet-snapshot.service driftdet-snapshot.timer)
verified=$(MANPATH="$work/unpacked/usr/share/man" \
           systemd-analyze verify --root="$work/unpacked" "${units[@]}" 2>&1) ||
  fail "systemd-analyze verify: $verified"
[[ -z "$verified" ]] || fail "systemd-analyze verify warns: $verified"
unit=$work/unpacked/lib/systemd/system/driftdet-snapshot
for setting in Type=oneshot ExecStart=/usr/sbin/driftdet-snapshot IOSchedulingClass=idle \
               CPUSchedulingPolicy=idle; do
  grep -qx "$setting" "$unit.service" || fail "the service lacks $setting"
done
for setting in OnCalendar=daily Persistent=true 'RandomizedDelaySec=.*' \
               WantedBy=timers.target; do
  grep -qx "$setting" "$unit.timer" || fail "the timer lacks $setting"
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
# The maintainer scripts run here, with DPKG_ROOT naming the scratch root, as in a bootstrap.
dpkg=(dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null)
"${dpkg[@]}" --force-depends -i "$package" >"$work/dpkg.log" 2>&1 ||
  fail "dpkg -i into a scratch root: $(cat "$work/dpkg.log")"
# The timer is enabled as dh_installsystemd enables timers; the service is started by it only.
wanted=$root/etc/systemd/system/timers.target.wants/driftdet-snapshot.timer
[[ "$(readlink "$wanted")" == /lib/systemd/system/driftdet-snapshot.timer ]] ||
  fail "the timer is not enabled: $(ls -lR "$root/etc/systemd" 2>&1)"
[[ -z "$(find "$root/etc/systemd" -name 'driftdet-snapshot.service')" ]] ||
  fail "the service itself is enabled"
for program in driftdet dirmend scantree; do
  "$root/usr/bin/$program" --version >/dev/null || fail "the installed $program does not run"
  page=$(MANPATH="$root/usr/share/man" man -P cat "$program" 2>&1) || true
  grep -Eq "^ *$program +- " <<<"$page" || fail "man $program: not the installed page: $page"
done
mkdir "$root/var/lib/driftdet/etc" && touch "$root/var/lib/driftdet/etc/DD1.REF"
"${dpkg[@]}" -r driftdet >"$work/dpkg.log" 2>&1 ||
  fail "dpkg -r in the scratch root: $(cat "$work/dpkg.log")"
[[ ! -e "$root/usr/bin/driftdet" ]] || fail "dpkg -r left the program behind"
# Removed, not purged: the settings, the cron job (which then does nothing) and the snapshots
# stay; a purge takes them, and the timer's enablement, away.
[[ -f "$root/etc/default/driftdet" && -f "$root/etc/cron.daily/driftdet" ]] ||
  fail "dpkg -r took the configuration files away"
[[ -f "$root/var/lib/driftdet/etc/DD1.REF" ]] || fail "dpkg -r deleted the snapshots"
"${dpkg[@]}" --purge driftdet >"$work/dpkg.log" 2>&1 ||
  fail "dpkg --purge in the scratch root: $(cat "$work/dpkg.log")"
left=$(find "$root/etc" "$root/var/lib/driftdet" "$root/var/lib/systemd" -name '*driftdet*' \
       2>/dev/null) || true
[[ -z "$left" ]] || fail "dpkg --purge left behind: $left"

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
