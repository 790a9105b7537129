#!/usr/bin/env bash
# Starts the real program on a private X server, in a folder that holds a
# device database, waits for its main window, closes it like a window manager
# would and expects a normal exit with status 0.
# Usage: xvfb_smoke_test.sh <zerandi> <close_window helper> <device database>
set -euo pipefail
program=$1 close_window=$2 database=$3

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the given fd.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mkdir "$work/run"
cp "$database" "$work/run/REZO.mdb"
(cd "$work/run" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!

"$close_window" "ZerandiV1.0  常用基准电路_图1" 20 || { cat "$work/program.log"; exit 1; }

status=0
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && { echo "zerandi did not exit after its window closed"; cat "$work/program.log"; exit 1; }
wait "$program_pid" || status=$?
program_pid=
echo "zerandi exited with status $status"
[[ $status -eq 0 ]] || { cat "$work/program.log"; exit 1; }
