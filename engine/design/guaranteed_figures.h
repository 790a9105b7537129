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
    // Both extremes pinned down: the bound proven and a combination found
    // that reaches it.
    bool rigorous = false;
    // The lowest value a combination of the tolerances was found to give,
    // and the proven bound below which none goes (−∞ for a pole in the box).
    double minimumReached = 0;
    double minimumProven = 0;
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

// Boxes the range search of a proposal's point may look at per side. The
// hysteresis is searched as the analysis searches it: whether the two points
// can meet is decided on its proven lower bound.
inline constexpr std::size_t kProposalBoxBudget = 4000;

// What a quick search of the tolerances reaches: the largest |value / target
// − 1| of any point (never more than the guaranteed error, and mostly equal
// to it), and for two-point variants whether the hysteresis was seen at zero
// or below (then the points are proven to meet).
struct ReachedFigures {
    double error = 0;
    bool hysteresisGone = false;
};

// Throws std::invalid_argument when the pair has no formulas.
ReachedFigures Reached(int family, int variant, const DesignInputs& inputs,
                       const analysis::ToleranceSettings& tolerances, const std::vector<double>& targets);

// Throws std::invalid_argument when the pair has no formulas.
GuaranteedFigures ComputeGuaranteed(int family, int variant, const DesignInputs& inputs,
                                    const analysis::ToleranceSettings& tolerances,
                                    std::size_t boxBudget = kProposalBoxBudget);

}  // namespace zerandi::design
