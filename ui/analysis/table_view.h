#pragma once

#include <QStringList>

#include <vector>

class QTableWidget;
class QWidget;

namespace zerandi {

struct TableCell {
    enum class Mark { None, Warning, Note };
    QString text;
    Mark mark = Mark::None;
};

struct TableData {
    QStringList headers;
    std::vector<std::vector<TableCell>> rows;
};

// Replaces the table's contents: read-only cells, values right-aligned,
// marked cells tinted (warnings red, notes yellow), columns sized to their
// contents unless the table shows the same columns already.
void ShowTable(QTableWidget* table, const TableData& data);

// A table widget set up for showing TableData: rows selected whole, no editing.
QTableWidget* NewResultTable(const char* objectName, QWidget* parent);

}  // namespace zerandi
