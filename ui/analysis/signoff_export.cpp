/*
 * Reads design files into sign-off subjects and writes their sign-off report as PDF or HTML.
 * SaveSignoffReport first checks, in order, that the target is not one of the source files, that a
 * CJK font exists and that the target can be written. Only then does it analyse the designs one by
 * one under a cancellable progress dialog, and finally it writes the report with that font and the
 * current time.
 */
#include "signoff_export.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProgressDialog>

#include "cjk_font.h"
#include "devices/app_error.h"
#include "report/design_files.h"
#include "report/report_writer.h"
#include "ui/busy_cursor.h"
#include "ui/design_session.h"
#include "ui/file_words.h"

namespace zerandi {

namespace {

struct SignoffFormat {
    report::ReportFormat format;
    const char* filter;
    const char* suffix;
};
constexpr SignoffFormat kSignoffFormats[] = {
    {report::ReportFormat::Pdf, "PDF 文档 (*.pdf)", "pdf"},
    {report::ReportFormat::Html, "HTML 网页 (*.html)", "html"},
};

// The format and the path to write: a typed .pdf or .html decides, otherwise
// the picked filter, whose suffix is added to a name without one.
std::pair<report::ReportFormat, QString> Target(const QString& path, const QString& selectedFilter) {
    // A suffix that ReportFormatOf recognises wins; otherwise the picked filter's format is used,
    // or PDF when no filter matches.
    if (const auto typed = report::ReportFormatOf(path)) return {*typed, path};
    const SignoffFormat* chosen = &kSignoffFormats[0];
    for (const SignoffFormat& f : kSignoffFormats)
        if (selectedFilter == QString::fromUtf8(f.filter)) chosen = &f;
    // Only a name without a suffix gets one: "notes.txt" saved under the HTML filter stays
    // "notes.txt" and is written as HTML.
    const QString target = QFileInfo(path).suffix().isEmpty() ? path + u'.' + QLatin1String(chosen->suffix) : path;
    return {chosen->format, target};
}

}  // namespace

QString SignoffFilters() {
    QStringList filters;
    for (const SignoffFormat& f : kSignoffFormats) filters << QString::fromUtf8(f.filter);
    return filters.join(QStringLiteral(";;"));
}

std::vector<report::SignoffSubject> ReadSignoffSubjects(const QStringList& paths) {
    report::SubjectsRead read = report::ReadSubjects(paths);
    // On failure the error is thrown and no subjects are returned.
    if (!read.ok()) throw AppError(DesignFileMessage(read.error));
    return std::move(read.subjects);
}

QString SaveSignoffReport(const QString& path, const QString& selectedFilter,
                          const std::vector<report::SignoffSubject>& subjects, const QStringList& sources,
                          QWidget* parent) {
    const auto [format, target] = Target(path, selectedFilter);
    for (const QString& source : sources)
        if (!source.isEmpty() && files::SameFile(LocalPath(target), LocalPath(source)))
            throw AppError(QStringLiteral("无法保存文件 %1：%2").arg(target, FileFaultText({files::FileFault::SameAsInput, 0})));
    const QString fontFamily = pictures::FindCjkFontFamily();
    if (fontFamily.isEmpty()) throw AppError(QStringLiteral("无法保存文件 %1：没有可显示中文的字体").arg(target));
    // A target that cannot be written is refused before the long work of the report.
    if (const files::FileStatus checked = files::CheckSaveTarget(LocalPath(target));
        !checked.ok() && checked.fault != files::FileFault::NotFound)
        throw AppError(QStringLiteral("无法保存文件 %1：%2").arg(target, FileFaultText(checked)));
    const BusyCursor busy;  // the analysis and the drawing take a moment
    // One step for each design analysed and one for the writing; shown once
    // the report takes longer than a moment.
    const int steps = static_cast<int>(subjects.size()) + 1;
    // With 3 designs, steps is 4, and the last step is set only after the writing succeeds.
    QProgressDialog progress(QStringLiteral("正在写签核报告 %1…").arg(QFileInfo(target).fileName()),
                             QStringLiteral("取消"), 0, steps, parent);
    progress.setObjectName("SignoffProgress");
    progress.setWindowTitle(QStringLiteral("导出签核报告"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kReportProgressDelayMs);
    progress.setValue(0);
    std::vector<report::SignoffDesign> designs;
    designs.reserve(subjects.size());
    for (const report::SignoffSubject& subject : subjects) {
        // Designs are analysed one call at a time so the bar can advance, and a cancel can be
        // checked, between them.
        std::vector<report::SignoffDesign> one = report::AnalyseSubjects({subject});
        for (report::SignoffDesign& d : one) designs.push_back(std::move(d));
        progress.setValue(progress.value() + 1);
        // A cancel returns an empty path and writes nothing; the analyses done so far are dropped.
        if (progress.wasCanceled()) return {};
    }
    progress.setLabelText(QStringLiteral("正在写出 %1…").arg(QFileInfo(target).fileName()));
    // The trailing t adds the time-zone abbreviation to the stamp.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
    const files::FileStatus saved = report::WriteSignoffReport(target, format, designs, {fontFamily, now});
    if (!saved.ok()) throw AppError(QStringLiteral("无法保存文件 %1：%2").arg(target, FileFaultText(saved)));
    progress.setValue(steps);
    return target;
}

}  // namespace zerandi
