#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/analysis/analysis_settings.h"
#include "engine/design_inputs.h"

namespace zerandi::design {

// The true extremes of one trip point, or of the hysteresis, over every value
// of the toleranced quantities. Not bounded when a pole lies inside the
// tolerance box or nothing could be evaluated.
struct GuaranteedBounds {
    double maximum = 0;
    double minimum = 0;
    bool bounded = true;
};

// The largest |value / target − 1| of any point over the bounds; infinite
// when a point is not bounded.
double GuaranteedError(const std::vector<GuaranteedBounds>& points, const std::vector<double>& targets);

struct GuaranteedFigures {
    std::vector<GuaranteedBounds> points;  // one per point of the variant
    // Two-point variants: the distance from the shutdown point back to the
    // recovery point, positive when the circuit has hysteresis. Both points
    // move with the same parts, so this is not the gap between their windows.
    std::optional<GuaranteedBounds> hysteresis;
};

// Boxes the range search of a proposal may look at per side: for a point,
// and for the hysteresis, whose two points share most of their parts and so
// take long to pin down, while what matters is only how far above zero it
// stays (a bound not pinned down is the safe one, below the true minimum).
inline constexpr std::size_t kProposalBoxBudget = 4000;
inline constexpr std::size_t kProposalHysteresisBoxBudget = 300;

// The largest |value / target − 1| of any point that a quick search of the
// tolerances reaches: never more than the guaranteed error, and mostly equal
// to it. Throws std::invalid_argument when the pair has no formulas.
double ReachedError(int family, int variant, const DesignInputs& inputs, const analysis::ToleranceSettings& tolerances,
                    const std::vector<double>& targets);

// Throws std::invalid_argument when the pair has no formulas.
GuaranteedFigures ComputeGuaranteed(int family, int variant, const DesignInputs& inputs,
                                    const analysis::ToleranceSettings& tolerances,
                                    std::size_t boxBudget = kProposalBoxBudget);

}  // namespace zerandi::design
