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

// Replaces the table's contents: read-only cells, marked cells tinted
// (warnings red, notes yellow), columns sized to their contents.
void ShowTable(QTableWidget* table, const TableData& data);

// A table widget set up for showing TableData: rows selected whole, no editing.
QTableWidget* NewResultTable(const char* objectName, QWidget* parent);

}  // namespace zerandi
