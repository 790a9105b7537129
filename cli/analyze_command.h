#pragma once

#include <cstdint>

#include "command.h"

namespace zerandi::cli {

// zerandi-calc --analyze FAMILY VARIANT [FIELD=VALUE]... [--samples N]
// [--seed S] [--rtol PERCENT] [--dist uniform|normal] and further spreads:
// prints the design analysis as JSON (or text or CSV with --format).
Command AnalyzeCommand();

// The most Monte Carlo samples, and the most histogram bins or fan-curve steps.
inline constexpr std::uint64_t kMaxSamples = 10000000;
inline constexpr int kMaxBins = 10000;

}  // namespace zerandi::cli
