/*
 * CurrentVersionInfo collects the built version, the licence, the picture folder and the database
 * path into a VersionInfo. The dialog shows each field as a mouse-selectable label in a form under
 * a title line, with a single Close button.
 */
#include "version_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "devices/data_module.h"
#include "zerandi/version.h"

namespace zerandi {

VersionInfo CurrentVersionInfo(const QString& pictureFolder, const DataModule* dataModule) {
    // The version and licence constants are read as Latin-1. The database path is made absolute,
    // and stays empty when there is no data module.
    return {QString::fromLatin1(kVersion), QString::fromLatin1(kLicence), pictureFolder,
            dataModule ? QFileInfo(dataModule->databasePath()).absoluteFilePath() : QString()};
}

VersionDialog::VersionDialog(const VersionInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName("VersionDialog");
    setWindowTitle(QStringLiteral("版本信息"));
    // The form has no parent until addLayout below takes it into the dialog's layout.
    auto* form = new QFormLayout;
    const struct {
        const char* name;
        const char* caption;
        QString text;
    } rows[] = {
        {"VersionText", "版本：", info.version},
        {"LicenceText", "许可证：", info.licence},
        {"PictureFolderText", "图片文件夹：", info.pictureFolder},
        {"DatabaseText", "器件数据库：", info.databasePath},
    };
    for (const auto& row : rows) {
        auto* value = new QLabel(row.text, this);
        // Object names let each value label be found by name.
        value->setObjectName(row.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(row.caption), value);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so pressing it rejects and closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Zerandi — 开关电源模板电路容差计算"), this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

}  // namespace zerandi
