#include "devices/data_module.h"

#include "devices/device_query.h"
#include "devices/device_table.h"
#include "devices/app_error.h"

#include <exception>

namespace zerandi {

struct DataModule::Impl {
    QString path;
    DeviceTable vref{QStringLiteral("T_VREF")};
    DeviceTable vz{QStringLiteral("T_VZ")};
    DeviceQuery query;
    QStringList openErrors;
};

DataModule::DataModule(const QString& databasePath) : d_(std::make_unique<Impl>()) {
    d_->path = databasePath;
    d_->query.SetDatabasePath(databasePath);
    // Each table that cannot be opened is kept as an error and stays closed;
    // one that opens read-only is kept the same way and stays open for browsing.
    for (DeviceTable* table : {&d_->vref, &d_->vz}) {
        try {
            table->Open(databasePath);
        } catch (const AppError& e) {
            d_->openErrors << e.message();
        } catch (const std::exception& e) {
            d_->openErrors << QString::fromUtf8(e.what());
        } catch (...) {
            d_->openErrors << QString();
        }
        if (table->IsOpen() && !table->IsWritable()) d_->openErrors << table->ReadOnlyReason();
    }
}

DataModule::~DataModule() = default;

DeviceTable& DataModule::T_VREF() { return d_->vref; }
DeviceTable& DataModule::T_VZ() { return d_->vz; }
DeviceQuery& DataModule::Q_VREF() { return d_->query; }
const QString& DataModule::databasePath() const { return d_->path; }
const QStringList& DataModule::openErrors() const { return d_->openErrors; }

}  // namespace zerandi
