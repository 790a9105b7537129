// Every writer of the window against every kind of target, and the window's
// readers against special inputs: the outcome, the message in Chinese, and
// that nothing else in the test's folder changed.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>

#include "report/design_files.h"
#include "ui/analysis/report_export.h"
#include "ui/analysis/signoff_export.h"
#include "ui/analysis/spice_export.h"
#include "ui/app_objects.h"
#include "ui/design_session.h"
#include "devices/app_error.h"
#include "devices/error_report.h"
#include "ui/file_menu.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

// Each entry of a folder with its kind, mode, link target and contents.
QStringList Snapshot(const QString& folder) {
    // Lines are built per entry so that two snapshots compare as plain string lists; any created,
    // removed, retyped or rewritten entry changes at least one line.
    QStringList entries;
    // Hidden and system entries are included and subfolders are walked, so a leftover dot-file or
    // a file made inside a new folder still shows up.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        // The mode is written in octal, so both the file type bits and the permission bits take
        // part in the comparison.
        QString line = QStringLiteral("%1 %2").arg(path).arg(info.st_mode, 0, 8);
        if (S_ISLNK(info.st_mode)) line += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
        if (S_ISREG(info.st_mode)) {
            QFile f(path);
            // Contents are base64-encoded to keep each entry on one line whatever bytes the file
            // holds.
            if (f.open(QIODevice::ReadOnly)) line += u' ' + QString::fromLatin1(f.readAll().toBase64());
        }
        entries << line;
    }
    // Sorting makes the list independent of the order the iterator visits entries in.
    entries.sort();
    return entries;
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Like the other fixture helper, a file that cannot be opened ends the run at once instead of
    // letting a row test the wrong target.
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write a fixture file");
    f.write(bytes);
}

// Leaves a Unix socket file named name inside folder; it reports whether bind succeeded.
bool MakeSocket(const QString& folder, const QString& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QString here = QDir::currentPath();
    // The socket is bound by its bare name from inside the folder, which keeps the name within
    // sun_path's fixed size even when the temporary folder's path is long.
    QDir::setCurrent(folder);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", QFile::encodeName(name).constData());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // The previous working folder is restored before returning, whether or not bind succeeded.
    QDir::setCurrent(here);
    ::close(fd);
    return bound;
}

// Saved writes at the named path; SavedThroughLink writes the file a link names and keeps the
// link; Refused must report one message and change nothing.
enum class Outcome { Saved, SavedThroughLink, Refused };

}  // namespace

class FileTargetsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with a fresh folder and program; the chooser always answers answerPath_,
    // whatever kind of question it is asked.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        program_ = std::make_unique<RunningProgram>();
        Files().SetPathChooser([this](bool) { return answerPath_; });
    }
    // The program is destroyed before its folder, so the folder is removed only after the program
    // is gone.
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void everyWriterOnEveryTarget_data();
    void everyWriterOnEveryTarget();
    void aWriteProtectedDesignOffersSaveAs();
    void aReportNeverReplacesItsDesign();
    void specialInputsAreRefusedAtOnce_data();
    void specialInputsAreRefusedAtOnce();

private:
    FileMenu& Files() const { return program_->Objects().fileMenu(); }

    // Writes with the writer named; the window's message, if any, lands in the error capture.
    void Write(const QString& writer, const QString& path) {
        // The subject is taken from the session's current family, variant and inputs at the moment
        // of writing.
        const ExportSubject subject{program_->Session().Family(), program_->Session().Variant(),
                                    program_->Session().Inputs(), nullptr};
        // The design goes through the file menu's Save As with answerPath_ as the chooser's
        // answer, instead of calling a writer directly.
        if (writer == QLatin1String("design")) {
            answerPath_ = path;
            Files().SaveDesignAs();
            return;
        }
        // The final branch serves both sign-off rows; they differ only in the path's suffix, pdf
        // or html.
        RunReported([&] {
            if (writer == QLatin1String("text")) SaveExport(path, ExportFormat::Text, subject);
            else if (writer == QLatin1String("csv")) SaveExport(path, ExportFormat::Csv, subject);
            else if (writer == QLatin1String("pdf export")) SaveExport(path, ExportFormat::Pdf, subject);
            else if (writer == QLatin1String("netlist")) SaveSpiceNetlist(path, subject);
            else SaveSignoffReport(path, {}, {report::SubjectOf(program_->Session().Document(), QStringLiteral("d"))});
        });
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RunningProgram> program_;
    QString answerPath_;
};

