#pragma once

#include <QString>
#include <vector>

#include "report_content.h"

namespace zerandi::report {

// The body of a report: the summary for several designs, then each design on
// pages of its own.
QString ReportBody(const std::vector<SignoffDesign>& designs, const ReportContext& context, ReportMedia& media);

// The style both the PDF's text document and the HTML file use.
QString ReportStyle(const QString& fontFamily);

}  // namespace zerandi::report
