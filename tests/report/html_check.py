#!/usr/bin/env python3
"""Checks a sign-off report in HTML: it parses with every element closed, its
pictures are inline PNGs and its charts inline SVG, and it carries the text
it is given: every line of a file (the numbers read from the PDF) must appear
in the HTML's text.

usage: html_check.py REPORT.html MIN_PICTURES MIN_CHARTS EXPECTED.txt
"""
import html.parser
import sys

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}


class Report(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.errors = []
        self.text = []
        self.pictures = 0
        self.charts = 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "img":
            if not (attrs.get("src") or "").startswith("data:image/png;base64,"):
                self.errors.append("picture not inline: %.60s" % attrs.get("src"))
            self.pictures += 1
        if tag == "svg":
            self.charts += 1
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        if tag == "img":
            self.handle_starttag(tag, attrs)  # counted, never left open
            if self.open and self.open[-1] == "img":
                self.open.pop()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.open or self.open[-1] != tag:
            self.errors.append("</%s> closes <%s>" % (tag, self.open[-1] if self.open else "nothing"))
            return
        self.open.pop()

    def handle_data(self, data):
        self.text.append(data)


def main():
    path, min_pictures, min_charts, expected_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    report = Report()
    with open(path, encoding="utf-8") as f:
        report.feed(f.read())
    report.close()
    errors = list(report.errors)
    if report.open:
        errors.append("left open: " + " ".join(report.open))
    if report.pictures < min_pictures:
        errors.append("%d inline pictures, expected at least %d" % (report.pictures, min_pictures))
    if report.charts < min_charts:
        errors.append("%d inline SVG charts, expected at least %d" % (report.charts, min_charts))
    text = " ".join(" ".join(report.text).split())
    with open(expected_path, encoding="utf-8") as f:
        for line in f:
            want = " ".join(line.split())
            if want and want not in text:
                errors.append("not in the HTML: " + want)
    for e in errors:
        print("FAILED: " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
