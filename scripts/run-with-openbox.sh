#!/usr/bin/env bash
# Runs a command on the current X display with the openbox window manager managing its windows: starts
# openbox in the background, waits until it has announced itself on the root window
# (_NET_SUPPORTING_WM_CHECK), runs the command, stops openbox again and exits with the command's status.
# Meant to be started by xvfb-run, e.g.
#   xvfb-run -a -s '-screen 0 1280x1024x24' scripts/run-with-openbox.sh ctest --test-dir build -L journey
set -euo pipefail

if [[ $# -eq 0 ]]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi
if [[ -z "${DISPLAY:-}" ]]; then
  echo "run-with-openbox: no DISPLAY; start it under xvfb-run" >&2
  exit 2
fi

# Seconds to wait for openbox to take over the display.
readonly start_limit=10

wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

if wm_running; then
  echo "run-with-openbox: display $DISPLAY already has a window manager" >&2
  exit 2
fi

display_answers() {
  xprop -root >/dev/null 2>&1
}

# Waits up to start_limit seconds for a condition.
wait_for() {
  for ((tick = 0; tick < start_limit * 10; ++tick)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

if ! wait_for display_answers; then
  echo "run-with-openbox: display $DISPLAY does not answer" >&2
  exit 1
fi

openbox_pid=
stop_openbox() {
  [[ -n "$openbox_pid" ]] || return 0
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
}
trap stop_openbox EXIT

# --startup replaces the session's autostart programs: nothing but the window manager runs.
start_openbox() {
  openbox --sm-disable --startup /bin/true &
  openbox_pid=$!
}
openbox_up() {
  wm_running || ! kill -0 "$openbox_pid" 2>/dev/null
}

# A display that has only just started may still refuse a client now and then: openbox gets a few tries.
readonly start_tries=3
for ((try = 1; try <= start_tries; ++try)); do
  start_openbox
  wait_for openbox_up || true
  wm_running && break
  stop_openbox
  sleep 0.5
done
if ! wm_running; then
  echo "run-with-openbox: openbox did not manage display $DISPLAY" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
