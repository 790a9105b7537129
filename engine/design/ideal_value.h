#pragma once

#include <functional>
#include <vector>

namespace zerandi::design {

// The resistances in [lowest, highest] at which ratio(x) — the goal's value
// over its target — is one, found by a coarse scan on a logarithmic grid and
// refined by regula falsi in log(x). ratio returns NaN where the formula
// cannot be evaluated.
//
// A trip point of the form A / (B − C / x) has a pole right next to its
// zero; both may fall between two grid points, where ratio − 1 shows no
// sign change. 1 / ratio − 1 passes such a pole smoothly, so the scan
// watches both and refines on whichever changes sign. A sign change across a
// pole or through zero is not a solution and is left out.
//
// When there is no solution the grid point whose ratio is nearest one is
// returned instead, so that the closest reachable values are still looked at.
std::vector<double> IdealValues(const std::function<double(double)>& ratio, double lowest, double highest);

}  // namespace zerandi::design
