#!/usr/bin/env bash
# Text from the user cannot change the report's layout: bidirectional control
# characters in a design's note and file name come out as visible escapes
# ("<U+202E>") in the PDF's text and in the HTML, never as the characters.
# Usage: user_text_test.sh <zerandi-report> <design file>
set -euo pipefail
report=$1 design=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

rlo=$'\u202e' lri=$'\u2066' pdi=$'\u2069'
named="$work/psu${rlo}fdp.zerandi"
python3 - "$design" "$named" "note ${rlo}reversed${pdi} and ${lri}isolated" <<'PY'
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
d["note"] = sys.argv[3]
json.dump(d, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
PY
"$report" "$work/r.pdf" "$named" || fail "PDF: exit $?"
"$report" "$work/r.html" "$named" || fail "HTML: exit $?"
pdf_text=$(pdftotext "$work/r.pdf" -)
html=$(cat "$work/r.html")
for control in "$rlo" "$lri" "$pdi"; do
  grep -qF -- "$control" <<<"$pdf_text" && fail "the PDF holds a bidirectional control character"
  grep -qF -- "$control" <<<"$html" && fail "the HTML holds a bidirectional control character"
done
for want in "<U+202E>reversed<U+2069>" "<U+2066>isolated" "psu<U+202E>fdp.zerandi"; do
  grep -qF -- "$want" <<<"$pdf_text" || fail "the PDF does not show \"$want\""
  escaped=$(sed 's/</\&lt;/g; s/>/\&gt;/g' <<<"$want")
  grep -qF -- "$escaped" <<<"$html" || fail "the HTML does not show \"$want\""
done
echo "zerandi-report: bidirectional controls shown as escapes in PDF and HTML"
