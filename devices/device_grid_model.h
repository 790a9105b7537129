#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace zerandi {

class DeviceTable;

// Shows chosen columns of a DeviceTable, titled by their names. A column the
// table lacks stays empty and cannot be edited.
class DeviceGridModel : public QAbstractTableModel {
public:
    DeviceGridModel(DeviceTable& table, QStringList columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    int TableColumn(int section) const;
    void Reset();

    DeviceTable& table_;
    QStringList columns_;
};

}  // namespace zerandi
