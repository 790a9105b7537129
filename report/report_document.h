#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

#include "report_content.h"

namespace zerandi::report {

// The body of a report: the summary for several designs, then each design on
// pages of its own.
QString ReportBody(const std::vector<SignoffDesign>& designs, const ReportContext& context, ReportMedia& media);

// The anchor that opens design i's pages ("design-3"), and back; -1 for another.
QString DesignAnchor(std::size_t index);
int DesignOfAnchor(const QString& anchor);

// Latin letters and digits are set in a TrueType face: text extracted from
// the PDF then reads them back (the CJK face's own digits come out of its
// shaping as glyphs that a PDF's text map cannot name). The CJK face sets the rest.
inline constexpr char kLatinFamily[] = "DejaVu Sans";
QStringList ReportFontFamilies(const QString& cjkFamily);
// The report's font at a size in layout pixels. Its letter spacing, however
// small, keeps the shaper from setting ligatures: the text layer would give
// "ﬀ" where "ff" was written.
QFont ReportFont(const QString& cjkFamily, double pixels);
// The spacing: the shaper keeps it in 1/64 pixel, and a smaller one is none.
inline constexpr double kNoLigatureSpacing = 1.0 / 32;

// The style both the PDF's text document and the HTML file use.
QString ReportStyle(const QString& cjkFamily);
// What a browser needs besides: the layout the PDF takes from attributes, a
// generic font after the named ones, and A4 pages with their numbers that
// keep rows, charts with their captions and headings with what follows.
QString HtmlPrintStyle(const QString& cjkFamily);

}  // namespace zerandi::report
