#!/bin/bash
# Times the create-reference command (`driftdet create`) beside
# `cat LISTING > copy && sync copy && rm LISTING` on generated listings, in one run:
#   bench/run_create.sh [BUILD_DIR] [FILES...]     default sizes: 100000 1000000 5000000
#   ROUNDS: runs of each, the best kept (3); BEFORE: another driftdet binary to time beside,
#   whose references must be the same bytes; CPUS: the processors to pin the runs to (as
#   taskset -c takes them). Set TMPDIR to choose the file system it runs on.
# The goal: C in at most 1.2 times the durable copy, with the same few MiB of peak memory at
# every size.
exec "$(dirname "$0")/timed_driftdet.sh" bench_create "$@"
