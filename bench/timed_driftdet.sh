#!/bin/bash
# What run_create.sh and run_compare.sh share: runs PROGRAM of BUILD_DIR/bench on the driftdet
# of BUILD_DIR, with the rounds, the binary to time beside and the processors they take:
#   bench/timed_driftdet.sh PROGRAM [BUILD_DIR] [FILES...]
set -euo pipefail
program=$1
shift
build=${1:-build}
shift || true
bench="$build/bench/$program"
driftdet="$build/apps/driftdet"
for tool in "$bench" "$driftdet" ${BEFORE:+"$BEFORE"}; do
  [[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 2; }
done
command=("$bench" --rounds "${ROUNDS:-3}" ${BEFORE:+--before "$BEFORE"} "$driftdet" "$@")
if [[ -n ${CPUS:-} ]]; then exec taskset -c "$CPUS" "${command[@]}"; fi
exec "${command[@]}"
