#include "devices/data_module.h"

#include "devices/device_query.h"
#include "devices/device_table.h"
#include "devices/error_report.h"

namespace zerandi {

struct DataModule::Impl {
    QString path;
    DeviceTable vref{QStringLiteral("T_VREF")};
    DeviceTable vz{QStringLiteral("T_VZ")};
    DeviceQuery query;
};

DataModule::DataModule(const QString& databasePath) : d_(std::make_unique<Impl>()) {
    d_->path = databasePath;
    d_->query.SetDatabasePath(databasePath);
    // Each table that cannot be opened is reported and stays closed; one
    // that opens read-only is reported and stays open for browsing.
    for (DeviceTable* table : {&d_->vref, &d_->vz}) {
        RunReported([&] { table->Open(databasePath); });
        if (table->IsOpen() && !table->IsWritable()) ReportError(table->ReadOnlyReason());
    }
}

DataModule::~DataModule() = default;

DeviceTable& DataModule::T_VREF() { return d_->vref; }
DeviceTable& DataModule::T_VZ() { return d_->vz; }
DeviceQuery& DataModule::Q_VREF() { return d_->query; }
const QString& DataModule::databasePath() const { return d_->path; }

}  // namespace zerandi
