/*
 * Sets up a running copy of the program for UI tests. It provides an error sink that collects
 * reports, a temporary folder of generated JPEG pictures, a JPEG whose header lies about its size,
 * a FIFO with a watcher thread that lets readers go, and the SQL statements for the device tables.
 * RunningProgram's public members pictures, database and errors are declared before objects_, so
 * they are built before the constructor body creates AppObjects on their paths. They are destroyed
 * after it in reverse order, which keeps the error sink alive while the program shuts down.
 */
#include "ui_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTest>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/error_report.h"
#include "engine/catalogue.h"
#include "ui/app_objects.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/numeric_field.h"

namespace zerandi::testing {

ErrorCapture::ErrorCapture() {
    // The sink captures this, so the destructor resets it to an empty sink before the object goes
    // away.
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

// Each k from 1 to kPictureCount gives two file names. A name listed in `missing` is not written,
// so tests can check how absent pictures are handled.
PictureFolder::PictureFolder(const std::set<QString>& missing) {
    for (int k = 1; k <= kPictureCount; ++k) {
        for (const QString& name :
             {QString::fromStdString(SchematicFileName(k)), QString::fromStdString(FormulaSheetFileName(k))}) {
            if (missing.count(name)) continue;
            // Names beginning with 'a' get 406×461 and the others 560×573. Each image is labelled
            // with its own file name so pictures are told apart.
            const QSize size = name.startsWith('a') ? QSize(406, 461) : QSize(560, 573);
            WritePicture(dir_.filePath(name), size, name);
        }
    }
}

// Encodes a real 16×16 image and then overwrites only the size fields, so the file still parses as
// a JPEG.
void WriteLyingJpeg(const QString& path, QSize claimed) {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!small.save(&buffer, "JPG")) qFatal("cannot encode a JPEG");
    // The baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (frame < 0) qFatal("no baseline frame header");
    // Writes big-endian, high byte first: 30000 (0x7530) becomes 0x75, 0x30. Only the low 16 bits
    // of the value reach the file.
    auto put16 = [&](qsizetype at, int value) {
        bytes[at] = static_cast<char>(value >> 8);
        bytes[at + 1] = static_cast<char>(value & 0xff);
    };
    put16(frame + 5, claimed.height());
    put16(frame + 7, claimed.width());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Any file already at the path is removed first, because mkfifo fails when the name exists.
NamedPipe::NamedPipe(const QString& path) : path_(QFile::encodeName(path)) {
    QFile::remove(path);
    if (mkfifo(path_.constData(), 0600) != 0) qFatal("cannot make a pipe at %s", path_.constData());
    watcher_ = std::thread([this] {
        // Polls every 20 ms. Once a reader has the FIFO open, the non-blocking open succeeds, and
        // closing that write end gives the reader end-of-file so it returns.
        while (!stop_) {
            // Opening for writing without waiting succeeds only while someone reads.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                caught_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

NamedPipe::~NamedPipe() {
    // The thread uses this object's members, so it must be stopped and joined before the pipe is
    // unlinked and the members die.
    stop_ = true;
    watcher_.join();
    ::unlink(path_.constData());
}

QStringList FixtureDevices::Statements() {
    // The first Vref row and the first zener row carry the values named by FixtureDevices'
    // constants. The percent appears as 0.01 where kFirstVrefPercent is 1.
    QStringList statements = kDeviceTables;
    statements << VrefRow("'REF-A'", "2.5", "0.01", "'基准A'") << VrefRow("'REF-B'", "1.24", "0.005", "'基准B'")
               << VzRow("'ZD-A'", "5.4", "5.1", "4.8", "'稳压A'") << VzRow("'ZD-B'", "12.6", "12", "11.4", "'稳压B'");
    return statements;
}

RunningProgram::RunningProgram() {
    // A function-local static, so the substitutes are installed only by the first RunningProgram
    // in the process.
    static const bool fonts = (InstallFontSubstitutes(), true);  // the fonts the program maps, once
    Q_UNUSED(fonts);
    // The list of recent designs goes to a folder of the test's own.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    objects_ = std::make_unique<AppObjects>(pictures.Path(), database.Path());
    Window().show();
    // Only warns, so a window that is never exposed does not by itself fail the test.
    if (!QTest::qWaitForWindowExposed(&Window())) qWarning("main window not exposed");
}

RunningProgram::~RunningProgram() = default;

TK042F001& RunningProgram::Window() const { return objects_->mainWindow(); }

const AppObjects& RunningProgram::Objects() const { return *objects_; }

DesignSession& RunningProgram::Session() const { return objects_->session(); }

NumericField& RunningProgram::Field(const char* name) const { return *Window().inputs().field(*FindNumField(name)); }

void RunningProgram::Type(const char* fieldName, const QString& text, bool pressEnter) const {
    NumericField& field = Field(fieldName);
    // Selecting all first makes the typed text replace the old value instead of being inserted
    // into it.
    field.selectAll();
    QTest::keyClicks(&field, text);
    if (pressEnter) QTest::keyClick(&field, Qt::Key_Return);
}

bool RunningProgram::Activate() const {
    QApplication::setActiveWindow(&Window());
    return QTest::qWaitForWindowActive(&Window());
}

}  // namespace zerandi::testing
