# The daily snapshot as the package installs it, for the tests of driftdet-snapshot (sourced):
# the package made from the build tree and unpacked, its programs first in PATH, a stand-in
# mail that keeps each message it is given, and trees and settings in a temporary directory.
# After `source snapshot_rig.sh BUILD_DIR`: $work, $trees, $state, $mails.
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  echo "FAIL: cpack: $(cat "$work/cpack.log")" >&2
  exit 1
}
dpkg-deb -x "$work"/out/driftdet_*.deb "$work/package"
mkdir "$work/bin" "$work/mails"
mails=$work/mails
# mail -s SUBJECT RECIPIENT...: message N is mails/N (the arguments, then the text), or the
# status in $work/mail-status when that file exists.
cat >"$work/bin/mail" <<'MAIL'
#!/bin/sh
[ -f "$MAILS/../mail-status" ] && exit "$(cat "$MAILS/../mail-status")"
n=$(($(ls "$MAILS" | wc -l) + 1))
{ printf '%s\n' "$*"; cat; } >"$MAILS/$n"
MAIL
chmod +x "$work/bin/mail"
export MAILS=$mails
export PATH="$work/bin:$work/package/usr/sbin:$work/package/usr/bin:$PATH"
[[ "$(command -v driftdet-snapshot)" == "$work/package/usr/sbin/driftdet-snapshot" ]] || {
  echo "FAIL: the package's driftdet-snapshot is not the one in PATH" >&2
  exit 1
}
trees=$work/trees
state=$work/state
mkdir "$trees"

# settings LINE...: the configuration file that DRIFTDET_CONFIG names, one setting a line.
settings() {
  printf '%s\n' "$@" >"$work/driftdet.conf"
}
export DRIFTDET_CONFIG=$work/driftdet.conf

# snapshot: one run; its status in $status, its outputs in $out and $err.
snapshot() {
  out=$(driftdet-snapshot "$@" 2>"$work/stderr" </dev/null)
  status=$?
  err=$(cat "$work/stderr")
}

# The state directory of a tree, named as systemd-escape --path names it.
state_of() {
  echo "$state/$(systemd-escape --path "$1")"
}
