#pragma once

#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;
class QWidget;

namespace zerandi {

struct TableCell {
    enum class Mark { None, Warning, Note };
    QString text;
    Mark mark = Mark::None;
    // A number of the quantity its column shows: LineUpFigures writes it, then
    // `text` after it (a unit, " %").
    std::optional<double> figure = std::nullopt;
    QString tip = QString();  // why the cell is marked; a marked cell without one tells what its tint means
};

// A number cell, written by LineUpFigures.
inline TableCell Figure(double x, TableCell::Mark mark = TableCell::Mark::None, QString after = {}) {
    TableCell cell{std::move(after), mark};
    cell.figure = x;
    return cell;
}

struct TableData {
    QStringList headers;
    std::vector<std::vector<TableCell>> rows;
    QStringList headerTips = {};  // what each column is, in the order of the headers
};

// Writes the figures of every column with one number of decimals: as many
// as the column's largest figure takes for the given significant digits, so
// that a column reads "424.4" above "425.0". A column whose largest figure
// takes the exponent form has all its figures in that form; a figure that
// would read as zero without being zero keeps its own significant digits.
void LineUpFigures(TableData& data, int digits);

// Replaces the table's contents: read-only cells, values right-aligned,
// marked cells tinted (warnings red, notes yellow). Every column is sized to
// its contents on each new contents, so that no value is cut; a column the
// user has widened keeps its width. Figures not yet written are written with
// the report's significant digits.
void ShowTable(QTableWidget* table, TableData data);

// A table widget set up for showing TableData: rows selected whole, no editing.
QTableWidget* NewResultTable(const char* objectName, QWidget* parent);

// Makes the table as tall as its rows (with its header and, when the columns
// are wider than the table, the horizontal scroll bar), so that it never
// needs a vertical scroll bar. Text in the columns named (by heading) wraps
// at the width given for each instead of widening the column.
void FitTableToRows(QTableWidget* table, const QVariantMap& wrapWidths = {});

// The table in a widget to lay out in its place, which shows, where it is
// narrower than the table's columns, the same contents stacked instead: one
// row for each column, one column for each row, long texts wrapped. The
// table keeps its contents either way.
QWidget* StackWhenNarrow(QTableWidget* table);
// The stacked view of a table given to StackWhenNarrow; null for any other.
QTableWidget* StackedView(const QTableWidget* table);

// What a tint means, for the tool tip of a marked cell and the legend.
QString MarkMeaning(TableCell::Mark mark);

// One line under a table's caption that explains the specified values and
// the tinted cells.
QLabel* NewTableLegend(const char* objectName, QWidget* parent);

}  // namespace zerandi
