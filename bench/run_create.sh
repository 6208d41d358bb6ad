#!/bin/bash
# Times the create-reference command (C) against cat on generated listings, in one run:
#   bench/run_create.sh [BUILD_DIR] [FILES...]     (default 10000 100000 1000000 files)
# The goal: a reference made in at most 4 times the time of `cat LISTING > copy`, and the same
# few MiB of peak memory at every size. Set TMPDIR to choose the file system it runs on.
set -euo pipefail
build=${1:-build}
shift || true
bench="$build/bench/bench_create"
[[ -x $bench ]] || { echo "missing $bench: build first" >&2; exit 2; }
exec "$bench" "$@"
