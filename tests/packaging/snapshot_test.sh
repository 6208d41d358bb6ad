#!/usr/bin/env bash
# driftdet-snapshot day after day, from the package's files: two trees (one with a blank and
# a letter beyond ASCII in its path), the state directory inside one of them, KEEP=2 and a
# stand-in mail. The first run mails nothing; after files are added, grown and deleted the
# next run mails one message naming each by its path, with the comparison and the growth of
# the two newest references; a run without drift mails nothing; two references a tree are
# kept, also once their numbers are reused; without a recipient, or when the mail fails, the
# drift goes to standard output. Content digests and attributes compared as set.
# Usage: snapshot_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/snapshot_rig.sh" "$1"

srv=$trees/srv docs="$trees/My Docs-é"
mkdir -p "$srv/data" "$docs"
echo "to grow" >"$srv/data/grown.log"
echo "to delete" >"$srv/data/gone.txt"
echo "notes" >"$docs/notes.txt"
echo "old" >"$docs/old.doc"
echo "1234" >"$srv/data/same-size.bin"
echo "mode" >"$docs/mode.txt"
# The snapshots are kept inside the first tree: they are never its drift.
state=$srv/var/driftdet
settings "DRIFTDET_TREES=\"$srv '$docs'\"" "DRIFTDET_STATE='$state'" "DRIFTDET_KEEP=2" \
  "DRIFTDET_MAILTO='root admin'" "DRIFTDET_DIGEST=yes" "DRIFTDET_ATTRIBUTES=yes"

# The references so far were taken a day earlier than they say: the next run is a day later.
next_day() {
  local reference stamp
  for reference in "$state"/*/DD*.REF; do
    stamp=$(stat -c %Y "$reference")
    touch -d "@$((stamp - 86400))" "$reference"
  done
}
# references TREE: the tree's references, oldest first.
references() {
  (cd "$(state_of "$1")" && ls -tr DD*.REF | tr '\n' ' ')
}
# when REFERENCE: its stamp as the mail gives it.
when() { date -d "@$(stat -c %Y "$1")" '+%Y-%m-%d %H:%M'; }
mail_count() { ls "$mails" | wc -l; }
# holds TEXT CHANGE PATH: TEXT has a line of the list format reporting PATH as CHANGE.
holds() {
  grep -Eq "^$2 .*  $(sed 's/[][\.*^$]/\\&/g' <<<"$3")\$" <<<"$1"
}

snapshot
[[ $status == 0 && -z "$err$out" ]] || fail "first run: status $status, $err$out"
[[ "$(mail_count)" == 0 ]] || fail "the first run sent a mail"

# A day later: a file added, one grown and one deleted in each tree; content changed at the
# same size and time, and a mode changed (digests and attributes are on).
echo "new" >"$srv/data/new file.txt"
stamp=$(stat -c %Y "$srv/data/same-size.bin")
echo "5678" >"$srv/data/same-size.bin"
touch -d "@$stamp" "$srv/data/same-size.bin"
chmod 600 "$docs/mode.txt"
echo "grown by some bytes" >>"$srv/data/grown.log"
rm "$srv/data/gone.txt"
echo "new" >"$docs/Résumé.txt"
echo "more notes" >>"$docs/notes.txt"
rm "$docs/old.doc"
next_day
snapshot
[[ $status == 0 && -z "$err$out" ]] || fail "the run after the drift: status $status, $err$out"
[[ "$(mail_count)" == 1 ]] || fail "the run after the drift sent $(mail_count) mails"
message=$(cat "$mails/1")
read -r older newer < <(references "$srv")
srv_state=$(state_of "$srv")
subject="drift on $(uname -n): $(when "$srv_state/$older") to $(when "$srv_state/$newer")"
[[ "$(head -n 1 <<<"$message")" == "-s $subject root admin" ]] ||
  fail "the mail's arguments: $(head -n 1 <<<"$message"), expected -s $subject root admin"
for change in "new $srv/data/new file.txt" "changed $srv/data/grown.log" \
              "missing $srv/data/gone.txt" "new $docs/Résumé.txt" "changed $docs/notes.txt" \
              "missing $docs/old.doc" "changed $srv/data/same-size.bin" \
              "changed $docs/mode.txt"; do
  holds "$message" "${change%% *}" "${change#* }" || fail "the mail does not report $change"
done
[[ "$message" != *"$state"* && "$message" != *.run.* ]] ||
  fail "the mail reports the snapshots' own files: $message"
# Each tree's part holds the comparison and the growth of its two newest references whole.
for tree in "$srv" "$docs"; do
  read -r older newer < <(references "$tree")
  (cd "$(state_of "$tree")" &&
     driftdet compare --format list "$older" "$newer" -o "$work/list" 2>/dev/null
     driftdet growth "$older" "$newer" -o "$work/growth" 2>/dev/null)
  for part in list growth; do
    [[ -s "$work/$part" && "$message" == *"$(cat "$work/$part")"* ]] ||
      fail "the mail lacks the $part of $tree: $message"
  done
done

# A day without drift: no mail, and two references a tree.
next_day
snapshot
[[ $status == 0 && -z "$err$out" ]] || fail "a run without drift: status $status, $err$out"
[[ "$(mail_count)" == 1 ]] || fail "a run without drift sent a mail"
for tree in "$srv" "$docs"; do
  [[ "$(references "$tree")" == "DD2.REF DD3.REF " ]] ||
    fail "KEEP=2 kept $(references "$tree")for $tree"
done

# The next reference takes the freed number 1: it is still the newest, by its stamp. Only the
# tree that drifted is in the mail.
echo "later" >"$srv/later.txt"
next_day
snapshot
[[ $status == 0 && "$(mail_count)" == 2 ]] || fail "a run with a reused number: status $status"
[[ "$(references "$srv")" == "DD3.REF DD1.REF " ]] ||
  fail "KEEP=2 with a reused number kept $(references "$srv")"
message=$(cat "$mails/2")
holds "$message" new "$srv/later.txt" || fail "the newest reference was not the newer: $message"
[[ "$(grep -c '^\(new\|missing\|changed\) ' <<<"$message")" == 1 && "$message" != *"$docs"* ]] ||
  fail "the mail reports more than the one new file: $message"

# Without a recipient the drift goes to standard output; when the mail fails, too, and the
# run says so.
for case in "no recipient" "a failing mail"; do
  if [[ $case == "no recipient" ]]; then
    settings "DRIFTDET_TREES=\"$srv '$docs'\"" "DRIFTDET_STATE='$state'" "DRIFTDET_MAILTO="
  else
    settings "DRIFTDET_TREES=\"$srv '$docs'\"" "DRIFTDET_STATE='$state'"
    echo 1 >"$work/mail-status"
  fi
  echo "$case" >"$docs/$case.txt"
  next_day
  snapshot
  holds "$out" new "$docs/$case.txt" || fail "$case: the drift is not on standard output: $out"
  [[ "$(mail_count)" == 2 ]] || fail "$case: a mail was sent"
done
[[ $status == 1 && "$err" == "driftdet-snapshot: the mail to root was not sent"* ]] ||
  fail "a failing mail: status $status, $err"

((failures == 0)) || exit 1
echo "PASS: driftdet-snapshot day after day"
