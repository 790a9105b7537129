#pragma once

#include "document/json_writer.h"
#include "engine/analysis/design_analysis.h"

namespace zerandi::analysis {

// The settings an analysis ran with, as the object its JSON echoes: each
// setting that has an echo key, in its echo place, walked from the
// settings' descriptors.
void WriteSettingsEcho(JsonWriter& j, const AnalysisOptions& options);

}  // namespace zerandi::analysis
