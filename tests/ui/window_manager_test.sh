#!/usr/bin/env bash
# Where the windows go under a real window manager (openbox on a private X
# server), on three common screen sizes: for each, three sessions on one
# settings folder, the first placing the analysis and solve windows afresh,
# each moving them as a user would and the next finding them exactly there;
# then the places left on the large screen, restored on the small ones.
# Usage: window_manager_test.sh <window_manager_session>
set -euo pipefail
session=$1

work=$(mktemp -d)
xvfb_pid=
wm_pid=
stop_x() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n $wm_pid ]] && wait "$wm_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && wait "$xvfb_pid" 2>/dev/null || true
  wm_pid= xvfb_pid=
}
cleanup() {
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# The window manager keeps its own files in the test's folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER

# A private X server of the given size (WxH) with openbox managing it.
start_x() {
  stop_x
  rm -f "$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
  for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  # On a busy machine the window manager can miss the new server: tried again.
  for _ in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
  done
  echo "openbox did not start"; cat "$work/openbox.log"; exit 1
}

failed=0
run() {
  echo "--- $*"
  "$session" "$@" || failed=1
}

for screen in 1920x1080 1366x768 1280x720; do
  echo "=== $screen"
  start_x "$screen"
  settings=$work/settings-$screen
  mkdir -p "$settings"
  run "$settings" --move 1 --record "$work/$screen-1"
  run "$settings" --expect "$work/$screen-1" --move 2 --record "$work/$screen-2"
  run "$settings" --expect "$work/$screen-2" --record "$work/$screen-3"
done

# Places kept on the large screen, on the small ones: placed afresh where
# they would leave the screen or cover the main window's bars or inputs.
for screen in 1366x768 1280x720; do
  echo "=== 1920x1080 places on $screen"
  start_x "$screen"
  cp -r "$work/settings-1920x1080" "$work/from-large-$screen"
  run "$work/from-large-$screen"
done

exit $failed
