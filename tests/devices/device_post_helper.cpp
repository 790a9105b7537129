// Posts one row to the device database given on the command line, says
// "posted" and then waits to be killed.
#include "devices/app_error.h"
#include "devices/data_module.h"
#include "devices/device_table.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    try {
        zerandi::DataModule dmf(QString::fromLocal8Bit(argv[1]));
        for (const QString& error : dmf.openErrors()) std::fprintf(stderr, "%s\n", qPrintable(error));
        zerandi::DeviceTable& table = dmf.T_VREF();
        table.Insert();
        table.SetFieldValue(QStringLiteral("器件名称"), QStringLiteral("posted before the kill"));
        table.Post();
        std::puts("posted");
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    } catch (const zerandi::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
