#pragma once

#include <cstddef>
#include <vector>

#include "trip_function.h"

namespace zerandi::analysis {

// The bound and the value reached agree to this fraction of their size.
inline constexpr double kGuaranteedAgreement = 1e-9;
// Boxes a search may look at on each side before it settles for "at most".
inline constexpr std::size_t kGuaranteedBoxBudget = 20000;
inline constexpr int kMaxGuaranteedQuantities = 32;

// One side of a function's true range over its tolerance box.
struct GuaranteedSide {
    // Proven: no combination of the quantities goes beyond it. ±∞ when no
    // finite bound was found.
    double bound = 0;
    // Reached: the best combination found gives this value.
    double attained = 0;
    std::vector<double> at;  // that combination, one value per quantity of the function
    // bound and attained agree to kGuaranteedAgreement.
    bool tight = false;
    // The value reached rounded outward: the far end of the function enclosed
    // in interval arithmetic at that combination, so that the rounding of a
    // double evaluation never leaves it inside the exact extreme. Never beyond
    // bound.
    double outward = 0;

    // The extreme as reported: the value reached, rounded outward, when it is
    // pinned down; otherwise the proven bound.
    double Extreme() const { return tight ? outward : bound; }
};

// The true maximum and minimum of a function over every value of its
// toleranced quantities, not only their extremes: the formula's own tree in
// interval arithmetic, the box split until the enclosure and the best point
// found agree (branch and bound). A divisor that passes through zero inside
// the box puts a pole there: the function is unbounded on both sides.
struct GuaranteedRange {
    bool evaluated = false;  // some point of the box gave a value
    bool unbounded = false;  // a pole lies inside the tolerances
    GuaranteedSide maximum;
    GuaranteedSide minimum;
    std::size_t boxes = 0;  // boxes looked at, both sides

    // Bounded, and both bounds are reached within kGuaranteedAgreement.
    bool Rigorous() const { return evaluated && !unbounded && maximum.tight && minimum.tight; }
    // Bounded with finite proven bounds (tight or not).
    bool Bounded() const;
};

// With a budget of 0 no box is looked at: the sides hold the values a quick
// search reaches (inner bounds of the range) and infinite bounds.
GuaranteedRange SearchGuaranteed(const ToleranceModel& model, const TripFunction& function,
                                 std::size_t boxBudget = kGuaranteedBoxBudget);

}  // namespace zerandi::analysis
