#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

#include "signoff_subject.h"

namespace zerandi::report {

// Paints a chart into the given rectangle.
using ChartPainter = std::function<void(QPainter&, const QRectF&)>;

// How pictures and charts enter the report's HTML: the PDF keeps them for its
// own drawing, the HTML file carries them inline. Sizes are CSS pixels (1/96 inch).
class ReportMedia {
public:
    virtual ~ReportMedia() = default;
    virtual QString Picture(const QImage& image, QSizeF size) = 0;
    virtual QString Chart(ChartPainter paint, QSizeF size) = 0;
};

struct ReportContext {
    QString fontFamily;  // a font with the Chinese glyphs
    QString date;        // the report's date and time, as the title block shows it
};

// The pages of one design: title block, schematic and formula sheet, inputs,
// the specified report, the worst case with its charts, limits and verdict,
// and assumptions. Its heading carries `anchor`; `newPage` starts it on a page of its own.
QString DesignHtml(const SignoffDesign& design, const ReportContext& context, ReportMedia& media, const QString& anchor,
                   bool newPage);

// What the footer of a design's pages names: the report, the circuit and the file.
QString DesignFooter(const SignoffDesign& design);

// The first page of a report on several designs: one row per circuit with its
// limits, guaranteed range and verdict.
// It is the report's contents too: each design links to its pages, and names
// the page it starts on when `firstPages` gives them (the PDF).
QString SummaryHtml(const std::vector<SignoffDesign>& designs, const ReportContext& context,
                    const std::vector<int>* firstPages = nullptr);

// The report's title: "签核报告 — 输出过压电路-1" for one design, the count for several.
QString ReportTitle(const std::vector<SignoffDesign>& designs);

}  // namespace zerandi::report
