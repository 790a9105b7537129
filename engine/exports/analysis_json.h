#pragma once

#include <string>

#include "engine/analysis/design_analysis.h"

namespace zerandi::analysis {

// Analysis as JSON: {"family", "variant", "points": [...], "hysteresis",
// "quantities", "settings", "cancelled"}. Every point carries "name" (null
// for a single point), "unit", "specified", "corners", "rss", "monte_carlo",
// "sensitivity" and "dominant"; the over-temperature family adds
// "temperature", the fan-control family a top-level "fan_curve".
std::string AnalysisJson(const DesignAnalysis& analysis);
// {"family", "variant", "inputs": {...}, "report": "...", "analysis": {...} | null}.
std::string ExportJson(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis);

}  // namespace zerandi::analysis
