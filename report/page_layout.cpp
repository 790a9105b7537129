/*
 * Splits a laid-out QTextDocument into page bands that are cut only between text lines and table
 * rows. Walker goes through the frames in document order and turns each line and each table row
 * into an Atom with its vertical band and keep-with-next flag. GroupsOf joins the atoms that must
 * share a page. PaginateDocument fills pages group by group up to the page height and splits any
 * group taller than a page. It cuts half way through the gap before the next group and repeats a
 * table's header rows at the top of a page that continues it. Each page also records its text,
 * image names and the current design.
 */
#include "page_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <limits>

namespace zerandi::report {

namespace {

// Paragraphs of up to this many lines are never cut.
constexpr int kKeptLines = 4;

// A piece that is never cut: a line of text, or a table row.
struct Atom {
    // Vertical extent in document coordinates.
    Band band;
    // The following atom has to share this atom's page.
    bool keepWithNext = false;
    // Taken from the block's page-break policy; such an atom starts a group, and that group can
    // only open a page.
    bool breakBefore = false;
    // −1 when no design anchor lies here; the paginator carries the last value it saw forward.
    int design = -1;  // a design starts here
    // Stays −1 for header rows and for rows of tables without header rows, so only body rows of
    // headed tables bring a header onto the next page.
    int table = -1;   // a table row below the header rows of tables_[table]
    QString text;
    QStringList objects;
};

struct TableHeader {
    Band band;  // from the table's top to the cut below its header rows
    QStringList text;
};

// Atoms that follow each other with keepWithNext set, printed on one page.
struct Group {
    std::size_t first = 0;
    std::size_t last = 0;
    double top = 0;
    // The lowest bottom of all the group's atoms, not just the last one's.
    double bottom = 0;
};

class Walker {
public:
    Walker(const QTextDocument& document, const std::function<int(const QString&)>& designOfAnchor)
        : layout_(document.documentLayout()), designOfAnchor_(designOfAnchor) {
        // Walking in the constructor fills atoms and headers in document order.
        Frame(document.rootFrame());
    }