void FileTargetsWindowTest::everyWriterOnEveryTarget_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("reason");
    // Seven writers against the eleven target kinds below give 77 rows, each named like "csv over
    // fifo".
    const QList<QPair<QString, QString>> writers = {{"design", "zerandi"}, {"text", "txt"},    {"csv", "csv"},
                                                    {"pdf export", "pdf"}, {"netlist", "cir"}, {"signoff pdf", "pdf"},
                                                    {"signoff html", "html"}};
    const struct {
        const char* kind;
        Outcome outcome;
        const char* reason;
    } targets[] = {
        {"new", Outcome::Saved, ""},
        {"regular", Outcome::Saved, ""},
        {"name of 250 bytes", Outcome::Saved, ""},
        {"fifo", Outcome::Refused, "不是普通文件"},
        {"socket", Outcome::Refused, "不是普通文件"},
        {"device", Outcome::Refused, "不是普通文件"},
        {"folder", Outcome::Refused, "不是普通文件"},
        {"link to a file", Outcome::SavedThroughLink, ""},
        {"dangling link", Outcome::SavedThroughLink, ""},
        {"write-protected", Outcome::Refused, "写保护"},
        {"missing folder", Outcome::Refused, "找不到文件或文件夹"},
    };
    for (const auto& [writer, suffix] : writers)
        for (const auto& t : targets)
            QTest::addRow("%s over %s", qPrintable(writer), t.kind)
                << writer << suffix << QString::fromLatin1(t.kind) << static_cast<int>(t.outcome)
                << QString::fromUtf8(t.reason);
}

