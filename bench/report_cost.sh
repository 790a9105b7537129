#!/usr/bin/env bash
# The cost of a sign-off report: the peak memory and the time of one report on
# 200 designs (the six kept for the report's tests, again and again), against
# 300 MB, and of one design whose note is a single word of 1 000 000
# characters. The report is written design by design, so its memory does not
# grow with the designs, and any note is laid out in linear time.
# Usage: bench/report_cost.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${ZERANDI_BUILD_DIR:-$root/build}}" && pwd)
report=$build/report/zerandi-report
[[ -x $report ]] || { echo "no $report: build first (scripts/build)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

designs=()
for i in $(seq 1 34); do
  for f in "$root"/tests/report/designs/{zener-ovp,pfc-ovp,reference-typed-over,ntc-ot,fan,brown-out}.zerandi; do
    [[ ${#designs[@]} -lt 200 ]] || break
    copy=$work/$i-$(basename "$f")
    cp "$f" "$copy"
    designs+=("$copy")
  done
done
/usr/bin/time -f "%M %e" -o "$work/time" "$report" "$work/all.pdf" "${designs[@]}"
read -r kb seconds <"$work/time"
echo "200 designs: $((kb / 1024)) MB peak, ${seconds} s, $(pdfinfo "$work/all.pdf" | awk '/^Pages:/ {print $2}') pages (target: under 300 MB)"

python3 - "$root/tests/report/designs/zener-ovp.zerandi" "$work/long.zerandi" <<'PY'
import json, sys
design = json.load(open(sys.argv[1], encoding="utf-8"))
design["note"] = "x" * 1000000
json.dump(design, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
PY
/usr/bin/time -f "%M %e" -o "$work/time" "$report" "$work/long.pdf" "$work/long.zerandi"
read -r kb seconds <"$work/time"
echo "a note of one 1 000 000-character word: ${seconds} s, $((kb / 1024)) MB peak"
