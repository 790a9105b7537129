// zerandi-report: the sign-off report (PDF or HTML) of one design file or
// several, without a display.
#include <QDate>
#include <QFile>
#include <QDateTime>
#include <QTimeZone>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <new>
#include <string>
#include <stdexcept>

#include "cjk_font.h"
#include "cli/design_source.h"
#include "cli/out_of_memory.h"
#include "design_files.h"
#include "engine/analysis/verdict.h"
#include "engine/exit_status.h"
#include "engine/files/file_system.h"
#include "report_writer.h"
#include "zerandi/version.h"

namespace {

using zerandi::report::ReportFormat;

constexpr char kProgram[] = "zerandi-report";

// Exit statuses a build pipeline can tell apart, the same for every program.
enum Exit : int {
    kWritten = zerandi::kExitDone,
    kFailed = zerandi::kExitFailed,
    kBadUsage = zerandi::kExitBadInput,
    kViolation = zerandi::kExitViolation
};

const std::string kUsage = std::string(
    "usage: zerandi-report [--fail-on-violation] OUT.pdf|OUT.html FILE.zerandi...\n"
    "  Writes the sign-off report of the design files: for several, a summary page first.\n"
    "  OUT is saved whole or not at all, never over a design file it reads, a folder,\n"
    "  a device, a FIFO, a socket or a write-protected file.\n"
    "  --fail-on-violation  exit 3 when a design's guaranteed range leaves its limits (不通过)\n") +
    std::string(zerandi::kExitStatusHelp);

int Fail(Exit status, const QString& message, bool usage = false) {
    std::fprintf(stderr, "%s: %s\n%s", kProgram, message.toLocal8Bit().constData(), usage ? kUsage.c_str() : "");
    return status;
}

QString Quoted(const QString& path) { return u'"' + path + u'"'; }

// Qt's start-up chatter (a missing runtime folder) is no news for a report.
// A fatal one, which Qt would end with an abort, ends the program with exit
// status 1. Short of memory, Qt's drawing says so in a warning and carries on
// with an empty picture, which would spoil the report or crash on it later:
// that too ends the program, before anything is written.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:"))) return;
    if (message.startsWith(QLatin1String("QImage: out of memory"))) zerandi::cli::ExitOutOfMemory();
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg || message.startsWith(QLatin1String("QPainter::begin: Paint device returned engine == 0"))) {
        std::fprintf(stderr, "%s: stopped by the error above; no report written\n", kProgram);
        std::_Exit(kFailed);
    }
}

// Now, or the time SOURCE_DATE_EPOCH names, so that a report can be made again byte for byte.
QString ReportTime() {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    const QDateTime time = ok ? QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc()) : QDateTime::currentDateTime();
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
}

struct Arguments {
    bool failOnViolation = false;
    QString out;
    QStringList files;
};

}  // namespace

int Run(int argc, char** argv) {
    // Drawing needs fonts but no display; a platform the caller names is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);

    Arguments args;
    const QStringList given = app.arguments().mid(1);
    for (const QString& a : given) {
        if (a == QLatin1String("--help")) {
            std::fputs(kUsage.c_str(), stdout);
            return kWritten;
        }
        if (a == QLatin1String("--version")) {
            std::printf("%s %s\n", kProgram, zerandi::kVersion);
            return kWritten;
        }
        if (a == QLatin1String("--fail-on-violation")) args.failOnViolation = true;
        else if (a.startsWith(QLatin1String("--"))) return Fail(kBadUsage, QStringLiteral("unknown option ") + a, true);
        else if (args.out.isEmpty()) args.out = a;
        else args.files << a;
    }
    if (args.out.isEmpty() || args.files.isEmpty()) return Fail(kBadUsage, QStringLiteral("an output file and at least one design file are needed"), true);
    const std::optional<ReportFormat> format = zerandi::report::ReportFormatOf(args.out);
    if (!format) return Fail(kBadUsage, QStringLiteral("the report must end in .pdf or .html: ") + args.out, true);

    for (const QString& file : args.files)
        if (zerandi::files::SameFile(QFile::encodeName(args.out).toStdString(), QFile::encodeName(file).toStdString()))
            return Fail(kBadUsage, QStringLiteral("will not write the report %1 over the design file %2 it reads")
                                       .arg(Quoted(args.out), Quoted(file)));

    // A target that cannot be written is refused before the long work of the report.
    if (const zerandi::files::FileStatus target = zerandi::files::CheckSaveTarget(QFile::encodeName(args.out).toStdString());
        !target.ok() && target.fault != zerandi::files::FileFault::NotFound)
        return Fail(kFailed, QStringLiteral("cannot write the report %1: %2")
                                 .arg(Quoted(args.out), QString::fromStdString(zerandi::files::FaultWords(target))));

    const zerandi::report::SubjectsRead read = zerandi::report::ReadSubjects(args.files);
    // In the words zerandi-calc uses for the same file.
    if (!read.ok()) return Fail(kBadUsage, QString::fromStdString(zerandi::cli::DesignFileMessage(read.error)));

    const QString family = zerandi::pictures::FindCjkFontFamily();
    if (family.isEmpty())
        return Fail(kFailed, QStringLiteral("no installed font can draw the Chinese text of the report; "
                                            "install a Simplified Chinese font such as fonts-noto-cjk"));

    std::vector<zerandi::report::SignoffDesign> designs;
    try {
        designs = zerandi::report::AnalyseSubjects(read.subjects);
    } catch (const std::invalid_argument& e) {
        return Fail(kBadUsage, QString::fromUtf8(e.what()));
    }
    const zerandi::report::ReportContext context{family, ReportTime()};
    const zerandi::files::FileStatus saved = zerandi::report::WriteSignoffReport(args.out, *format, designs, context);
    if (!saved.ok())
        return Fail(kFailed, QStringLiteral("cannot write the report %1: %2")
                                 .arg(Quoted(args.out), QString::fromStdString(zerandi::files::FaultWords(saved))));

    bool violated = false;
    for (const zerandi::report::SignoffDesign& d : designs)
        violated = violated || zerandi::analysis::JudgeDesign(d.analysis).verdict == zerandi::analysis::Verdict::Fail;
    return args.failOnViolation && violated ? kViolation : kWritten;
}

int main(int argc, char** argv) {
    // Running out of memory ends with a message, as every other failure does.
    zerandi::cli::ExitOnOutOfMemory(kProgram);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: not enough memory\n", kProgram);
        return kFailed;
    }
}
