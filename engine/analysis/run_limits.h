#pragma once

#include <cstdint>

namespace zerandi::analysis {

// The most Monte Carlo samples, and the most histogram bins or fan-curve
// steps, that a run takes from any front end or file.
inline constexpr std::uint64_t kMaxSamples = 10000000;
inline constexpr int kMaxBins = 10000;

}  // namespace zerandi::analysis
