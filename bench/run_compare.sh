#!/bin/bash
# Times the comparisons with the report on (`driftdet new|missing|changed OLDER NEWER -o REPORT`)
# on generated pairs of reference files beside `cat OLDER NEWER > /dev/null` and GNU
# `diff OLDER NEWER`, with the peak memory of each, in one run; then a pair with half of its
# files changed, single directories of 20,000 and 200,000 long-named files, and one of 200,000
# changed files, its lines well-formed and with column 12 not blank:
#   bench/run_compare.sh [BUILD_DIR] [FILES...]      default sizes: 100000 1000000 5000000
#   ROUNDS: runs of each, the best kept (3); BEFORE: another driftdet binary to time beside,
#   whose reports must be the same bytes; CPUS: the processors to pin the runs to (as
#   taskset -c takes them). Set TMPDIR to choose the file system it runs on.
# The goals for New: at most 3 times the cat, at most 0.2 times the diff, and a few MiB of peak
# memory at every size of tree (a single large directory takes memory after its size).
exec "$(dirname "$0")/timed_driftdet.sh" compare_bench "$@"
