// zerandi-report: the sign-off report (PDF or HTML) of one design file or
// several, without a display.
#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

#include "cjk_font.h"
#include "cli/design_source.h"
#include "design_files.h"
#include "engine/analysis/verdict.h"
#include "report_writer.h"
#include "zerandi/version.h"

namespace {

using zerandi::report::ReportFormat;

constexpr char kProgram[] = "zerandi-report";

// Exit statuses a build pipeline can tell apart.
enum Exit : int { kWritten = 0, kFailed = 1, kBadUsage = 2, kViolation = 3 };

const char kUsage[] =
    "usage: zerandi-report [--fail-on-violation] OUT.pdf|OUT.html FILE.zerandi...\n"
    "  Writes the sign-off report of the design files: for several, a summary page first.\n"
    "  --fail-on-violation  exit 3 when a design's guaranteed range leaves its limits (不通过)\n"
    "  exit status: 0 written, 1 not written, 2 bad usage or an unreadable design file\n";

int Fail(Exit status, const QString& message, bool usage = false) {
    std::fprintf(stderr, "%s: %s\n%s", kProgram, message.toLocal8Bit().constData(), usage ? kUsage : "");
    return status;
}

// Qt's start-up chatter (a missing runtime folder) is no news for a report.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:"))) return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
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

int main(int argc, char** argv) {
    // Drawing needs fonts but no display; a platform the caller names is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);

    Arguments args;
    const QStringList given = app.arguments().mid(1);
    for (const QString& a : given) {
        if (a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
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
    QString error;
    if (!zerandi::report::WriteSignoffReport(args.out, *format, designs, context, &error)) return Fail(kFailed, error);

    bool violated = false;
    for (const zerandi::report::SignoffDesign& d : designs)
        violated = violated || zerandi::analysis::JudgeDesign(d.analysis).verdict == zerandi::analysis::Verdict::Fail;
    return args.failOnViolation && violated ? kViolation : kWritten;
}
