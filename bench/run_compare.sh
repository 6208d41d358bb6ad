#!/bin/bash
# Times New (option 2), Missing (option 2) and Changed on generated pairs of reference files
# beside `diff OLDER NEWER > /dev/null`, with the peak memory of each, in one run:
#   bench/run_compare.sh [BUILD_DIR] [FILES...]      default sizes: 10000 100000 1000000
# Then one location of 20,000 and one of 200,000 long-named files, the same way.
# The goals: each comparison faster than the diff, a few MiB of peak memory at every size of
# tree, and a location of 4,500 files no more than a few times the cost of 100 locations of
# 45. For one large location: about the diff's time, and peak memory a few times the size of
# that location but under the diff's.
set -euo pipefail
build=${1:-build}
shift || true
bench="$build/bench/compare_bench"
[[ -x $bench ]] || { echo "missing $bench: build first" >&2; exit 2; }
exec "$bench" "$@"
