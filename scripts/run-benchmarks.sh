#!/usr/bin/env bash
# Runs every benchmark program under build/bench/ in turn.
set -euo pipefail
build_dir=${1:-build}
export QT_QPA_PLATFORM=offscreen
shopt -s nullglob
for bench in "$build_dir"/bench/bench_*; do
  [[ -x "$bench" ]] || continue
  echo "== $(basename "$bench")"
  "$bench" ${BENCH_ARGS:---benchmark_min_time=0.2}
done
