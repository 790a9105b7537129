#pragma once

#include <QString>

#include "report_export.h"

namespace zerandi {

// The save dialog's filter for a netlist.
QString SpiceNetlistFilter();

// The path with ".cir" added when it has no suffix.
QString WithNetlistSuffix(const QString& path);

// Writes the design's circuit as a SPICE netlist; throws AppError when the
// design has none (its calculation fails) or the file cannot be written.
void SaveSpiceNetlist(const QString& path, const ExportSubject& subject);

}  // namespace zerandi