void FileTargetsWindowTest::everyWriterOnEveryTarget() {
    QFETCH(QString, writer);
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    QFETCH(int, outcome);
    QFETCH(QString, reason);
    const QString folder = dir_->path();
    QString name = QStringLiteral("target.") + suffix;
    // For the link kinds, name stays the link while written becomes the file the link points at,
    // which the save is expected to write.
    QString written = name;  // the file a save writes
    // A long name is built to exactly 250 characters, e.g. for suffix "zerandi": 242 'n' plus '.'
    // plus 7 gives 250.
    if (kind == "name of 250 bytes") name = written = QString(249 - suffix.size(), u'n') + u'.' + suffix;
    else if (kind == "regular") Put(folder + "/" + name, "old");
    else if (kind == "fifo") QVERIFY(::mkfifo(QFile::encodeName(folder + "/" + name).constData(), 0644) == 0);
    else if (kind == "socket") QVERIFY(MakeSocket(folder, name));
    else if (kind == "device") {
        // Making a character device usually needs privileges; where it fails the row is skipped,
        // not failed.
        if (::mknod(QFile::encodeName(folder + "/" + name).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("a device node cannot be made here");
    } else if (kind == "folder") QVERIFY(QDir(folder).mkdir(name));
    else if (kind == "link to a file") {
        written = "real." + suffix;
        Put(folder + "/" + written, "old");
        // The link's target is relative, so it resolves inside the same folder as the link.
        QVERIFY(QFile::link(written, folder + "/" + name));
    } else if (kind == "dangling link") {
        written = "absent." + suffix;
        // The link points at a file that does not exist; a save through it is expected to create
        // real content there and keep the link.
        QVERIFY(QFile::link(written, folder + "/" + name));
    } else if (kind == "write-protected") {
        Put(folder + "/" + name, "old");
        // Only read bits are left, so the old three-byte file cannot be written in place.
        QFile::setPermissions(folder + "/" + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    } else if (kind == "missing folder") name = "gone/" + name;

    // The snapshot is taken after the target is set up and before any write, so only the writer's
    // effects count.
    const QStringList before = Snapshot(folder);
    // Only the design writer asks a question here; the timer fires once the modal box runs its
    // loop, and its text is stored as the single reported message before 取消 is clicked.
    if (kind == "write-protected" && writer == "design") {
        // The design's own refusal offers 另存为…; cancelled here.
        QTimer::singleShot(0, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) qFatal("no question was asked");
            program_->errors.reports << box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "取消") QTest::mouseClick(b, Qt::LeftButton);
        });
    }
    Write(writer, folder + "/" + name);
    const QStringList after = Snapshot(folder);

    if (outcome == static_cast<int>(Outcome::Refused)) {
        // A refusal must produce exactly one message, naming the path as typed (e.g.
        // "gone/target.csv") and the expected reason.
        QCOMPARE(program_->errors.reports.size(), 1);
        const QString message = program_->errors.reports.front();
        QVERIFY2(message.contains(reason) && message.contains(name) && message.startsWith("无法保存"), qPrintable(message));
        // For a missing folder there was no file, so the message must not speak of 原文件.
        QVERIFY2(!message.contains("原文件") || kind != "missing folder", qPrintable(message));
        // Refusal must leave every entry's type, mode and contents exactly as before.
        QCOMPARE(after, before);
        return;
    }
    QVERIFY2(program_->errors.reports.isEmpty(), qPrintable(program_->errors.reports.join('\n')));
    const QFileInfo file(folder + "/" + written);
    // Size above 3 proves new content was written over the three bytes of "old", and the written
    // path must be a real file, not a link.
    QVERIFY(file.isFile() && !file.isSymLink() && file.size() > 3);
    if (outcome == static_cast<int>(Outcome::SavedThroughLink)) QVERIFY(QFileInfo(folder + "/" + name).isSymLink());
    // Nothing but the file written changed: no temporary file is left.
    const auto without = [&](QStringList entries) {
        // Matching the path plus a space drops only the written file's own line; a temporary file
        // whose name starts with the same path still differs and fails the comparison.
        entries.removeIf([&](const QString& e) { return e.startsWith(folder + "/" + written + " "); });
        return entries;
    };
    QCOMPARE(without(after), without(before));
}

// 另存为… from the refusal saves the design elsewhere; the protected file stays.
void FileTargetsWindowTest::aWriteProtectedDesignOffersSaveAs() {
    // The locked file holds "old" and is read-only, so a save over it must be refused.
    const QString locked = dir_->filePath("locked.zerandi"), elsewhere = dir_->filePath("elsewhere.zerandi");
    Put(locked, "old");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString asked;
    // By the time 另存为… is clicked, answerPath_ is already the other file, so the second chooser
    // answer sends the save there.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) qFatal("no question was asked");
        asked = box->text();
        answerPath_ = elsewhere;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "另存为…") QTest::mouseClick(b, Qt::LeftButton);
    });
    // The first chooser answer is the locked file, which brings up the refusal box.
    answerPath_ = locked;
    Files().SaveDesignAs();
    QVERIFY2(asked.contains(locked) && asked.contains("写保护"), qPrintable(asked));
    QVERIFY(asked.contains("原文件保持不变"));
    // The session now follows the new file, recorded as an absolute path.
    QCOMPARE(program_->Session().FilePath(), QFileInfo(elsewhere).absoluteFilePath());
    QVERIFY(QFileInfo(elsewhere).size() > 3);
    QFile kept(locked);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The protected file still holds its original three bytes.
    QCOMPARE(kept.readAll(), QByteArray("old"));
}

