#pragma once

#include <QTableView>

namespace zerandi {

class DeviceTable;
class DeviceGridModel;

// The data grid: edits cells in place, keeps its current row and the
// table's current row together, and deletes the current row on Ctrl+Delete
// after confirmation. It never inserts or appends rows itself.
class DeviceGrid : public QTableView {
public:
    DeviceGrid(DeviceTable& table, DeviceGridModel& model, QWidget* parent = nullptr);

    // Hands a cell that is still being typed to the table.
    void CommitPendingEditor();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FollowTable(int row);
    void MoveTable(const QModelIndex& current, const QModelIndex& previous);

    DeviceTable& table_;
    bool syncing_ = false;
};

}  // namespace zerandi