    std::vector<Atom> atoms;
    std::vector<TableHeader> headers;

private:
    void Frame(QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child)) Table(table);
                else Frame(child);
            } else if (it.currentBlock().isValid()) {
                Block(it.currentBlock());
            }
        }
    }

    // The text and object names of a block between two positions of its text.
    struct Piece {
        QString text;
        QStringList objects;
        bool chart = false;
        int design = -1;
    };
    Piece PieceOf(const QTextBlock& block, int from, int length) const {
        Piece p;
        p.text = block.text().mid(from, length);
        // An inline image takes one object replacement character in the text; it is removed so the
        // text holds words only, and the image's name goes into objects.
        p.text.remove(QChar::ObjectReplacementCharacter);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int at = fragment.position() - block.position();
            // Skips fragments that end at or before from or start at or after from + length, which
            // lie outside this line.
            if (at + fragment.length() <= from || at >= from + length) continue;
            const QTextCharFormat format = fragment.charFormat();
            for (const QString& anchor : format.anchorNames())
                if (const int d = designOfAnchor_(anchor); d >= 0) p.design = d;
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                p.objects << name;
                p.chart = p.chart || IsChartName(name);
            }
        }
        return p;
    }

    void Block(const QTextBlock& block) {
        const QTextLayout* lines = block.layout();
        // A block with no laid-out lines adds no atoms, which also keeps atoms[first] below in
        // range.
        if (!lines || lines->lineCount() == 0) return;
        const QRectF rect = layout_->blockBoundingRect(block);
        // Line positions are relative to the block's layout; origin moves them into document
        // coordinates.
        const double origin = rect.top() - lines->boundingRect().top();
        const bool heading = block.blockFormat().headingLevel() > 0;
        bool chart = false;
        const std::size_t first = atoms.size();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            Piece piece = PieceOf(block, line.textStart(), line.textLength());
            chart = chart || piece.chart;
            Atom atom;
            atom.band = {origin + line.y(), origin + line.y() + line.height()};
            atom.design = piece.design;
            atom.text = std::move(piece.text);
            atom.objects = std::move(piece.objects);
            atoms.push_back(std::move(atom));
        }
        // Only the block's first line carries the break.
        atoms[first].breakBefore = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        // A short paragraph and a list item keep their lines together (the
        // layout draws the first line of an item cut after it on both pages).
        if (block.textList() || lines->lineCount() <= kKeptLines)
            for (std::size_t i = first; i + 1 < atoms.size(); ++i) atoms[i].keepWithNext = true;
        // A heading stays with what follows; a chart with its caption.
        atoms.back().keepWithNext = heading || chart;
    }

    void Table(QTextTable* table) {
        const QRectF frame = layout_->frameBoundingRect(table);
        // The header row count is clamped to the rows, so indexing header rows stays inside the
        // table.
        const int rows = table->rows(), headerRows = std::min(table->format().headerRowCount(), rows);
        std::vector<Atom> rowAtoms(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            Atom& atom = rowAtoms[static_cast<std::size_t>(r)];
            double top = std::numeric_limits<double>::max(), bottom = std::numeric_limits<double>::lowest();
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A merged cell is returned at every position it covers; only its top-left
                // position is read, so its text is counted once.
                if (cell.row() != r || cell.column() != c) continue;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock block = it.currentBlock();
                    if (!block.isValid()) continue;
                    const QRectF rect = layout_->blockBoundingRect(block);
                    top = std::min(top, rect.top());
                    bottom = std::max(bottom, rect.bottom());
                    // length() includes the block's closing separator, hence the − 1.
                    Piece piece = PieceOf(block, 0, block.length() - 1);
                    atom.text += piece.text + u' ';
                    atom.objects << piece.objects;
                    if (piece.design >= 0) atom.design = piece.design;
                }
            }
            atom.band = {top, bottom};
        }
        // Rows meet half way between their text, the first and last at the table's edges.
        for (int r = 0; r < rows; ++r) {
            Band& band = rowAtoms[static_cast<std::size_t>(r)].band;
            // If the previous row's text ends at 40 and this row's starts at 50, both rows meet at
            // 45.
            const double top = r == 0 ? frame.top() : (rowAtoms[static_cast<std::size_t>(r - 1)].band.bottom + band.top) / 2;
            band.top = top;
            if (r > 0) rowAtoms[static_cast<std::size_t>(r - 1)].band.bottom = top;
        }
        // The last row reaches down to the frame's bottom, so the table's lower edge goes with it.
        if (rows > 0) rowAtoms.back().band.bottom = std::max(rowAtoms.back().band.bottom, frame.bottom());
        const int index = static_cast<int>(headers.size());
        TableHeader header;
        // Relies on the loop above having moved the last header row's bottom to the cut below it.
        if (headerRows > 0) header.band = {frame.top(), rowAtoms[static_cast<std::size_t>(headerRows - 1)].band.bottom};
        for (int r = 0; r < rows; ++r) {
            Atom& atom = rowAtoms[static_cast<std::size_t>(r)];
            if (r < headerRows) {
                // Header rows keep with the row after them, so a header is never left alone at the
                // foot of a page.
                atom.keepWithNext = true;
                header.text << atom.text;
            } else if (headerRows > 0) {
                atom.table = index;
            }
            atoms.push_back(std::move(atom));
        }
        // A header is pushed for every table, even one without header rows, so index matches the
        // table's place in headers.
        headers.push_back(std::move(header));
    }

    const QAbstractTextDocumentLayout* layout_;
    const std::function<int(const QString&)>& designOfAnchor_;
};

std::vector<Group> GroupsOf(const std::vector<Atom>& atoms) {
    std::vector<Group> groups;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Atom& a = atoms[i];
        // A new group starts at the first atom, after an atom without keepWithNext, and at a
        // forced page break.
        if (groups.empty() || !atoms[i - 1].keepWithNext || a.breakBefore) {
            groups.push_back({i, i, a.band.top, a.band.bottom});
        } else {
            groups.back().last = i;
            groups.back().bottom = std::max(groups.back().bottom, a.band.bottom);
        }
    }
    return groups;
}

