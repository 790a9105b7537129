#pragma once

// The device data that start-up, the main window and the pickers share.

#include <QString>
#include <QStringList>

#include <memory>

namespace zerandi {

class DeviceTable;  // a table dataset over T_VREF or T_VZ (devices/)
class DeviceQuery;  // the one query Q_VREF used by both pickers (devices/)

// The data module DMF: opens T_VREF and then T_VZ, each on its own SQLite
// connection to the file "REZO.mdb" resolved against the working directory.
// A table that cannot be opened stays closed and its error is kept in
// openErrors (T_VREF's first) for the caller to report; construction never
// throws for that. A table that opens read-only keeps its reason
// (DeviceTable::ReadOnlyReason) there the same way. A missing file is never
// created.
class DataModule {
public:
    explicit DataModule(const QString& databasePath = QStringLiteral("REZO.mdb"));
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    DeviceTable& T_VREF();
    DeviceTable& T_VZ();
    DeviceQuery& Q_VREF();
    const QString& databasePath() const;
    const QStringList& openErrors() const;  // in the order they came

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace zerandi
