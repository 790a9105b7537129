#!/usr/bin/env bash
# Prints how long the desktop program takes from process start until its laid
# out main window is first painted, beside a bare Qt main window of the same
# size built here, and how long each family switch takes. Figures only:
# nothing is asserted.
# Usage: bench/ui_startup.sh [build folder] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZERANDI_BUILD_DIR:-$root/build}}" && pwd)
runs=${2:-5}
program=$build/ui/zerandi
database=$build/run/REZO.mdb
[[ -x $program ]] || { echo "no $program: build first (scripts/build)"; exit 1; }
[[ -f $database ]] || { echo "no $database: build first (scripts/build)"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() { [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# The bare window: a 700 × 576 main window with a menu bar and a status bar
# that reports its first paint the same way the program does.
cat >"$work/bare.cpp" <<'CPP'
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <cstdio>
class Bare : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* e) override {
        QMainWindow::paintEvent(e);
        if (done_) return;
        done_ = true;
        QTimer::singleShot(0, this, [this] {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
            close();
        });
    }
    bool done_ = false;
};
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Bare window;
    window.menuBar()->addMenu("M");
    window.statusBar()->showMessage("ready");
    window.setFixedSize(700, 576 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
CPP
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC "$work/bare.cpp" -o "$work/bare" $(pkg-config --cflags --libs Qt6Widgets)

if command -v Xvfb >/dev/null; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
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

mkdir "$work/run"
cp "$database" "$work/run/REZO.mdb"

# Milliseconds from just before the start of "$@" until its first paint.
time_to_first_paint() {
  local start output painted
  start=$(date +%s%N)
  output=$(cd "$work/run" && ZERANDI_BENCH_TIMING=1 "$@" 2>/dev/null)
  painted=$(awk '/^first-paint/ {print $2}' <<<"$output")
  awk -v s="$start" -v p="$painted" 'BEGIN {printf "%.1f", (p - s) / 1e6}'
  awk '/^family-switch/ {print $2, $3}' <<<"$output" >>"$work/switches"
}

"$work/bare" >/dev/null 2>&1 || true  # warm the caches once
(cd "$work/run" && ZERANDI_BENCH_TIMING=1 "$program" >/dev/null 2>&1) || true

: >"$work/switches"
printf '%-5s %18s %18s %8s\n' run "zerandi (ms)" "bare window (ms)" ratio
for run in $(seq "$runs"); do
  ours=$(time_to_first_paint "$program")
  bare=$(time_to_first_paint "$work/bare")
  printf '%-5s %18s %18s %8s\n' "$run" "$ours" "$bare" "$(awk -v a="$ours" -v b="$bare" 'BEGIN {printf "%.2f", a / b}')"
done

echo
echo "family switch (ms, menu handler plus repaint; aim: under 30):"
awk '{sum[$1] += $2; n[$1]++; if ($2 > max[$1]) max[$1] = $2}
     END {for (f = 1; f <= 10; f++) if (n[f]) printf "  family %2d  mean %7.2f  max %7.2f\n", f, sum[f] / n[f], max[f]}' \
  "$work/switches"
