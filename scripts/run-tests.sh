#!/usr/bin/env bash
# Runs the whole CTest suite headless: everything offscreen, tests labelled `window` under Xvfb.
set -euo pipefail
build_dir=${1:-build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Only read by sanitizer builds (-DQUOR_SANITIZE=ON).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE window

if ctest --test-dir "$build_dir" -N -L window | grep -q 'Total Tests: [1-9]'; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' \
    ctest --test-dir "$build_dir" --output-on-failure -L window
fi
