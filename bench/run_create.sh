#!/bin/bash
# Times the create-reference command (`driftdet create`) beside `cat LISTING > copy && sync copy`
# on generated listings, in one run:
#   bench/run_create.sh [BUILD_DIR] [FILES...]     default sizes: 100000 1000000 5000000
#   ROUNDS: runs of each, the best kept (3); BEFORE: another driftdet binary to time beside,
#   whose references must be the same bytes; CPUS: the processors to pin the runs to (as
#   taskset -c takes them). Set TMPDIR to choose the file system it runs on.
# The goal: C in at most 1.2 times the durable copy, with the same few MiB of peak memory at
# every size.
set -euo pipefail
build=${1:-build}
shift || true
bench="$build/bench/bench_create"
driftdet="$build/apps/driftdet"
for tool in "$bench" "$driftdet" ${BEFORE:+"$BEFORE"}; do
  [[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 2; }
done
command=("$bench" --rounds "${ROUNDS:-3}" ${BEFORE:+--before "$BEFORE"} "$driftdet" "$@")
if [[ -n ${CPUS:-} ]]; then exec taskset -c "$CPUS" "${command[@]}"; fi
exec "${command[@]}"
