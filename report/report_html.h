#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/design_analysis.h"
#include "engine/analysis/text_table.h"
#include "visible_text.h"

// The small pieces of HTML every section of a report is written with.
namespace zerandi::report::html {

inline constexpr int kDigits = analysis::kReportDigits;

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Text from a design file or the analysis, its bidi controls shown (visible_text.h).
inline QString Esc(std::string_view s) { return WithVisibleBidiControls(Q(s)).toHtmlEscaped(); }

// Free text (a note, a device name) escaped, with every run of more than
// kLongestWord characters without a space cut there with "…" and its length:
// the layout breaks such a run in time that grows with the square of its length.
inline constexpr qsizetype kLongestWord = 400;
QString FreeText(std::string_view s);

inline std::string ResultUnit(const analysis::DesignAnalysis& a) { return a.unit == zerandi::ResultUnit::Ohm ? "Ω" : "V"; }
inline std::string Out(const analysis::DesignAnalysis& a, double x) { return analysis::WithUnit(x, ResultUnit(a), kDigits); }
inline QString Value(double x, std::string_view unit) { return Esc(analysis::WithUnit(x, unit, kDigits)); }

inline QString Row(const std::vector<QString>& cells, bool header = false) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString out = QStringLiteral("<tr>");
    for (const QString& c : cells) out += u'<' + tag + u'>' + c + QStringLiteral("</") + tag + u'>';
    return out + QStringLiteral("</tr>\n");
}

inline QString Table(const std::vector<QString>& headers, const std::vector<std::vector<QString>>& rows) {
    QString out = QStringLiteral("<table class=\"grid\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n");
    // A header row repeats on each page the table continues on.
    if (!headers.empty()) out += QStringLiteral("<thead>") + Row(headers, true) + QStringLiteral("</thead>\n");
    for (const auto& r : rows) out += Row(r);
    return out + QStringLiteral("</table>\n");
}

// A chart and its caption under it, kept on one page.
inline QString ChartFigure(const QString& chart, const QString& caption) {
    return QStringLiteral("<p class=\"chart\" align=\"center\">") + chart +
           QStringLiteral("</p>\n<p class=\"caption\" align=\"center\">") + caption + QStringLiteral("</p>\n");
}

}  // namespace zerandi::report::html
