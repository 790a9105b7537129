/*
 * Presents chosen columns of a DeviceTable as a Qt table model. It holds no rows itself: each grid
 * column is mapped to the table's column by name on every access, and values are shown as text.
 * Typed text is parsed and written back through the table's MoveTo and SetFieldValue. The model
 * resets when the table signals RowsReset and reports a whole row as changed on RowChanged.
 */
#include "devices/device_grid_model.h"

#include "devices/device_table.h"
#include "devices/device_messages.h"
#include "devices/error_report.h"

#include <QLocale>

#include <cmath>

namespace zerandi {

namespace {
QString DisplayText(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    // Uses 15 significant digits, so 1/3 shows as "0.333333333333333" and 2.5 as "2.5".
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

// Typed text of a number column: empty means no value; a finite number in C
// or the user's notation; anything else (nan and inf included, which the file
// would store as null and as an unusable value) is refused.
QVariant NumberFromText(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return QVariant();
    bool ok = false;
    // The C locale is tried first, so "1.5" is read the same everywhere; the user's locale then
    // accepts forms such as "1,5" where a comma is the decimal mark.
    double number = QLocale::c().toDouble(text, &ok);
    if (!ok) number = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(number)) throw AppError(DeviceText(DeviceMessage::NotANumber).arg(text));
    return number;
}
}  // namespace

DeviceGridModel::DeviceGridModel(DeviceTable& table, QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
    connect(&table_, &DeviceTable::RowsReset, this, &DeviceGridModel::Reset);
    connect(&table_, &DeviceTable::RowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

void DeviceGridModel::Reset() {
    beginResetModel();
    endResetModel();
}

int DeviceGridModel::TableColumn(int section) const {
    // A section outside columns_ gives -1; otherwise the result is whatever ColumnIndex gives for
    // that name.
    return section >= 0 && section < columns_.size() ? table_.ColumnIndex(columns_[section]) : -1;
}

int DeviceGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.RowCount(); }

int DeviceGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DeviceGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Display and edit return the same text, so an editor opens with the shown text, and setData
    // can compare against it.
    return DisplayText(table_.Value(index.row(), TableColumn(index.column())));
}

QVariant DeviceGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return columns_.value(section);
    return {};
}

Qt::ItemFlags DeviceGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && table_.IsWritable() && TableColumn(index.column()) >= 0) flags |= Qt::ItemIsEditable;
    return flags;
}

bool DeviceGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    bool stored = false;
    RunReported([&] {
        const int column = TableColumn(index.column());
        if (column < 0) ThrowFieldNotFound(columns_.value(index.column()));
        const QString typed = value.toString();
        // An unchanged text returns before MoveTo, so opening and closing an editor leaves the
        // table browsing, and setData returns false.
        if (typed == data(index, Qt::EditRole).toString()) return;  // nothing changed: stay in browse
        // If the text is not a number, the throw is reported and happens before the table is
        // touched.
        const QVariant stored_value = table_.IsNumericColumn(column) ? NumberFromText(typed) : QVariant(typed);
        // The edited cell's row need not be the table's current row. If MoveTo throws because a
        // pending change is refused, SetFieldValue is not reached.
        table_.MoveTo(index.row());
        table_.SetFieldValue(column, stored_value);
        stored = true;
    });
    return stored;
}

}  // namespace zerandi
