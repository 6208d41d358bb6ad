#!/bin/bash
# Times scantree against find on the same generated tree, in one run:
#   bench/run_scantree.sh [BUILD_DIR] [FILES]
# The goal: scantree takes at most 1.5 times as long as
#   find DIR -printf '%s %T@ %p\n' > /dev/null
set -euo pipefail
build=${1:-build}
files=${2:-1000000}
scantree="$build/apps/scantree"
make_tree="$build/bench/scantree_make_tree"
for tool in "$scantree" "$make_tree"; do
  [[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 2; }
done

case $scantree in /*) ;; *) scantree="$PWD/$scantree" ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_tree" "$work/tree" "$files"

seconds() { date +%s.%N; }
time_find() {
  local start; start=$(seconds)
  find "$work/tree" -printf '%s %T@ %p\n' > /dev/null
  echo "$(seconds) - $start" | bc
}
time_scantree() {
  local start; start=$(seconds)
  (cd "$work" && "$scantree" --quiet "$work/tree")
  echo "$(seconds) - $start" | bc
}

find "$work/tree" > /dev/null  # warm the caches for both
best_find=999999
best_scan=999999
for round in 1 2 3; do
  f=$(time_find)
  s=$(time_scantree)
  printf 'round %d: find %.3f s, scantree %.3f s\n' "$round" "$f" "$s"
  best_find=$(echo "if ($f < $best_find) $f else $best_find" | bc)
  best_scan=$(echo "if ($s < $best_scan) $s else $best_scan" | bc)
done
printf 'best of 3: find %.3f s, scantree %.3f s, ratio %.2f (goal: at most 1.50)\n' \
  "$best_find" "$best_scan" "$(echo "scale=4; $best_scan / $best_find" | bc)"
printf 'listing: %s lines, %s bytes\n' "$(wc -l < "$work/DIR_FILS.LST")" \
  "$(stat -c %s "$work/DIR_FILS.LST")"
