/*
 * A table view over a DeviceTable, through DeviceGridModel, that keeps the view's current index
 * and the table's current row in step both ways. The syncing_ flag stops each side's update from
 * re-triggering the other. A delegate puts the row into edit mode on the first typed change.
 * Leaving a row goes through the table's MoveTo, and Ctrl+Delete asks before deleting. Failures go
 * to RunReported.
 */
#include "devices/device_grid.h"

#include "devices/device_grid_model.h"
#include "devices/device_navigator.h"
#include "devices/device_table.h"
#include "devices/error_report.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace zerandi {

namespace {
// The row goes into edit mode with the first keystroke in a cell, so that
// the navigator offers post and cancel while the user is still typing.
class EditStartingDelegate : public QStyledItemDelegate {
public:
    EditStartingDelegate(DeviceTable& table, QObject* parent) : QStyledItemDelegate(parent), table_(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const int row = index.row();
            // textEdited fires only on user typing. The cell's row is captured when the editor is
            // made, and Edit is called only while the table is browsing and its current row is
            // still that row.
            connect(line, &QLineEdit::textEdited, line, [this, row] {
                if (table_.IsEditing() || table_.CurrentRow() != row) return;
                RunReported([&] { table_.Edit(); });
            });
        }
        return editor;
    }

private:
    DeviceTable& table_;
};
}  // namespace

DeviceGrid::DeviceGrid(DeviceTable& table, DeviceGridModel& model, QWidget* parent)
    : QTableView(parent), table_(table) {
    setModel(&model);
    setItemDelegate(new EditStartingDelegate(table_, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Each row is the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(&table_, &DeviceTable::CurrentRowChanged, this, &DeviceGrid::FollowTable);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DeviceGrid::MoveTable);
    // A reset replaces the selection model's current index.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { FollowTable(table_.CurrentRow()); });
    FollowTable(table_.CurrentRow());
}

void DeviceGrid::FollowTable(int row) {
    if (syncing_) return;
    syncing_ = true;
    // Keeps the column the user is in; with no current index the column is -1, so 0 is used.
    const int column = std::max(currentIndex().column(), 0);
    // A negative row leaves the view's position unchanged.
    if (row >= 0) setCurrentIndex(model()->index(row, column));
    syncing_ = false;
}

void DeviceGrid::MoveTable(const QModelIndex& current, const QModelIndex& previous) {
    // Ignores changes made by FollowTable itself, invalid indexes, and moves within the table's
    // current row, such as a column change.
    if (syncing_ || !current.isValid() || current.row() == table_.CurrentRow()) return;
    syncing_ = true;
    bool moved = false;
    // Leaving a row stores its pending change; a refused store keeps the row.
    RunReported([&] {
        table_.MoveTo(current.row());
        moved = true;
    });
    syncing_ = false;
    // The view has already moved when MoveTo throws. syncing_ is cleared first, so FollowTable is
    // not skipped and puts the view back on the table's row.
    if (!moved && previous.isValid()) FollowTable(table_.CurrentRow());
}

void DeviceGrid::CommitPendingEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // commitData writes the text through the model's setData; NoHint closes the editor without
        // moving to another cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DeviceGrid::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl alone counts: Ctrl+Shift+Delete falls through to the view. Writability and a
    // non-empty table are checked before the question is asked.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        RunReported([&] {
            if (table_.IsWritable() && table_.RowCount() > 0 && ConfirmDelete()) table_.Delete();
        });
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace zerandi
