#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "report/signoff_subject.h"

namespace zerandi {

// "PDF 文档 (*.pdf);;HTML 网页 (*.html)" for the save dialog of a sign-off report.
QString SignoffFilters();

// The designs in the files, in the order given; throws AppError whose message
// names the first file that cannot be read and why (nothing is kept of it).
std::vector<report::SignoffSubject> ReadSignoffSubjects(const QStringList& paths);

// Analyses the designs and writes their sign-off report, for several a
// summary page first: PDF or HTML as the typed suffix or else the picked
// filter says (the suffix added when none was typed). Writes the whole file
// or nothing, never over one of the design files in `sources`; throws
// AppError naming the file on failure.
void SaveSignoffReport(const QString& path, const QString& selectedFilter,
                       const std::vector<report::SignoffSubject>& subjects, const QStringList& sources = {});

}  // namespace zerandi