Group Part(const std::vector<Atom>& atoms, std::size_t first, std::size_t last) {
    // Bounds for a sub-range of atoms, used when a group too tall for one page is split.
    Group g{first, last, atoms[first].band.top, atoms[first].band.bottom};
    for (std::size_t i = first; i <= last; ++i) g.bottom = std::max(g.bottom, atoms[i].band.bottom);
    return g;
}

// Where the page before group g ends: half way through the space above it.
double CutBefore(const std::vector<Group>& groups, std::size_t g) {
    if (g == 0) return groups[0].top;
    // If the previous group ends at 100 and the next starts at 110, the cut lies at 105; min keeps
    // the cut from passing below the next group's top when groups overlap.
    return std::min(groups[g].top, (groups[g - 1].bottom + groups[g].top) / 2);
}

}  // namespace

bool IsChartName(const QString& name) { return name.startsWith(QLatin1String("chart-")); }

std::vector<PageBands> PaginateDocument(const QTextDocument& document, double pageHeight,
                                        const std::function<int(const QString& anchor)>& designOfAnchor) {
    const Walker walk(document, designOfAnchor);
    const std::vector<Atom>& atoms = walk.atoms;
    std::vector<Group> groups = GroupsOf(atoms);
    std::vector<PageBands> pages;
    if (groups.empty()) return pages;
    // The last page runs to the document's full height, so any space below the last atom stays on
    // it.
    const double end = std::max(groups.back().bottom, document.size().height());

    std::optional<int> header;  // the table whose header rows open the next page
    double top = 0;
    int design = -1;
    for (std::size_t g = 0; g < groups.size();) {
        PageBands page;
        if (header) {
            page.header = walk.headers[static_cast<std::size_t>(*header)].band;
            page.text = walk.headers[static_cast<std::size_t>(*header)].text;
        }
        // A repeated header takes its height off the room for the body.
        const double room = pageHeight - (page.header ? page.header->Height() : 0);
        std::size_t next = g;
        // Adds groups while each one ends within room of the page top. A group that breaks before
        // can only be first, and the first group is tried even when it alone is too tall.
        while (next < groups.size() && (next == g || !atoms[groups[next].first].breakBefore) &&
               groups[next].bottom - top <= room)
            ++next;
        if (next == g) {
            // Taller than a page as a whole: as many of its pieces as fit, at least one.
            const Group whole = groups[g];
            std::size_t last = whole.first;
            while (last < whole.last && atoms[last + 1].band.bottom - top <= room) ++last;
            groups[g] = Part(atoms, whole.first, last);
            // The remainder stays one group, so it can be split again on the next page.
            if (last < whole.last) groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(g + 1), Part(atoms, last + 1, whole.last));
            next = g + 1;
        }
        // The page ends half way through the gap before the next page's first group; the last page
        // ends at end.
        const double bottom = next < groups.size() ? CutBefore(groups, next) : end;
        page.body = {top, bottom};
        for (std::size_t i = groups[g].first; i <= groups[next - 1].last; ++i) {
            // design carries over from earlier pages, so a page that starts in the middle of a
            // design still names it; page.design is the value at the page's first atom.
            if (atoms[i].design >= 0) design = atoms[i].design;
            if (i == groups[g].first) page.design = design;
            page.text << atoms[i].text;
            page.objects << atoms[i].objects;
        }
        header.reset();
        if (next < groups.size()) {
            const int table = atoms[groups[next].first].table;
            // When the next page opens with a body row of a headed table, that table's header rows
            // are repeated above it.
            if (table >= 0) header = table;
        }
        pages.push_back(std::move(page));
        // The next page starts where this one was cut, so the bands leave no gaps between them.
        top = bottom;
        g = next;
    }
    return pages;
}

}  // namespace zerandi::report
