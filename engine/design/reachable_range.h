#pragma once

#include <vector>

#include "solve_plan.h"
#include "target_solver.h"

namespace zerandi::design {

// Per point of the variant: the lowest and highest centre value that the
// solved resistors give anywhere from the series' lowest to its highest value
// (a divider top up to ten times that, as a string), looked at on a grid of a
// few values per decade; fixed resistors and every input as the request has
// them.
std::vector<Bounds> ReachableRanges(const VariantFormulas& formulas, const SolvePlan& plan,
                                    const SolveRequest& request);

}  // namespace zerandi::design
