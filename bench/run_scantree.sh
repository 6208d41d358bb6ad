#!/bin/bash
# Times scantree beside find on generated trees of each size, and on /usr where it exists, with
# the peak memory of each, in one run; then scantree --digest beside sha256sum on a tree that
# holds real content:
#   bench/run_scantree.sh [BUILD_DIR] [FILES...]      default sizes: 100000 1000000 5000000
#   ONE_DIRECTORY: sizes of trees that are one directory of files (100000 500000 1000000; ""
#   for none);
#   ROUNDS: runs of each, the best kept (3); BEFORE: another scantree binary to time beside,
#   for a before-and-after in one run; DIGEST_FILES and DIGEST_MAX_BYTES size the content
#   tree (20000 files of up to 200000 bytes). Trees are made under TMPDIR, one at a time.
# The goals: scantree in at most half the time of
#   find DIR -printf '%p %s %T@\n' > /dev/null
# with a few MiB of peak memory at every size (at most 64 MiB for one directory of 500,000
# files, in time linear in its size), and scantree --digest in less time than
#   find DIR -type f -print0 | xargs -0 sha256sum > /dev/null
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000 5000000)
rounds=${ROUNDS:-3}
one_directory=(${ONE_DIRECTORY-100000 500000 1000000})
before=${BEFORE:-}
digest_files=${DIGEST_FILES:-20000}
digest_max=${DIGEST_MAX_BYTES:-200000}
scantree="$build/apps/scantree"
make_tree="$build/bench/scantree_make_tree"
timed="$build/bench/bench_timed"
for tool in "$scantree" "$make_tree" "$timed" ${before:+"$before"}; do
  [[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 2; }
done
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
scantree=$(absolute "$scantree") timed=$(absolute "$timed")
[[ -z $before ]] || before=$(absolute "$before")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "$(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg); best of $rounds"

# The best time of `rounds` runs of a command and the peak memory of that run: "SECONDS KIB".
# A listing written with warnings (exit status 1) still counts.
best() {
  local best_s=999999 best_k=0 s k status
  for ((round = 0; round < rounds; ++round)); do
    read -r s k status < <("$timed" "$@")
    ((status <= 1)) || { echo "failed ($status): $*" >&2; exit 1; }
    if (($(echo "$s < $best_s" | bc))); then best_s=$s best_k=$k; fi
  done
  echo "$best_s $best_k"
}
mib() { echo "scale=1; $1 / 1024" | bc; }
ratio() { printf '%.2f' "$(echo "scale=4; $1 / $2" | bc)"; }
grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
verdict() { (($(echo "$1 $2" | bc))) && echo "met" || echo "NOT MET"; }

printf '%-16s %8s %6s | %9s %6s %6s  %-10s' tree "find s" MiB "scantree" MiB ratio "goal <=0.5"
[[ -z $before ]] && echo || printf ' | %9s %6s %6s\n' before MiB ratio
# Scans `dir` in the work directory beside find; `what` names the row.
row() {
  local what=$1 dir=$2
  find "$dir" > /dev/null  # into the caches, so every round reads the same memory
  read -r find_s find_k < <(best find "$dir" -printf '%p %s %T@\n')
  read -r scan_s scan_k < <(cd "$work" && best "$scantree" --quiet --fresh-names "$dir")
  local r; r=$(ratio "$scan_s" "$find_s")
  printf '%-16s %8.3f %6s | %9.3f %6s %6s  %-10s' "$what" "$find_s" "$(mib "$find_k")" \
    "$scan_s" "$(mib "$scan_k")" "$r" "$(verdict "$r" "<= 0.5")"
  if [[ -n $before ]]; then
    read -r old_s old_k < <(cd "$work" && best "$before" --quiet -o BEFORE.LST "$dir")
    rm -f "$work/BEFORE.LST"
    printf ' | %9.3f %6s %6s' "$old_s" "$(mib "$old_k")" "$(ratio "$old_s" "$find_s")"
  fi
  echo
}

# /usr first, before the file system is busy with the generated trees.
[[ -d /usr ]] && row /usr /usr
for files in "${sizes[@]}"; do
  # The tree takes an inode for each file: leave a tenth of the file system's free.
  free=$(df --output=iavail "$work" | tail -1)
  if ((files + files / 10 > free)); then
    echo "$(grouped "$files") files: skipped, the file system holds only $free more files"
    continue
  fi
  "$make_tree" "$work/tree" "$files" > /dev/null
  sync  # the new tree on disk first, so that writing it back does not slow the rounds
  row "$(grouped "$files") files" "$work/tree"
  rm -rf "$work/tree" "$work/DIR_FILS.LST"
  sync
done

for files in "${one_directory[@]}"; do
  free=$(df --output=iavail "$work" | tail -1)
  if ((files + files / 10 > free)); then
    echo "$(grouped "$files") in one directory: skipped, the file system holds only $free more files"
    continue
  fi
  "$make_tree" --one-directory "$work/flat" "$files" > /dev/null
  sync
  row "$(grouped "$files") in 1 dir" "$work/flat"
  rm -rf "$work/flat" "$work/DIR_FILS.LST"
  sync
done

"$make_tree" "$work/data" "$digest_files" "$digest_max" > /dev/null
sync
find "$work/data" -type f -print0 | xargs -0 cat > /dev/null
read -r sum_s _ < <(best bash -c 'find "$1" -type f -print0 | xargs -0 sha256sum' - "$work/data")
read -r digest_s digest_k < <(cd "$work" && best "$scantree" --quiet --digest -o D.LST "$work/data")
r=$(ratio "$digest_s" "$sum_s")
printf 'digests of %s files, %s bytes: sha256sum %.3f s, scantree --digest %.3f s (%s MiB),' \
  "$(grouped "$digest_files")" "$(grouped "$(du -sb "$work/data" | cut -f1)")" "$sum_s" \
  "$digest_s" "$(mib "$digest_k")"
printf ' ratio %s (goal: below 1.00, %s)\n' "$r" "$(verdict "$r" "< 1")"
if [[ -n $before ]]; then
  read -r old_s old_k < <(cd "$work" && best "$before" --quiet --digest -o D.LST "$work/data")
  printf 'before: scantree --digest %.3f s (%s MiB), ratio %s\n' "$old_s" "$(mib "$old_k")" \
    "$(ratio "$old_s" "$sum_s")"
fi
