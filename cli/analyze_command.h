#pragma once

#include <cstdint>

#include "command.h"
#include "engine/analysis/run_limits.h"

namespace zerandi::cli {

// zerandi-calc --analyze FAMILY VARIANT [FIELD=VALUE]... [--samples N]
// [--seed S] [--rtol PERCENT] [--dist uniform|normal] and further spreads:
// prints the design analysis as JSON (or text or CSV with --format).
Command AnalyzeCommand();

using analysis::kMaxBins;
using analysis::kMaxSamples;

}  // namespace zerandi::cli
