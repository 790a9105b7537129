#pragma once

#include <QString>

#include "engine/analysis/design_analysis.h"
#include "report_export.h"

namespace zerandi {

// "PDF 文档 (*.pdf);;HTML 网页 (*.html)" for the save dialog of a sign-off report.
QString SignoffFilters();

// Analyses the design with the given settings and writes its sign-off report,
// its title block naming the design's file and note (empty for an unsaved
// design):
// PDF or HTML as the typed suffix or else the picked filter says (the suffix
// added when none was typed). Writes the whole file or nothing; throws
// AppError naming the file on failure.
void SaveSignoffReport(const QString& path, const QString& selectedFilter, const ExportSubject& design,
                       const analysis::AnalysisOptions& options, const QString& fileName, const QString& note);

}  // namespace zerandi
