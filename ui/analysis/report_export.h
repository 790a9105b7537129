#pragma once

#include <QString>

#include <optional>

#include "engine/analysis/design_analysis.h"

namespace zerandi {

enum class ExportFormat { Text, Csv, Json, Pdf };

// What a design review export holds: the inputs and the specified report of
// a variant, and its analysis when one was run for exactly these inputs.
struct ExportSubject {
    int family = 0;
    int variant = 0;
    DesignInputs inputs;
    const analysis::DesignAnalysis* analysis = nullptr;
};

// Whether both name the same variant with equal inputs; the analysis is not compared.
bool SameDesign(const ExportSubject& a, const ExportSubject& b);

// "文本文件 (*.txt);;CSV 表格 (*.csv);;…" for a save dialog.
QString ExportFilters();
// The format a typed suffix names (".txt", ".csv", ".json", ".pdf"); for any
// other name the format of the filter the user picked; text when neither does.
ExportFormat ChooseExportFormat(const QString& path, const QString& selectedFilter);
// The path with the format's suffix added when it has no suffix.
QString WithExportSuffix(const QString& path, ExportFormat format);

QString ExportPlainText(const ExportSubject& subject);
// Writes the file in full or not at all; throws AppError naming the file on failure.
void SaveExport(const QString& path, ExportFormat format, const ExportSubject& subject);

}  // namespace zerandi
