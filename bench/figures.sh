#!/usr/bin/env bash
# Prints the performance figures in one run, each beside its reference, as
# min / median / max over repeated runs: the report of the largest variant
# against the same formulas hand-written in C++, Monte Carlo samples per second
# and the memory a run takes at 1 M and 10 M samples, the guaranteed range of
# the largest variant, the exhaustive design search, reading a JSON object of
# 100 000 members, the desktop program's
# answer to each interaction (from the input event to the painted effect) and
# its start-up against a bare window. Run it on a quiet machine; nothing is
# asserted.
# Usage: bench/figures.sh [build folder] [repetitions]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZERANDI_BUILD_DIR:-$root/build}}" && pwd)
repetitions=${2:-7}
for program in engine_bench analysis_bench solve_bench; do
  [[ -x $build/bench/$program ]] || { echo "no $build/bench/$program: build first (scripts/build)"; exit 1; }
done

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)"
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "commit: $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"

# Runs one benchmark executable on a filter, repeated, one core, and prints
# "name min median max unit" per benchmark from the single runs.
run_repeated() {
  local program=$1 filter=$2
  taskset -c 0 "$build/bench/$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_color=false 2>/dev/null |
    awk '$3 ~ /^(ns|us|ms|s)$/ && $1 !~ /_(mean|median|stddev|cv)$/ {t[$1] = t[$1] " " $2; u[$1] = $3}
         END {for (n in t) print n, t[n], "|", u[n]}' |
    while read -r line; do
      name=${line%% *}
      unit=${line##* }
      values=${line#* }
      values=${values% | *}
      # shellcheck disable=SC2086
      printf '%s %s %s\n' "$name" "$(printf '%s\n' $values | sort -g | awk '{v[NR] = $1} END {printf "%s %s %s", v[1], v[int((NR + 1) / 2)], v[NR]}')" "$unit"
    done | sort
}

echo
echo "== reports (one core; min / median / max of $repetitions runs)"
echo "   the engine's whole report against the same formulas hand-written in C++"
run_repeated engine_bench 'BM_Report(Engine|Handwritten)/|BM_ComputeReport/13$|BM_ComputeReport/18$' |
  awk '{printf "   %-28s %10.1f %10.1f %10.1f %s\n", $1, $2, $3, $4, $5; m[$1] = $3}
       END {for (p = 13; p <= 18; p += 5) {e = m["BM_ReportEngine/" p]; h = m["BM_ReportHandwritten/" p]
            if (e && h) printf "   picture %d: engine / hand-written (medians) = %.2f\n", p, e / h}}'

echo
echo "== reading a JSON object of 100 000 members (one core)"
run_repeated engine_bench 'BM_ParseWideJson' |
  awk '{printf "   %-28s %10.1f %10.1f %10.1f %s\n", $1, $2, $3, $4, $5}'

echo
echo "== Monte Carlo, 1 000 000 samples of the largest variant with every spread (one core)"
run_repeated analysis_bench 'MonteCarloMillion' |
  awk '{s = ($5 == "ms") ? 1e3 : ($5 == "us" ? 1e6 : ($5 == "s" ? 1 : 1e9))
        printf "   %-32s %8.1f %8.1f %8.1f %s   = %.2f / %.2f / %.2f M samples/s\n", $1, $2, $3, $4, $5,
               1e6 * s / $4 / 1e6, 1e6 * s / $3 / 1e6, 1e6 * s / $2 / 1e6}'

echo
echo "== Monte Carlo memory: peak resident memory a fresh process gains over one run"
for samples in 1000000 10000000; do
  taskset -c 0 "$build/bench/analysis_bench" --benchmark_filter="MonteCarloMemory/$samples/" --benchmark_color=false 2>/dev/null |
    awk -v n="$samples" '$1 ~ /^MonteCarloMemory/ {
           for (i = 1; i <= NF; i++) if ($i ~ /^(peak_gain_MiB|bytes_per_sample)=/) extra = extra " " $i
           printf "   %9d samples: %s %s%s\n", n, $2, $3, extra}'
done

echo
echo "== guaranteed (rigorous) range of the largest variant (one core)"
run_repeated analysis_bench 'GuaranteedRangeLargest|GuaranteedRangeInsideTheBox' |
  awk '{printf "   %-32s %10.2f %10.2f %10.2f %s\n", $1, $2, $3, $4, $5}'

echo
echo "== design search: the exhaustive PFC over-voltage search, every proposal's hysteresis proven (one core)"
echo "   aimed at under 1 s over E96 and under 3 s over E192"
run_repeated solve_bench 'ExhaustivePfcWithProvenHysteresis' |
  awk '{printf "   %-44s %10.1f %10.1f %10.1f %s\n", $1, $2, $3, $4, $5}'

echo
echo "== the desktop program: interactions, then start-up to the first painted main window"
bash "$root/bench/ui_latency.sh" "$build" "$((repetitions < 15 ? 15 : repetitions))"
