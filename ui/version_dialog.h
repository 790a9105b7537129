#pragma once

#include <QDialog>
#include <QString>

namespace zerandi {

// What the version dialog shows.
struct VersionInfo {
    QString version;
    QString licence;
    QString pictureFolder;
    QString databasePath;  // absolute
};

class DataModule;

// The facts of this process: the built version and licence, the picture
// folder in use and the device database the data module opened (none while
// there is no data module).
VersionInfo CurrentVersionInfo(const QString& pictureFolder, const DataModule* dataModule);

// 版本信息: the version, the licence and the data folders in use, as
// selectable text, with one button to close it.
class VersionDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionDialog(const VersionInfo& info, QWidget* parent = nullptr);
};

}  // namespace zerandi
