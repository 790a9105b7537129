# Sourced by the desktop benchmarks: a work folder removed on exit, and
# use_private_display SIZE, which starts an Xvfb screen of that size
# (1920x1080) for this run and points DISPLAY at it, or falls back to Qt's
# offscreen platform where Xvfb is not installed.
work=$(mktemp -d)
xvfb_pid=
cleanup() { [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

use_private_display() {
  if command -v Xvfb >/dev/null; then
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    export DISPLAY=:$(head -n1 "$work/display")
    unset QT_QPA_PLATFORM
    echo "display: Xvfb $DISPLAY"
  else
    export QT_QPA_PLATFORM=offscreen
    echo "display: offscreen (Xvfb not installed)"
  fi
}
