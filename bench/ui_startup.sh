#!/usr/bin/env bash
# Prints how long the desktop program takes from process start until its laid
# out main window is first painted, beside a bare Qt main window of the same
# size built here, and how long each family switch takes. Both run on the same
# display and, as on a desktop, with a session bus (one is started for the run
# when none is there). Each start is timed
# twice: by the wall clock, and by the processor time the process has used at
# its first paint (less disturbed by other work on a busy machine). Figures
# only: nothing is asserted.
# Usage: bench/ui_startup.sh [build folder] [runs]
set -euo pipefail
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- bash "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZERANDI_BUILD_DIR:-$root/build}}" && pwd)
runs=${2:-5}
program=$build/bench/zerandi-startup-timing  # the program with its first paint and family switches timed
database=$build/run/REZO.mdb
[[ -x $program ]] || { echo "no $program: build first (scripts/build)"; exit 1; }
[[ -f $database ]] || { echo "no $database: build first (scripts/build)"; exit 1; }

# shellcheck source=bench/private_display.sh
source "$root/bench/private_display.sh"

# The bare window: a 700 × 576 main window with a menu bar, a status bar and
# one label in Chinese (so it loads the same CJK font), reporting its first
# paint the same way the program does.
cat >"$work/bare.cpp" <<'CPP'
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
class Bare : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* e) override {
        QMainWindow::paintEvent(e);
        if (done_) return;
        done_ = true;
        QTimer::singleShot(0, this, [this] {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("first-paint-cpu %.3f\n", cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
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
    window.setCentralWidget(new QLabel(QString::fromUtf8("输出过压检测 计算"), &window));
    window.setFixedSize(700, 576 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
CPP
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC "$work/bare.cpp" -o "$work/bare" $(pkg-config --cflags --libs Qt6Widgets)

use_private_display 1280x800
echo "session bus: ${DBUS_SESSION_BUS_ADDRESS:-none (dbus-run-session not installed)}"

mkdir "$work/run"
cp "$database" "$work/run/REZO.mdb"

# Milliseconds from just before the start of "$@" until its first paint, and
# the processor milliseconds it has used by then.
time_to_first_paint() {
  local start output painted
  start=$(date +%s%N)
  output=$(cd "$work/run" && "$@" 2>/dev/null)
  painted=$(awk '$1 == "first-paint" {print $2}' <<<"$output")
  awk -v s="$start" -v p="$painted" 'BEGIN {printf "%.1f", (p - s) / 1e6}'
  awk '$1 == "first-paint-cpu" {printf " %.1f", $2}' <<<"$output"
  awk '/^family-switch/ {print $2, $3}' <<<"$output" >>"$work/switches"
}

# min / median / max of one column of numbers.
spread() {
  sort -n | awk '{v[NR] = $1} END {printf "%8.2f %8.2f %8.2f", v[1], v[int((NR + 1) / 2)], v[NR]}'
}

"$work/bare" >/dev/null 2>&1 || true  # warm the caches once
(cd "$work/run" && "$program" >/dev/null 2>&1) || true

: >"$work/switches"
: >"$work/runs"
printf '%-5s %14s %14s %7s %14s %14s %7s\n' run "zerandi (ms)" "bare (ms)" ratio "zerandi (cpu)" "bare (cpu)" ratio
for run in $(seq "$runs"); do
  read -r ours ours_cpu <<<"$(time_to_first_paint "$program")"
  read -r bare bare_cpu <<<"$(time_to_first_paint "$work/bare")"
  ratio=$(awk -v a="$ours" -v b="$bare" 'BEGIN {printf "%.2f", a / b}')
  cpu_ratio=$(awk -v a="$ours_cpu" -v b="$bare_cpu" 'BEGIN {printf "%.2f", a / b}')
  printf '%-5s %14s %14s %7s %14s %14s %7s\n' "$run" "$ours" "$bare" "$ratio" "$ours_cpu" "$bare_cpu" "$cpu_ratio"
  echo "$ours $bare $ratio $ours_cpu $bare_cpu $cpu_ratio" >>"$work/runs"
done

echo
echo "first paint, min / median / max of $runs interleaved runs:"
column=1
for name in "zerandi (ms)" "bare window (ms)" "ratio" "zerandi (cpu ms)" "bare window (cpu ms)" "cpu ratio"; do
  printf '  %-22s %s\n' "$name" "$(awk -v c="$column" '{print $c}' "$work/runs" | spread)"
  column=$((column + 1))
done

echo
echo "family switch (ms, menu handler plus repaint; aim: under 30):"
awk '{sum[$1] += $2; n[$1]++; if ($2 > max[$1]) max[$1] = $2}
     END {for (f = 1; f <= 10; f++) if (n[f]) printf "  family %2d  mean %7.2f  max %7.2f\n", f, sum[f] / n[f], max[f]}' \
  "$work/switches"
