#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/analysis/analysis_settings.h"
#include "engine/analysis/tolerance_model.h"
#include "engine/analysis/trip_function.h"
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

// The quick search of Reached for many designs of one variant that differ in
// their resistors: the model is built once and only the resistors change.
// It also keeps the corners the last quick search went to: a design's value
// at any corner of its tolerances lies within its guaranteed range, so the
// error there is a lower bound of its guaranteed error, at two evaluations a
// function rather than a derivative for every quantity.
class CornerBound {
public:
    // Throws std::invalid_argument when the pair has no formulas.
    CornerBound(int family, int variant, const DesignInputs& inputs, const analysis::ToleranceSettings& tolerances,
                std::vector<double> targets);
    CornerBound(const CornerBound&) = delete;
    CornerBound& operator=(const CornerBound&) = delete;

    // Resistor Rn as a resistor row would hold these ohms.
    void SetResistor(int n, double ohms);

    // What Reached gives for the present resistors; its corners are kept.
    ReachedFigures AtSlopeCorners();

    // The largest |value / target − 1| of any point at the corners kept (0
    // before any were): never more than the guaranteed error.
    double AtKeptCorners();
    // The same for one point alone.
    double PointAtKeptCorners(int point);

    // Whether the function of a point reads resistor Rn.
    bool Reads(int point, int n) const;

private:
    // Per function, the quantities to take high, for its maximum and its minimum.
    struct Corners {
        std::vector<bool> upForMaximum, upForMinimum;
    };
    double At(const analysis::TripFunction& f, const std::vector<bool>& up, bool& ok);

    analysis::ToleranceSettings tolerances_;
    std::vector<double> targets_;
    std::unique_ptr<analysis::ToleranceModel> model_;  // the functions point into it
    std::vector<analysis::TripFunction> functions_;
    std::vector<Corners> kept_;  // empty until AtSlopeCorners
    std::vector<double> slots_, slopes_;
    std::unordered_map<double, double> typed_;  // ohms as a row holds them
    // The ohms each resistor was last set to (NaN: not yet), so that setting
    // it again to the same costs nothing.
    std::array<double, kResistorCount + 1> set_;
};

// Throws std::invalid_argument when the pair has no formulas.
ReachedFigures Reached(int family, int variant, const DesignInputs& inputs,
                       const analysis::ToleranceSettings& tolerances, const std::vector<double>& targets);

// Throws std::invalid_argument when the pair has no formulas. With
// `withHysteresis` false only the points are searched (the hysteresis, with
// its larger budget, is mostly the dearer part); their bounds are the same
// as with it.
GuaranteedFigures ComputeGuaranteed(int family, int variant, const DesignInputs& inputs,
                                    const analysis::ToleranceSettings& tolerances,
                                    std::size_t boxBudget = kProposalBoxBudget, bool withHysteresis = true);

}  // namespace zerandi::design
