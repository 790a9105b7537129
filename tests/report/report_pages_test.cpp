#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "cjk_font.h"
#include "design_files.h"
#include "pdf_text_map.h"
#include "report_writer.h"

namespace {

using zerandi::report::PdfReport;

// The designs kept for the report's tests and its example.
QStringList DesignFiles() {
    QStringList files;
    const QDir folder(QStringLiteral(ZERANDI_REPORT_DESIGNS));
    for (const QString& name : folder.entryList({QStringLiteral("*.zerandi")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

PdfReport ReportOf(const QStringList& files, const std::string& note = {}) {
    const zerandi::report::SubjectsRead read = zerandi::report::ReadSubjects(files);
    EXPECT_TRUE(read.ok());
    std::vector<zerandi::report::SignoffSubject> subjects = read.subjects;
    if (!note.empty()) subjects.front().note = note;
    const zerandi::report::ReportContext context{zerandi::pictures::FindCjkFontFamily(), QStringLiteral("2026-01-01")};
    return zerandi::report::SignoffPdfWithText(zerandi::report::AnalyseSubjects(subjects), context);
}

QString PdfToText(const QString& pdf, int page) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The characters of a text other than white space, sorted: the text layer
// gives them in its own reading order.
QString Letters(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c != QChar::LineSeparator && c != u'\f') out += c;
    std::sort(out.begin(), out.end());
    return out;
}

// What one sorted text has that the other has not, and the other way round.
std::string Difference(const QString& read, const QString& written) {
    QString missing, extra;
    std::set_difference(written.begin(), written.end(), read.begin(), read.end(), std::back_inserter(missing));
    std::set_difference(read.begin(), read.end(), written.begin(), written.end(), std::back_inserter(extra));
    return "not in the text layer: \"" + missing.toStdString() + "\", only there: \"" + extra.toStdString() + "\"";
}

// What a reader searching or copying from the PDF gets is what the report
// wrote, page by page: every character the ideograph written (never a
// radical), and nothing near a page's edge on two pages.
void ExpectTextLayerIsTheTextWritten(const PdfReport& report) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(report.bytes);
    file.close();

    ASSERT_GT(report.pageText.size(), 1u);
    for (std::size_t i = 0; i < report.pageText.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const QString read = PdfToText(path, static_cast<int>(i + 1));
        for (QChar c : read) ASSERT_FALSE(zerandi::report::IsRadical(c.unicode())) << QString(c).toStdString();
        QString got = Letters(read), want = Letters(report.pageText[i].join(u' '));
        // pdftotext joins a word broken after a hyphen at the end of a line
        // and drops that hyphen: the hyphens it gives are compared as at most those written.
        EXPECT_LE(got.count(u'-'), want.count(u'-'));
        got.remove(u'-');
        want.remove(u'-');
        EXPECT_TRUE(got == want) << Difference(got, want);
    }
}

TEST(ReportPages, TextLayerOfEveryPageIsTheTextWritten) {
    const QStringList files = DesignFiles();
    ASSERT_GE(files.size(), 6);
    // The designs kept, and one with a note of many pages, whose paragraph runs across page edges.
    std::string note;
    for (int i = 0; i < 4000; ++i) note += "w" + std::to_string(i) + (i % 500 == 499 ? "\n" : " ");
    for (const PdfReport& report : {ReportOf(files), ReportOf({files.front()}, note)}) {
        ExpectTextLayerIsTheTextWritten(report);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
