#!/usr/bin/env bash
# zerandi-report on fixed design files, read back with poppler's tools: the
# text of the PDF (circuit, inputs, the device picked from the database,
# guaranteed range, verdict), its pictures
# at print resolution and its fonts embedded, the pages of one and of three
# designs, the HTML of the same design, the exit statuses, and that a design
# file it cannot read writes no report.
# Usage: report_cli_test.sh <zerandi-report> <designs folder> <html_check.py>
set -euo pipefail
report=$1 designs=$2 html_check=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

text() { pdftotext "$@" -; }
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
has() { grep -qF -- "$2" <<<"$1" || fail "$3: no \"$2\""; }

pass=$designs/output-5v.zerandi two_points=$designs/input-ovp.zerandi tight=$designs/reference-typed-over.zerandi

# ---- one design ----
"$report" "$work/one.pdf" "$pass" || fail "one design: exit $?"
one=$(text "$work/one.pdf")
version=$("$report" --version | awk '{print $2}')
for want in 基准电路-2 output-5v.zerandi "5 V 输出基准" "Zerandi $version" \
            "2.495 V" "0.5000 %" "10.00 kΩ" "±1.000 %" "±50.00 ppm/K" \
            TL431BQDBZR 输入仍为器件的值 \
            "中心值：4.99V" "最大值：5.07V" "最小值：4.92V" \
            "保证范围 4.905 V … 5.077 V" "4.850 V" "5.150 V" 通过 统计上通过 \
            "工作温度 -20.00 ℃ … 70.00 ℃" "随机种子 7"; do
  has "$one" "$want" "one.pdf"
done
grep -qF 不通过 <<<"$one" && fail "one.pdf: a passing design reads 不通过"
grep -qF 已修改 <<<"$one" && fail "one.pdf: a device standing as picked reads 已修改"

# Every picture at 300 dpi or finer (the schematic and the formula sheet at least).
pictures=$(pdfimages -list "$work/one.pdf" | awk 'NR > 2 {print $13, $14}')
[[ $(wc -l <<<"$pictures") -ge 2 ]] || fail "one.pdf: fewer than two pictures: $pictures"
while read -r x y; do
  ((x >= 300 && y >= 300)) || fail "one.pdf: a picture at $x × $y dpi"
done <<<"$pictures"
# Stored without loss: a JPEG's white decodes as a grey box around the drawing.
encodings=$(pdfimages -list "$work/one.pdf" | awk 'NR > 2 {print $9}' | sort -u)
[[ $encodings == image ]] || fail "one.pdf: pictures stored as $encodings, not losslessly"
# Every font embedded.
fonts=$(pdffonts "$work/one.pdf" | awk 'NR > 2 {print $1, $(NF-4)}')
[[ -n $fonts ]] || fail "one.pdf: no fonts"
while read -r name embedded; do
  [[ $embedded == yes ]] || fail "one.pdf: font $name not embedded"
done <<<"$fonts"

# ---- the same design as HTML: it parses and carries the PDF's numbers ----
"$report" "$work/one.html" "$pass" || fail "one.html: exit $?"
{
  grep -oE -- '-?[0-9]+(\.[0-9]+)?(e[-+][0-9]+)? (V|kΩ|%|ppm/K|℃)' <<<"$one" | sort -u
  echo "保证范围 4.905 V … 5.077 V"
  echo 基准电路-2
  echo 统计上通过
} >"$work/numbers.txt"
[[ $(wc -l <"$work/numbers.txt") -ge 20 ]] || fail "too few numbers read from one.pdf"
python3 "$html_check" "$work/one.html" 2 2 "$work/numbers.txt" || fail "one.html"

# ---- three designs: a summary page, then each design's own pages ----
"$report" "$work/two.pdf" "$two_points" || fail "two points: exit $?"
"$report" "$work/tight.pdf" "$tight" || fail "tight: exit $?"
"$report" "$work/three.pdf" "$pass" "$two_points" "$tight" || fail "three designs: exit $?"
expected=$((1 + $(pages "$work/one.pdf") + $(pages "$work/two.pdf") + $(pages "$work/tight.pdf")))
[[ $(pages "$work/three.pdf") -eq $expected ]] || fail "three.pdf has $(pages "$work/three.pdf") pages, not $expected"
# pdftotext joins a name broken across lines at a hyphen and drops the hyphen.
summary=$(text -f 1 -l 1 "$work/three.pdf" | tr -d '\n-')
for want in 汇总 基准电路2 输入过压电路1 inputovp.zerandi referencetypedover.zerandi 不通过; do
  has "$summary" "$want" "summary page"
done
has "$(text "$work/two.pdf")" "恢复点" "two.pdf"
has "$(text "$work/two.pdf")" "关断点" "two.pdf"

# ---- a guaranteed range that crosses a limit; a device typed over ----
tight_text=$(text "$work/tight.pdf")
has "$tight_text" 不通过 "tight.pdf"
has "$tight_text" "REF3025（已修改）" "tight.pdf"
has "$tight_text" "已修改：VREF 与器件的值不同" "tight.pdf"
status=0; "$report" --fail-on-violation "$work/gate.pdf" "$tight" || status=$?
((status == 3)) || fail "--fail-on-violation on a violating design: exit $status, not 3"
[[ -s $work/gate.pdf ]] || fail "--fail-on-violation wrote no report"
"$report" --fail-on-violation "$work/gate-pass.pdf" "$pass" || fail "--fail-on-violation on a passing design: exit $?"

# ---- a design file that cannot be read: named, and no report ----
printf '{"format": "zerandi-design", "version": 1, "family": 1,' >"$work/broken.zerandi"
echo "an older report" >"$work/kept.pdf"
for bad in "$work/missing.zerandi" "$work/broken.zerandi"; do
  status=0; "$report" "$work/none.pdf" "$pass" "$bad" 2>"$work/err" || status=$?
  ((status == 2)) || fail "unreadable $bad: exit $status, not 2"
  grep -qF "$bad" "$work/err" || fail "the message does not name $bad: $(cat "$work/err")"
  [[ ! -e $work/none.pdf ]] || fail "a report was written despite $bad"
  status=0; "$report" "$work/kept.pdf" "$bad" 2>/dev/null || status=$?
  ((status == 2)) && [[ $(cat "$work/kept.pdf") == "an older report" ]] || fail "an existing report was touched"
done

# ---- bad usage ----
for args in "" "$work/out.pdf" "$work/out.txt $pass" "--unknown $work/out.pdf $pass"; do
  status=0; "$report" $args 2>/dev/null || status=$?
  ((status == 2)) || fail "usage \"$args\": exit $status, not 2"
done
status=0; "$report" "$work/no/such/folder/out.pdf" "$pass" 2>/dev/null || status=$?
((status == 1)) || fail "an unwritable report: exit $status, not 1"
echo "zerandi-report: PDF text, pictures, fonts, pages, HTML and exit statuses checked"
