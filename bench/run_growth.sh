#!/bin/bash
# Times `driftdet growth OLDER NEWER -o OUT` (text and json) on generated pairs of reference
# files beside `cat OLDER NEWER > /dev/null`, with the peak memory of each, in one run; then a
# pair where nearly every directory drifted with -n 0, and a single directory of 200,000
# long-named files:
#   bench/run_growth.sh [BUILD_DIR] [FILES...]      default sizes: 100000 1000000 5000000
#   ROUNDS: runs of each, the best kept (3); BEFORE: another driftdet binary to time beside,
#   whose outputs must be the same bytes; CPUS: the processors to pin the runs to (as
#   taskset -c takes them). Set TMPDIR to choose the file system it runs on.
# The goals: at most 3 times the cat and at most 16 MiB of peak memory.
exec "$(dirname "$0")/timed_driftdet.sh" growth_bench "$@"
