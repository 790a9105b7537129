#pragma once

#include <optional>
#include <string>
#include <vector>

#include "trip_function.h"

namespace zerandi::analysis {

struct QuantitySensitivity {
    std::string quantity;
    std::string part;       // the part it belongs to: "R1" for "R1" and "TC(R1)"
    bool drift = false;     // the part's temperature coefficient, not its tolerance
    double derivative = 0;  // ∂f/∂x at the mean point
    double share = 0;       // part of the RSS variance, 0..1
    double normalised = 0;  // ∂f/∂x × x / f at the mean point; NaN when f is 0
};

// A part's share of the RSS variance: its tolerance and its temperature
// coefficient together (they vary apart, so their shares add).
struct PartShare {
    std::string part;
    double share = 0;
    double toleranceShare = 0;
    double driftShare = 0;
};

struct Tightening {
    std::string quantity;
    std::string part;
    bool drift = false;  // halve the temperature coefficient rather than the tolerance
    double sigmaAfter = 0;
};

// Root-sum-square spread from exact (forward-mode) derivatives at the point
// where every quantity takes the mean of its distribution: sigma =
// sqrt(Σ (∂f/∂x_i × sigma_i)²), each sigma_i being the quantity's tolerance
// / 3 (a range quantity: its full width / 6). This is the sigma a normal
// Monte Carlo run approaches for small tolerances; a uniform run over the
// same tolerances has sigmaUniform = √3 × sigma. The mean point differs from
// the nominal one where a range's nominal is not its middle (the supply VCC
// ranges from VCCmin to VCCmax while the formulas' centre reads VCCmax; the
// zener's centre Vz need not lie midway between Vzmin and Vzmax).
struct SpreadEstimate {
    FpFault fault = FpFault::None;  // the nominal or the mean point faults
    double nominal = 0;             // the function at the nominal values (the centre formula)
    double mean = 0;                // at the inputs' means: the centre of the RSS distribution
    double sigma = 0;
    double sigmaUniform = 0;
    std::vector<QuantitySensitivity> sensitivities;  // by share, largest first
    std::vector<PartShare> parts;                    // by share, largest first
    // The contributor whose halving narrows the spread most, and the RSS
    // sigma that would leave; none when nothing varies.
    std::optional<Tightening> tighten;

    bool ok() const { return fault == FpFault::None; }
    // Name of the largest contributor; empty when nothing varies.
    std::string Dominant() const;
};

SpreadEstimate EstimateSpread(const ToleranceModel& model, const TripFunction& function);

}  // namespace zerandi::analysis
