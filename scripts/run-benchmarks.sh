#!/usr/bin/env bash
# Runs every benchmark program under build/bench/ in turn.
set -euo pipefail
build_dir=${1:-build}
export QT_QPA_PLATFORM=offscreen
shopt -s nullglob
for bench in "$build_dir"/bench/bench_*; do
  # Programs only: the build also leaves folders here (bench_*_autogen) that match the name.
  [[ -f "$bench" && -x "$bench" ]] || continue
  echo "== $(basename "$bench")"
  "$bench" ${BENCH_ARGS:---benchmark_min_time=0.2}
done
