#!/usr/bin/env bash
# Prints how long the desktop program takes to answer a user, from the input
# event to the end of the paint that shows the effect, as min / median / max
# over many fresh runs of the program under Xvfb, each beside its aim: 计算,
# switching family and variant (the first switch to each included), opening
# the analysis and the solve windows for the first time, and typing one digit
# with the analysis window open until its results (100 000 samples) are
# painted. Then the start-up against a bare Qt window (bench/ui_startup.sh).
# Figures only: nothing is asserted.
# Usage: bench/ui_latency.sh [build folder] [runs (at least 15)]
set -euo pipefail
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- bash "$0" "$@"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZERANDI_BUILD_DIR:-$root/build}}" && pwd)
runs=${2:-15}
program=$build/bench/zerandi-ui-latency
database=$build/run/REZO.mdb
[[ -x $program ]] || { echo "no $program: build first (scripts/build)"; exit 1; }
[[ -f $database ]] || { echo "no $database: build first (scripts/build)"; exit 1; }

# shellcheck source=bench/private_display.sh
source "$root/bench/private_display.sh"

use_private_display 1920x1080
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"

mkdir "$work/run"
cp "$database" "$work/run/REZO.mdb"

(cd "$work/run" && "$program" >/dev/null 2>&1) || true  # warm the caches once
for _ in $(seq "$runs"); do
  (cd "$work/run" && "$program" 2>/dev/null) | awk '$1 == "latency" {print $2, $3}' >>"$work/samples"
done

echo
echo "from the input event to the end of the next paint, ms (min / median / max of the samples of $runs runs):"
printf '  %-44s %8s %8s %8s %6s  %s\n' interaction min median max count aim
row() {
  local key=$1 title=$2 aim=$3
  awk -v k="$key" '$1 == k && $2 >= 0 {print $2}' "$work/samples" | sort -g |
    awk -v t="$title" -v a="$aim" '{v[NR] = $1}
      END {if (NR) printf "  %-44s %8.2f %8.2f %8.2f %6d  %s\n", t, v[1], v[int((NR + 1) / 2)], v[NR], NR, a
           else printf "  %-44s %8s %8s %8s %6d  %s\n", t, "-", "-", "-", 0, a}'
  awk -v k="$key" '$1 == k && $2 < 0' "$work/samples" | grep -q . && echo "    ($key: some runs saw no paint in time)" || true
}
row compute "计算 (result box painted)" "≤ 5"
row family-first "first family switch of a run" "≤ 16"
row family "family switch (first visit of each family)" "≤ 16"
row variant "variant switch (first choice of each)" "≤ 16"
row analysis-open "open the analysis window (first time)" "≤ 50"
row analysis-run "运行 in the analysis window (100 000 samples)" "-"
row typing "type a digit → analysis results painted" "≤ 50"
row solve-open "open the solve window (first time)" "≤ 50"
row first-paint "show → first paint of the main window" "-"

echo
echo "== start-up to the first painted main window (aim: ≤ 1.2 × the bare window)"
bash "$root/bench/ui_startup.sh" "$build" "$runs"
