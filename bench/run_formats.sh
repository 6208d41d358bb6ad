#!/bin/bash
# Times `driftdet compare --format report|json|list -o OUT` on generated pairs of reference
# files (the usual drift, half of the files changed, every file new), with the peak memory:
#   bench/run_formats.sh [BUILD_DIR] [FILES...]      default size: 1000000
#   ROUNDS: runs of each, the best kept (3); CPUS: the processors to pin the runs to.
# The goal: --format json within 1.5 times the time of --format report, its memory as flat.
build=${1:-build}
shift || true
exec "$(dirname "$0")/timed_driftdet.sh" formats_bench "$build" "${@:-1000000}"
