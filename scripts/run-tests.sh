#!/usr/bin/env bash
# Runs the whole CTest suite headless: everything offscreen, tests labelled `window` under Xvfb, tests
# labelled `journey` under Xvfb with the openbox window manager (scripts/run-with-openbox.sh starts and stops
# it), tests labelled `postgres` against a throwaway PostgreSQL server that scripts/pg-server.sh starts for
# them and removes afterwards. Every group runs; the script fails when any of them failed (or when no
# postgres test was found: those tests are never skipped).
set -euo pipefail
build_dir=${1:-build}
jobs=$(nproc)
scripts=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
# Only read by sanitizer builds (-DQUOR_SANITIZE=ON).
export LSAN_OPTIONS="suppressions=$scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE 'window|journey|postgres' || status=1

"$scripts/pg-server.sh" run -- \
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -L postgres --no-tests=error || status=1

if ctest --test-dir "$build_dir" -N -L window | grep -q 'Total Tests: [1-9]'; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' \
    ctest --test-dir "$build_dir" --output-on-failure -L window || status=1
fi

# One at a time: the journeys share the display's pointer, keyboard focus and window manager.
if ctest --test-dir "$build_dir" -N -L journey | grep -q 'Total Tests: [1-9]'; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' "$scripts/run-with-openbox.sh" \
    ctest --test-dir "$build_dir" --output-on-failure -L journey || status=1
fi
exit "$status"
