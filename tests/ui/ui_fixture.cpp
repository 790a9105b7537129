#include "ui_fixture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include "devices/error_report.h"
#include "engine/catalogue.h"
#include "ui/app_objects.h"
#include "ui/main_window.h"
#include "ui/numeric_field.h"
#include "ui/process_texts.h"

namespace zerandi::testing {

ErrorCapture::ErrorCapture() {
    SetErrorSink([this](const QString& message) { reports.append(message); });
}

ErrorCapture::~ErrorCapture() { SetErrorSink({}); }

namespace {
void WritePicture(const QString& path, QSize size, const QString& label) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    painter.end();
    if (!image.save(path, "JPG")) qFatal("cannot write %s", qPrintable(path));
}
}  // namespace

PictureFolder::PictureFolder(const std::set<QString>& missing) {
    for (int k = 1; k <= kPictureCount; ++k) {
        for (const QString& name : {QString::fromStdString(SchematicFileName(k)),
                                    QString::fromStdString(FormulaSheetFileName(k))}) {
            if (missing.count(name)) continue;
            const QSize size = name.startsWith('a') ? QSize(406, 461) : QSize(560, 573);
            WritePicture(dir_.filePath(name), size, name);
        }
    }
}

QStringList FixtureDevices::Statements() {
    QStringList statements = kDeviceTables;
    statements << VrefRow("'REF-A'", "2.5", "0.01", "'基准A'") << VrefRow("'REF-B'", "1.24", "0.005", "'基准B'")
               << VzRow("'ZD-A'", "5.4", "5.1", "4.8", "'稳压A'") << VzRow("'ZD-B'", "12.6", "12", "11.4", "'稳压B'");
    return statements;
}

RunningProgram::RunningProgram() {
    ResetTexts(pictures.Path());
    objects_ = std::make_unique<AppObjects>(database.Path());
    Window().show();
    if (!QTest::qWaitForWindowExposed(&Window())) qWarning("main window not exposed");
}

RunningProgram::~RunningProgram() = default;

TK042F001& RunningProgram::Window() const { return objects_->mainWindow(); }

NumericField& RunningProgram::Field(const char* name) const {
    return *Window().inputs().field(*FindNumField(name));
}

void RunningProgram::Type(const char* fieldName, const QString& text, bool pressEnter) const {
    NumericField& field = Field(fieldName);
    field.selectAll();
    QTest::keyClicks(&field, text);
    if (pressEnter) QTest::keyClick(&field, Qt::Key_Return);
}

}  // namespace zerandi::testing