// A sign-off report named as a link to the design it reads is refused.
void FileTargetsWindowTest::aReportNeverReplacesItsDesign() {
    const QString design = dir_->filePath("d.zerandi"), alias = dir_->filePath("d.html");
    answerPath_ = design;
    Files().SaveDesignAs();
    // The link is relative and sits beside the design, so d.html resolves to d.zerandi.
    QVERIFY(QFile::link("d.zerandi", alias));
    const QStringList before = Snapshot(dir_->path());
    try {
        // The design is given both as the subject read for the report and in the last argument,
        // while the report's own path is the alias.
        SaveSignoffReport(alias, {}, ReadSignoffSubjects({design}), {design});
        // Reached only when no AppError is thrown.
        QFAIL("the report replaced its design");
    } catch (const AppError& e) {
        QVERIFY2(e.message().contains("它是报告所依据的设计文件"), qPrintable(e.message()));
    }
    // Besides the message, nothing in the folder may change: the design keeps its bytes and no
    // other file is left.
    QCOMPARE(Snapshot(dir_->path()), before);
}

void FileTargetsWindowTest::specialInputsAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << "fifo" << "不是普通文件";
    QTest::newRow("socket") << "socket" << "不是普通文件";
    QTest::newRow("device") << "device" << "不是普通文件";
    QTest::newRow("folder") << "folder" << "不是普通文件";
    // The oversized row is made by extending a one-byte file, see below.
    QTest::newRow("oversized") << "oversized" << "文件太大";
    QTest::newRow("missing") << "missing" << "找不到文件或文件夹";
    // The version number is too large for a 64-bit integer (about 1e21 against about 1.8e19), and
    // it is still expected to be reported as a version, not as bad JSON.
    QTest::newRow("newer version") << "newer" << "格式版本 999999999999999999999 比本程序新";
    // 99999999999 is larger than a 32-bit unsigned value (4294967295), so the family check must
    // hold for values past that size as well.
    QTest::newRow("family out of range") << "family" << "应为 1 到 10";
    QTest::newRow("broken JSON") << "broken" << "第 1 行第 29 列，文字意外结束";
    // The deep input nests 100 arrays, more than the 64 levels the message names.
    QTest::newRow("nested too deeply") << "deep" << "嵌套超过 64 层";
}

// Opening a design (the test's timeout catches one that waits) and reading
// one for a sign-off report: refused, with the reason in Chinese.
void FileTargetsWindowTest::specialInputsAreRefusedAtOnce() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = dir_->filePath("input.zerandi");
    const QByteArray local = QFile::encodeName(path);
    if (kind == "fifo") QVERIFY(::mkfifo(local.constData(), 0644) == 0);
    else if (kind == "socket") QVERIFY(MakeSocket(dir_->path(), "input.zerandi"));
    else if (kind == "device" && ::mknod(local.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("a device node cannot be made here");
    else if (kind == "folder") QVERIFY(QDir(dir_->path()).mkdir("input.zerandi"));
    else if (kind == "oversized") {
        Put(path, "{");
        // Truncating extends the file with zero bytes to 5 << 20, that is 5242880 bytes, after its
        // opening brace.
        QVERIFY(::truncate(local.constData(), 5 << 20) == 0);
    }
    else if (kind == "newer")
        Put(path, R"({"format": "zerandi-design", "version": 999999999999999999999, "family": 1, "variant": 1})");
    else if (kind == "family")
        Put(path, R"({"format": "zerandi-design", "version": 1, "family": 99999999999, "variant": 1})");
    else if (kind == "broken") Put(path, R"({"format": "zerandi-design",)");
    else if (kind == "deep") Put(path, R"({"note": )" + QByteArray(100, '[') + QByteArray(100, ']') + "}");

    // Opening must fail and report exactly one message that holds both the reason and the full
    // path.
    QVERIFY(!Files().OpenFile(path));
    QCOMPARE(program_->errors.reports.size(), 1);
    QVERIFY2(program_->errors.reports.front().contains(reason) && program_->errors.reports.front().contains(path),
             qPrintable(program_->errors.reports.front()));
    // The same input given to the sign-off reader must throw AppError with the same reason instead
    // of being read.
    try {
        ReadSignoffSubjects({path});
        QFAIL("a sign-off report read it");
    } catch (const AppError& e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

// A full QApplication is started, since these tests drive windows and message boxes.
QTEST_MAIN(FileTargetsWindowTest)
#include "file_targets_window_test.moc"
