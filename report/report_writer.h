#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/files/file_system.h"
#include "report_content.h"

namespace zerandi::report {

enum class ReportFormat { Pdf, Html };

// The format a file name's suffix names (".pdf", ".html" or ".htm", any case).
std::optional<ReportFormat> ReportFormatOf(const QString& path);

// The report on the designs in one file: for several, a summary page first.
// The file is saved with files::SaveFile: in full or not at all.
files::FileStatus WriteSignoffReport(const QString& path, ReportFormat format, const std::vector<SignoffDesign>& designs,
                                     const ReportContext& context);

// The report as the bytes of its file.
QByteArray SignoffPdf(const std::vector<SignoffDesign>& designs, const ReportContext& context);
// The PDF with the text it draws on each page (lines, repeated table headers,
// chart labels, footer), which its text layer must give back.
struct PdfReport {
    QByteArray bytes;
    std::vector<QStringList> pageText;
};
PdfReport SignoffPdfWithText(const std::vector<SignoffDesign>& designs, const ReportContext& context);
QByteArray SignoffHtml(const std::vector<SignoffDesign>& designs, const ReportContext& context);

}  // namespace zerandi::report
