#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design_analysis.h"

namespace zerandi::analysis {

// "结果", "恢复点", "关断点", "回差" for the function names "", "recovery",
// "shutdown", "hysteresis"; any other name as it is.
std::string_view FunctionTitle(std::string_view name);

// "均匀分布" or "正态分布 (公差 = 3σ)".
std::string_view DistributionTitle(Distribution d);

// Plain sentences on what the corners found: where a specified bound is not
// the true extreme, corners not searched, a pole inside the tolerances,
// corners or the nominal point that fault.
std::vector<std::string> FunctionNotes(const FunctionAnalysis& f);

}  // namespace zerandi::analysis
