#include "table_view.h"

#include <QHeaderView>
#include <QTableWidget>

namespace zerandi {

namespace {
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
    if (text == QStringLiteral("—")) return true;
    bool ok = false;
    text.section(u' ', 0, 0).toDouble(&ok);
    return ok;
}

QStringList Headers(const QTableWidget* table) {
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return headers;
}

}  // namespace

void ShowTable(QTableWidget* table, const TableData& data) {
    // The same columns again (a rerun) keep the widths they have, the user's too.
    const bool sameColumns = table->rowCount() > 0 && Headers(table) == data.headers;
    table->clear();
    table->setColumnCount(static_cast<int>(data.headers.size()));
    table->setHorizontalHeaderLabels(data.headers);
    table->setRowCount(static_cast<int>(data.rows.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const auto& row = data.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()) && c < table->columnCount(); ++c) {
            const TableCell& cell = row[static_cast<std::size_t>(c)];
            auto* item = new QTableWidgetItem(cell.text);
            item->setToolTip(cell.text);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (IsNumberCell(cell.text)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (cell.mark != TableCell::Mark::None) item->setBackground(Tint(cell.mark));
            table->setItem(r, c, item);
        }
    }
    if (!sameColumns) table->resizeColumnsToContents();
}

QTableWidget* NewResultTable(const char* objectName, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

}  // namespace zerandi
