#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QTextDocument;

namespace zerandi::report {

// A band of the document laid out as one long page, in layout pixels.
struct Band {
    double top = 0;
    double bottom = 0;
    double Height() const { return bottom - top; }
};

// One printed page: the header rows of a table continued from the page
// before (if any), then a band of the document. Bands are cut only between
// lines, table rows and the pieces kept together, so nothing is on two pages.
struct PageBands {
    std::optional<Band> header;
    Band body;
    int design = -1;  // the design whose pages these are; -1 before the first
    // The text of the lines and rows on the page, header first, with the
    // names of the inline objects (charts) in it.
    QStringList text;
    QStringList objects;
};

// Cuts a document laid out without pages (QTextDocument::setTextWidth) into
// pages of `pageHeight`:
// - a table row is never split, and a table's header rows repeat at the top
//   of a page the table continues on;
// - a heading keeps with what follows it, a block holding a chart with its
//   caption (the next block);
// - a block whose format asks for a page break before it starts a page (each
//   design); `designAnchor` names the anchor that starts design i.
std::vector<PageBands> PaginateDocument(const QTextDocument& document, double pageHeight,
                                        const std::function<int(const QString& anchor)>& designOfAnchor);

// Whether a block with this object name holds a chart that its caption follows.
bool IsChartName(const QString& name);

}  // namespace zerandi::report
