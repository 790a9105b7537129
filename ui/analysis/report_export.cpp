/*
 * Builds and saves a design review as text, CSV, JSON or PDF. One table, kFormats, gives each
 * format its dialog filter, suffix and content function, so the filter list, the suffix choice and
 * the content all read from it. PDF has no content function and is printed from the text report
 * instead. Content appends a note when no analysis accompanies the inputs, and SaveExport hands
 * the finished bytes to SaveBytes in one call.
 */
#include "report_export.h"

#include <QFileInfo>
#include <QFont>
#include <QPdfWriter>
#include <QBuffer>
#include <QTextDocument>

#include "analysis_texts.h"
#include "devices/error_report.h"
#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "ui/file_words.h"

namespace zerandi {

namespace {

struct FormatInfo {
    ExportFormat format;
    const char* filter;
    const char* suffix;
    std::string (*content)(int, int, const DesignInputs&, const analysis::DesignAnalysis*);
};

std::string ReportText(int family, int variant, const DesignInputs& inputs, const analysis::DesignAnalysis* a) {
    return analysis::ExportText(family, variant, inputs, a);
}

const FormatInfo kFormats[] = {
    {ExportFormat::Text, "文本文件 (*.txt)", "txt", ReportText},
    {ExportFormat::Csv, "CSV 表格 (*.csv)", "csv", analysis::ExportCsv},
    {ExportFormat::Json, "JSON 文件 (*.json)", "json", analysis::ExportJson},
    {ExportFormat::Pdf, "PDF 文档 (*.pdf)", "pdf", nullptr},
};

// Unknown formats fall back to the first entry, the text report.
const FormatInfo& InfoOf(ExportFormat format) {
    for (const FormatInfo& f : kFormats)
        if (f.format == format) return f;
    return kFormats[0];
}

// Without an analysis run for exactly these inputs the review says so, in
// words for the reader and as a row for a table (JSON has "analysis": null).
constexpr std::string_view kNoAnalysisText =
    "\n设计分析：无。这些输入还没有运行过设计分析（在“设计分析”窗口中按“运行”）。\n";
constexpr std::string_view kNoAnalysisRow = "analysis,,none,,,这些输入还没有运行过设计分析\n";

std::string Content(ExportFormat format, const ExportSubject& s) {
    const FormatInfo& info = InfoOf(format);
    // PDF's null content function means its text is the plain report.
    auto content = info.content ? info.content : ReportText;
    std::string text = content(s.family, s.variant, s.inputs, s.analysis);
    if (!s.analysis && format != ExportFormat::Json)
        text += format == ExportFormat::Csv ? kNoAnalysisRow : kNoAnalysisText;
    return text;
}

// Renders the plain report into memory rather than a file, on A4 pages in an 8-point monospace CJK
// font so the columns of the text report stay lined up.
QByteArray PrintPdf(const QString& text) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QStringLiteral("设计分析报告"));
    QTextDocument document;
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.print(&writer);
    return bytes;
}

}  // namespace

bool SameDesign(const ExportSubject& a, const ExportSubject& b) {
    if (a.family != b.family || a.variant != b.variant) return false;
    // Compares each of the kNumFieldCount numeric fields and kUnitFieldCount unit fields exactly
    // with !=, so a difference in any one field counts.
    for (int i = 0; i < kNumFieldCount; ++i)
        if (a.inputs[static_cast<NumField>(i)] != b.inputs[static_cast<NumField>(i)]) return false;
    for (int i = 0; i < kUnitFieldCount; ++i)
        if (a.inputs[static_cast<UnitField>(i)] != b.inputs[static_cast<UnitField>(i)]) return false;
    return true;
}

QString ExportFilters() {
    QStringList filters;
    for (const FormatInfo& f : kFormats) filters << QString::fromUtf8(f.filter);
    return filters.join(QStringLiteral(";;"));
}

ExportFormat ChooseExportFormat(const QString& path, const QString& selectedFilter) {
    // The suffix is lower-cased, so "Report.CSV" picks CSV. A typed suffix wins over the filter,
    // so "a.json" saved under the CSV filter is written as JSON.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const FormatInfo& f : kFormats)
        if (suffix == QLatin1String(f.suffix)) return f.format;
    for (const FormatInfo& f : kFormats)
        if (selectedFilter == QString::fromUtf8(f.filter)) return f.format;
    return ExportFormat::Text;
}

QString WithExportSuffix(const QString& path, ExportFormat format) {
    // A path with any suffix is kept as it is, even one that names no format: "a.bak" saved under
    // the CSV filter is written as CSV to "a.bak".
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + u'.' + QLatin1String(InfoOf(format).suffix);
}

QString ExportPlainText(const ExportSubject& subject) { return Utf8(Content(ExportFormat::Text, subject)); }

void SaveExport(const QString& path, ExportFormat format, const ExportSubject& subject) {
    if (format == ExportFormat::Pdf) {
        // PDF is printed from the plain text report, including the no-analysis note.
        const QByteArray pdf = PrintPdf(ExportPlainText(subject));
        SaveBytes(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    } else {
        SaveBytes(path, Content(format, subject));
    }
}

}  // namespace zerandi
