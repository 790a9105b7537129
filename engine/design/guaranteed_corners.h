#pragma once

#include "engine/analysis/analysis_settings.h"
#include "target_solver.h"

namespace zerandi::design {

// The analysis module's exhaustive corner search, for SolveRequest::cornerSearch:
// the true maximum and minimum of every point over all extremes of its
// toleranced quantities.
CornerSearch GuaranteedCornerSearch(const analysis::ToleranceSettings& settings = {});

}  // namespace zerandi::design
