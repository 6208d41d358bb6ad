#!/bin/bash
# Times scantree against find on the same generated tree, in one run, and scantree --digest
# against sha256sum over the files of a second tree that holds real content:
#   bench/run_scantree.sh [BUILD_DIR] [FILES]
#   (DIGEST_FILES and DIGEST_MAX_BYTES size the second tree: 20000 files of up to 200000 bytes)
# The goals: scantree takes at most 1.5 times as long as
#   find DIR -printf '%s %T@ %p\n' > /dev/null
# and scantree --digest less time than
#   find DIR -type f -print0 | xargs -0 sha256sum > /dev/null
set -euo pipefail
build=${1:-build}
files=${2:-1000000}
digest_files=${DIGEST_FILES:-20000}
digest_max=${DIGEST_MAX_BYTES:-200000}
scantree="$build/apps/scantree"
make_tree="$build/bench/scantree_make_tree"
for tool in "$scantree" "$make_tree"; do
  [[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 2; }
done

case $scantree in /*) ;; *) scantree="$PWD/$scantree" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_tree" "$work/tree" "$files"
"$make_tree" "$work/data" "$digest_files" "$digest_max"

seconds() { date +%s.%N; }
# Prints how long the command took, in seconds.
timed() {
  local start; start=$(seconds)
  "$@"
  echo "$(seconds) - $start" | bc
}
run_find() { find "$work/tree" -printf '%s %T@ %p\n' > /dev/null; }
run_scantree() { (cd "$work" && "$scantree" --quiet "$work/tree"); }
run_sha256sum() { find "$work/data" -type f -print0 | xargs -0 sha256sum > /dev/null; }
run_digest() { (cd "$work" && "$scantree" --quiet --digest -o DIGESTS.LST "$work/data"); }
min() { echo "if ($1 < $2) $1 else $2" | bc; }

# Both trees into the caches, so every round reads the same memory.
find "$work/tree" > /dev/null
find "$work/data" -type f -print0 | xargs -0 cat > /dev/null
best_find=999999 best_scan=999999 best_sum=999999 best_digest=999999
for round in 1 2 3; do
  f=$(timed run_find)
  s=$(timed run_scantree)
  h=$(timed run_sha256sum)
  d=$(timed run_digest)
  printf 'round %d: find %.3f s, scantree %.3f s; sha256sum %.3f s, scantree --digest %.3f s\n' \
    "$round" "$f" "$s" "$h" "$d"
  best_find=$(min "$f" "$best_find") best_scan=$(min "$s" "$best_scan")
  best_sum=$(min "$h" "$best_sum") best_digest=$(min "$d" "$best_digest")
done
printf 'best of 3: find %.3f s, scantree %.3f s, ratio %.2f (goal: at most 1.50)\n' \
  "$best_find" "$best_scan" "$(echo "scale=4; $best_scan / $best_find" | bc)"
printf 'listing: %s lines, %s bytes\n' "$(wc -l < "$work/DIR_FILS.LST")" \
  "$(stat -c %s "$work/DIR_FILS.LST")"
printf 'best of 3: sha256sum %.3f s, scantree --digest %.3f s, ratio %.2f (goal: below 1.00)\n' \
  "$best_sum" "$best_digest" "$(echo "scale=4; $best_digest / $best_sum" | bc)"
printf 'hashed: %s files, %s bytes\n' "$digest_files" "$(du -sb "$work/data" | cut -f1)"
