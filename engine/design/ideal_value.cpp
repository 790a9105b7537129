/*
 * Finds the resistances at which a goal's ratio to its target is one. IdealValues samples ratio on
 * a logarithmic grid and, between neighbouring grid points where ratio − 1 or 1 / ratio − 1
 * changes sign, hands that bracket to Refine. A refined point is kept only when ratio there lies
 * within kSolvedTolerance of one, which drops brackets that straddle a pole. SignChange turns down
 * ends that are zero, NaN or infinite. When nothing is kept, the grid point nearest one is
 * returned alone.
 */
#include "ideal_value.h"

#include <cmath>

namespace zerandi::design {

namespace {

constexpr int kGridPointsPerDecade = 3;
constexpr double kSolvedTolerance = 1e-6;  // |ratio − 1| of a true solution

// Illinois variant of regula falsi on u = log(x) for h(u) = 0, between a and
// b where h has opposite signs ha and hb.
template <typename H>
double Refine(const H& h, double a, double ha, double b, double hb) {
    // Records which end moved last. When the same end moves twice running, the other end's value
    // is halved (the Illinois step), so the false-position point is not stuck creeping in from one
    // side.
    int lastSide = 0;
    for (int i = 0; i < 100 && b - a > 1e-13 * std::abs(b); ++i) {
        double u = (a * hb - b * ha) / (hb - ha);
        // Rounding can put the secant point on or outside an end, for instance when ha and hb are
        // nearly equal; bisection is used then.
        if (!(u > a && u < b)) u = 0.5 * (a + b);
        const double hu = h(u);
        // A NaN is returned as it stands; keepIfSolved then drops it, because its comparison
        // fails.
        if (hu == 0 || std::isnan(hu)) return u;
        if ((hu < 0) == (ha < 0)) {
            a = u;
            ha = hu;
            if (lastSide == -1) hb *= 0.5;
            lastSide = -1;
        } else {
            b = u;
            hb = hu;
            if (lastSide == 1) ha *= 0.5;
            lastSide = 1;
        }
    }
    // When the loop runs out, the end with the smaller |h| is returned.
    return std::abs(ha) < std::abs(hb) ? a : b;
}

bool SignChange(double before, double after) {
    return std::isfinite(before) && std::isfinite(after) && before != 0 && after != 0 && (before < 0) != (after < 0);
}

}  // namespace

std::vector<double> IdealValues(const std::function<double(double)>& ratio, double lowest, double highest) {
    const auto over = [&](double u) { return ratio(std::exp(u)) - 1; };
    const auto under = [&](double u) { return 1 / ratio(std::exp(u)) - 1; };

    const double lo = std::log(lowest);
    const double hi = std::log(highest);
    // From 10 Ω to 10 MΩ this is six decades × 3 = 18 steps, so 19 grid points; there is always at
    // least one step.
    const int steps = std::max(1, static_cast<int>(std::ceil((hi - lo) / std::log(10.0) * kGridPointsPerDecade)));

    std::vector<double> solutions;
    const auto keepIfSolved = [&](double u) {
        if (std::abs(ratio(std::exp(u)) - 1) < kSolvedTolerance) solutions.push_back(std::exp(u));
    };
    double closest = NAN;
    double closestMiss = INFINITY;
    double prevU = lo, prevQ = NAN;
    for (int i = 0; i <= steps; ++i) {
        // The last point is taken as hi itself, so rounding in the division cannot stop short of
        // it.
        const double u = i == steps ? hi : lo + (hi - lo) * i / steps;
        const double q = ratio(std::exp(u));
        if (std::abs(q - 1) < closestMiss) {
            closestMiss = std::abs(q - 1);
            closest = std::exp(u);
        }
        if (q == 1) {
            solutions.push_back(std::exp(u));
        } else if (i > 0) {
            // At i = 0 prevQ is NaN, so this comparison is skipped. The reciprocal test runs only
            // when ratio − 1 shows no sign change.
            if (SignChange(prevQ - 1, q - 1)) keepIfSolved(Refine(over, prevU, prevQ - 1, u, q - 1));
            else if (SignChange(1 / prevQ - 1, 1 / q - 1))
                keepIfSolved(Refine(under, prevU, 1 / prevQ - 1, u, 1 / q - 1));
        }
        prevU = u;
        prevQ = q;
    }
    // closestMiss stays infinite only when every grid ratio was NaN or infinite; the result is
    // then empty.
    if (solutions.empty() && std::isfinite(closestMiss)) solutions.push_back(closest);
    return solutions;
}

}  // namespace zerandi::design
