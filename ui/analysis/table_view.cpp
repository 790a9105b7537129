/*
 * Fills result tables from TableData and keeps them readable as their widths change. ShowTable
 * lines each column's figures up to shared decimals and fills read-only items with tints and
 * tooltips. It then sizes columns to their contents while keeping wrap widths and widths the user
 * dragged, and pins tables set up by FitTableToRows to their rows' height. Each table keeps its
 * state in dynamic properties. StackWhenNarrow pairs a table with a transposed companion that
 * ShowTable fills alongside, and NarrowSwitch shows whichever one fits.
 */
#include "table_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "engine/analysis/text_table.h"

namespace zerandi {

namespace {

// Dynamic properties of a result table.
constexpr char kSizing[] = "zerandiSizing";            // ShowTable is sizing the columns
// Keying by header text lets a width follow its column across results whose columns differ in
// number or order; two columns with the same text share one entry.
constexpr char kUserWidths[] = "zerandiUserWidths";    // header text → width the user gave it
// Its presence alone, even as an empty map, marks a table as fitted to its rows.
constexpr char kWrapped[] = "zerandiWrapWidths";     // header text → width at which its text wraps
constexpr char kStacked[] = "zerandiStackedView";    // the table showing the contents stacked

// The width at which a stacked view's values wrap: three points beside their
// names fit a window about 600 pixels wide.
constexpr int kStackedWrapWidth = 130;

QColor Tint(TableCell::Mark mark) {
    switch (mark) {
    case TableCell::Mark::Warning: return QColor(255, 205, 205);
    case TableCell::Mark::Note: return QColor(255, 243, 190);
    case TableCell::Mark::None: break;
    }
    return {};
}

// A value, possibly with its unit ("4.99", "-0.200 %", "10 K", "—"), stands right-aligned.
bool IsNumberCell(const QString& text) {
    // The em dash alone counts, so placeholder cells align with the numbers around them.
    if (text == QStringLiteral("—")) return true;
    bool ok = false;
    // Only the text before the first space is parsed: "-0.200 %" reads -0.200 and "10 K" reads 10.
    text.section(u' ', 0, 0).toDouble(&ok);
    return ok;
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Fixed notation that shows nothing but zeros: a value too small for the column's decimals.
bool ReadsAsZero(const std::string& fixed) {
    // Example: "0.000" and "-0.00" contain no digit from 1 to 9, so both read as zero.
    return fixed.find_first_of("123456789") == std::string::npos;
}

QString HeaderText(const QTableWidget* table, int column) {
    const QTableWidgetItem* item = table->horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

// The height that shows the header and every row, and the horizontal scroll
// bar when the columns are wider than the table.
int RowsHeight(const QTableWidget* table) {
    const int frame = 2 * table->frameWidth();
    int height = frame + table->verticalHeader()->length();
    if (!table->horizontalHeader()->isHidden()) height += table->horizontalHeader()->sizeHint().height();
    // When the columns are wider than the inner width, the horizontal scroll bar takes room below
    // the rows, so its height is added.
    if (table->horizontalHeader()->length() > table->width() - frame)
        height += table->horizontalScrollBar()->sizeHint().height();
    return height;
}

void FitHeight(QTableWidget* table) {
    const int height = RowsHeight(table);
    // Setting minimum and maximum to one value pins the table to exactly its rows.
    if (table->minimumHeight() != height || table->maximumHeight() != height) table->setFixedHeight(height);
}

// Keeps a table fitted to its rows as its width changes (the scroll bar comes and goes).
class RowFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A width change can show or hide the horizontal scroll bar, and so change the height
        // RowsHeight gives.
        if (event->type() == QEvent::Resize) FitHeight(static_cast<QTableWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

// The contents written (figures lined up) with rows and columns swapped; the
// first column names what each row was a column of.
TableData Stacked(const TableData& data) {
    // Example: headers [Name, Min, Max] with rows [R1, 1, 2] and [R2, 3, 4] give headers [Name,
    // R1, R2] and rows [Min, 1, 3] and [Max, 2, 4].
    TableData t;
    const std::size_t rows = data.rows.size();
    t.headers << (data.headers.isEmpty() ? QString() : data.headers.front());
    for (std::size_t r = 0; r < rows; ++r) t.headers << (data.rows[r].empty() ? QString() : data.rows[r][0].text);
    for (qsizetype c = 1; c < data.headers.size(); ++c) {
        // The header's line breaks become spaces, since the header is now a cell.
        std::vector<TableCell> row{{QString(data.headers[c]).replace(u'\n', u' '), TableCell::Mark::None}};
        row.front().tip = data.headerTips.value(c);
        for (std::size_t r = 0; r < rows; ++r) {
            const auto column = static_cast<std::size_t>(c);
            // Short rows are padded with empty cells, so every stacked row has one cell per
            // original row.
            row.push_back(column < data.rows[r].size() ? data.rows[r][column] : TableCell{});
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Shows the table where its columns fit the width, else its stacked view.
class NarrowSwitch : public QWidget {
public:
    NarrowSwitch(QTableWidget* table, QTableWidget* stacked) : table_(table), stacked_(stacked) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        layout->addWidget(stacked);
        stacked->hide();
        // Watching the header catches column widths that change with new contents while the
        // switch's own width stays the same.
        table->horizontalHeader()->installEventFilter(this);
    }
    void Choose() { Choose(width()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        Choose(event->size().width());
        QWidget::resizeEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // New contents change the columns' widths.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) Choose();
        return QWidget::eventFilter(watched, event);
    }

private:
    void Choose(int width) {
        // The columns fit when their summed widths plus the frame on both sides are within the
        // width.
        const bool fits = table_->horizontalHeader()->length() + 2 * table_->frameWidth() <= width;
        // Nothing is done when the visibility already matches.
        if (table_->isHidden() == !fits) return;
        table_->setVisible(fits);
        stacked_->setVisible(!fits);
    }
    QTableWidget* table_;
    QTableWidget* stacked_;
};

}  // namespace

// For each column this finds the largest finite absolute figure and asks SignificantDecimals for
// the decimals that give it the requested significant digits. Every figure in the column is then
// written with those decimals, so the points line up; when no decimals are given, scientific
// notation is used. The number goes in front of the cell's existing text, such as a unit.
void LineUpFigures(TableData& data, int digits) {
    const std::size_t columns = static_cast<std::size_t>(data.headers.size());
    for (std::size_t c = 0; c < columns; ++c) {
        // A column with no finite figures keeps largest at 0.
        double largest = 0;
        for (const auto& row : data.rows)
            if (c < row.size() && row[c].figure && std::isfinite(*row[c].figure))
                largest = std::max(largest, std::fabs(*row[c].figure));
        const std::optional<int> decimals = analysis::SignificantDecimals(largest, digits);
        for (auto& row : data.rows) {
            if (c >= row.size() || !row[c].figure) continue;
            TableCell& cell = row[c];
            const double x = *cell.figure;
            // Infinite and NaN values keep their own significant form.
            std::string text = !std::isfinite(x) ? analysis::Significant(x, digits)
                               : decimals        ? analysis::Fixed(x, *decimals)
                                                 : analysis::Scientific(x, digits);
            // Example: 0.0004 in a column fixed at three decimals would read 0.000, so it falls
            // back to significant digits.
            if (x != 0 && ReadsAsZero(text)) text = analysis::Significant(x, digits);
            cell.text = Text(text) + cell.text;
            // Clearing the figure keeps a second call from putting the number in front again.
            cell.figure.reset();
        }
    }
}

void ShowTable(QTableWidget* table, TableData data) {
    LineUpFigures(data, analysis::kReportDigits);
    // The flag tells the sectionResized handler in NewResultTable that the resizes below come from
    // this code, not the user.
    table->setProperty(kSizing, true);
    table->clear();
    table->setColumnCount(static_cast<int>(data.headers.size()));
    table->setHorizontalHeaderLabels(data.headers);
    table->setRowCount(static_cast<int>(data.rows.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const auto& row = data.rows[static_cast<std::size_t>(r)];
        // Cells beyond the header count are dropped, and short rows leave their last cells empty.
        for (int c = 0; c < static_cast<int>(row.size()) && c < table->columnCount(); ++c) {
            const TableCell& cell = row[static_cast<std::size_t>(c)];
            auto* item = new QTableWidgetItem(cell.text);
            // The tooltip shows the full text, plus, for a marked cell, the cell's own tip or else
            // the mark's meaning.
            QString tip = cell.text;
            if (cell.mark != TableCell::Mark::None)
                tip += u'\n' + (cell.tip.isEmpty() ? MarkMeaning(cell.mark) : cell.tip);
            item->setToolTip(tip);
            // The item is selectable and enabled but cannot be edited.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (IsNumberCell(cell.text)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (cell.mark != TableCell::Mark::None) item->setBackground(Tint(cell.mark));
            table->setItem(r, c, item);
        }
    }
    for (int c = 0; c < table->columnCount() && c < data.headerTips.size(); ++c)
        table->horizontalHeaderItem(c)->setToolTip(data.headerTips[c]);

    // Every new result is sized afresh, so that longer numbers are never cut.
    table->resizeColumnsToContents();
    const QVariantMap wrapped = table->property(kWrapped).toMap();
    const QVariantMap userWidths = table->property(kUserWidths).toMap();
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < table->columnCount(); ++c) {
        const QString name = HeaderText(table, c);
        const auto wrap = wrapped.find(name);
        const bool wraps = wrap != wrapped.end();
        // A wrapping column narrows to its wrap width but never below the header's hint and never
        // wider than its contents. Example: contents 300, wrap 130 and hint 90 give 130, while
        // contents 100 keep 100.
        if (wraps)
            header->resizeSection(
                c, std::min(header->sectionSize(c), std::max(wrap->toInt(), header->sectionSizeHint(c))));
        const auto user = userWidths.find(name);
        if (user == userWidths.end()) continue;
        // Wrapping text takes any width; a value keeps at least the width it needs.
        header->resizeSection(c, wraps ? user->toInt() : std::max(header->sectionSize(c), user->toInt()));
    }
    // Rows resize once the widths are final, so wrapped text gets the lines its width gives.
    table->resizeRowsToContents();
    table->setProperty(kSizing, false);
    // Only tables set up by FitTableToRows carry kWrapped, and only they are pinned to their rows'
    // height.
    if (table->property(kWrapped).isValid()) FitHeight(table);

    if (QTableWidget* stacked = StackedView(table)) {
        // The figures are already text here, so the nested ShowTable's LineUpFigures leaves them
        // as they are. Each value column wraps at kStackedWrapWidth.
        TableData swapped = Stacked(data);
        QVariantMap wrap;
        for (qsizetype c = 1; c < swapped.headers.size(); ++c) wrap.insert(swapped.headers[c], kStackedWrapWidth);
        stacked->setProperty(kWrapped, wrap);
        ShowTable(stacked, std::move(swapped));
        // New contents may change whether the columns fit, so the switch chooses again.
        if (auto* view = dynamic_cast<NarrowSwitch*>(table->parentWidget())) view->Choose();
    }
}

QWidget* StackWhenNarrow(QTableWidget* table) {
    // The companion gets no parent here; adding it to NarrowSwitch's layout gives it one.
    auto* stacked = NewResultTable((table->objectName() + QStringLiteral("Stacked")).toLatin1().constData(), nullptr);
    // The companion is marked as fitted to its rows; ShowTable later gives it per-column wrap
    // widths.
    FitTableToRows(stacked);
    // Stored as a QObject pointer, so StackedView can find it and ShowTable can fill it.
    table->setProperty(kStacked, QVariant::fromValue(static_cast<QObject*>(stacked)));
    // The caller places the returned switch, which holds both tables, where the table alone would
    // have gone.
    return new NarrowSwitch(table, stacked);
}

QTableWidget* StackedView(const QTableWidget* table) {
    // A table without a companion has an invalid property, which yields null.
    return qobject_cast<QTableWidget*>(table->property(kStacked).value<QObject*>());
}

QString MarkMeaning(TableCell::Mark mark) {
    switch (mark) {
    case TableCell::Mark::Warning:
        return QStringLiteral("粉红底：需要注意（规定值不是真实极值、无界、计算出错或超出规格限）");
    case TableCell::Mark::Note: return QStringLiteral("浅黄底：提示（规定值偏保守、界限未完全确定或值被限幅）");
    case TableCell::Mark::None: break;
    }
    return {};
}

QLabel* NewTableLegend(const char* objectName, QWidget* parent) {
    auto* legend = new QLabel(parent);
    legend->setObjectName(QString::fromLatin1(objectName));
    legend->setWordWrap(true);
    // The swatches take their colours from Tint, so the legend matches the cells.
    legend->setText(QStringLiteral("规定最大/最小：公式表角点公式的结果，即主窗口的最大/最小值。"
                                   "<span style=\"background-color:%1\">&nbsp;粉红底&nbsp;</span> 需要注意，"
                                   "<span style=\"background-color:%2\">&nbsp;浅黄底&nbsp;</span> 提示；"
                                   "鼠标停在单元格或列标题上可看说明。")
                        .arg(Tint(TableCell::Mark::Warning).name(), Tint(TableCell::Mark::Note).name()));
    legend->setToolTip(MarkMeaning(TableCell::Mark::Warning) + u'\n' + MarkMeaning(TableCell::Mark::Note));
    return legend;
}

QTableWidget* NewResultTable(const char* objectName, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    // A column the user drags to a width keeps it over later results.
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, table,
                     [table](int column, int, int width) {
                         // Widths set while ShowTable sizes the columns are skipped, so only the
                         // user's drags are remembered.
                         if (table->property(kSizing).toBool()) return;
                         QVariantMap widths = table->property(kUserWidths).toMap();
                         widths.insert(HeaderText(table, column), width);
                         table->setProperty(kUserWidths, widths);
                         // Wrapped text takes the lines the new width gives it.
                         if (!table->property(kWrapped).isValid()) return;
                         table->resizeRowsToContents();
                         FitHeight(table);
                     });
    return table;
}

void FitTableToRows(QTableWidget* table, const QVariantMap& wrapWidths) {
    table->setProperty(kWrapped, wrapWidths);
    // The vertical scroll bar stays off because the height always shows every row.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setWordWrap(true);
    // The filter is parented to the table and is deleted with it.
    table->installEventFilter(new RowFit(table));
    FitHeight(table);
}

}  // namespace zerandi
