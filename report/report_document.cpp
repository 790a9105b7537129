/*
 * Joins the report's HTML body and supplies the fonts and style sheets that render it. With more
 * than one design, the summary page comes first and each design follows under an anchor
 * "design-N", numbered from 1. DesignOfAnchor turns such an anchor back into an index. The font
 * and CSS helpers list the Latin family before the CJK one.
 */
#include "report_document.h"

#include <cmath>

namespace zerandi::report {

QString ReportBody(const std::vector<SignoffDesign>& designs, const ReportContext& context, ReportMedia& media) {
    QString body;
    // A single design gets no summary page.
    if (designs.size() > 1) body += SummaryHtml(designs, context);
    for (std::size_t i = 0; i < designs.size(); ++i)
        body += DesignHtml(designs[i], context, media, DesignAnchor(i), designs.size() > 1 || i > 0);
    return body;
}

// Anchors are numbered from 1: index 0 gives "design-1".
QString DesignAnchor(std::size_t index) { return QStringLiteral("design-%1").arg(index + 1); }

int DesignOfAnchor(const QString& anchor) {
    if (!anchor.startsWith(QLatin1String("design-"))) return -1;
    bool ok = false;
    // 7 is the length of "design-". "design-3" gives 2, while "design-0" or "design-x" gives -1.
    const int n = anchor.mid(7).toInt(&ok);
    return ok && n > 0 ? n - 1 : -1;
}

// The Latin family comes first, so Latin text uses it and CJK characters fall through to the
// second family.
QStringList ReportFontFamilies(const QString& cjkFamily) { return {QString::fromLatin1(kLatinFamily), cjkFamily}; }

QFont ReportFont(const QString& cjkFamily, double pixels) {
    QFont font;
    font.setFamilies(ReportFontFamilies(cjkFamily));
    // Pixel sizes are whole numbers, so 12.5 is rounded to 13.
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, kNoLigatureSpacing);
    return font;
}

QString ReportStyle(const QString& cjkFamily) {
    // The arg order binds %1 to the CJK family and %2 to the Latin one. The CSS lists %2 first,
    // matching ReportFontFamilies.
    return QStringLiteral(
               "body { font-family: '%2', '%1'; font-size: 9pt; }\n"
               "h1 { font-size: 15pt; margin-top: 0; }\n"
               "h2 { font-size: 12pt; margin-top: 14px; margin-bottom: 4px; }\n"
               "h3 { font-size: 10pt; margin-top: 10px; margin-bottom: 4px; }\n"
               "table.grid { border-collapse: collapse; border-color: #888888; }\n"
               "th { background-color: #e8e8e8; text-align: left; }\n"
               "td, th { padding: 2px 4px; }\n"
               "pre { font-family: '%2', '%1'; font-size: 9pt; }\n"
               ".pass { color: #1a7f37; font-weight: bold; }\n"
               ".fail { color: #c62828; font-weight: bold; }\n"
               ".open { color: #555555; font-weight: bold; }\n")
        .arg(cjkFamily, QString::fromLatin1(kLatinFamily));
}

// The style for the standalone HTML file. It adds a sans-serif fallback, A4 pages with a "page x
// of y" counter, and print rules that keep rows, images and headings together with what follows
// them.
QString HtmlPrintStyle(const QString& cjkFamily) {
    return QStringLiteral(
               "body, pre { font-family: '%2', '%1', sans-serif; }\n"
               "body { max-width: 760px; margin: 24px auto; font-size: 10.5pt; }\n"
               "table.grid { width: 100%; border: 1px solid #888888; }\n"
               "table.grid td, table.grid th { border: 1px solid #888888; padding: 3px; vertical-align: top; }\n"
               "p.chart, p.caption, p.picture { text-align: center; }\n"
               "table.grid a { white-space: nowrap; }\n"
               "img, svg { max-width: 100%; height: auto; }\n"
               "@page { size: A4; margin: 14mm 16mm 16mm 16mm;\n"
               "  @bottom-right { content: \"第 \" counter(page) \" / \" counter(pages) \" 页\"; font-size: 8pt; } }\n"
               "@media print {\n"
               "  body { max-width: none; margin: 0; font-size: 9pt; }\n"
               "  tr, img, svg, pre { break-inside: avoid; }\n"
               "  thead { display: table-header-group; }\n"
               "  h1, h2, h3, p.chart { break-after: avoid; }\n"
               "  p.caption { break-before: avoid; }\n"
               "}\n")
        .arg(cjkFamily, QString::fromLatin1(kLatinFamily));
}

}  // namespace zerandi::report
