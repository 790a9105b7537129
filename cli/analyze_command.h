#pragma once

#include "command.h"

namespace zerandi::cli {

// zerandi-calc --analyze FAMILY VARIANT [FIELD=VALUE]... [--samples N]
// [--seed S] [--rtol PERCENT] [--dist uniform|normal] and further spreads:
// prints the design analysis as JSON (or text or CSV with --format).
Command AnalyzeCommand();

}  // namespace zerandi::cli
