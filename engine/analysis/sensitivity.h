#pragma once

#include <string>
#include <vector>

#include "trip_function.h"

namespace zerandi::analysis {

struct QuantitySensitivity {
    std::string quantity;
    double derivative = 0;  // ∂f/∂x at the nominal point
    double share = 0;       // part of the RSS variance, 0..1
    double normalised = 0;  // ∂f/∂x × x / f; NaN when f is 0
};

// Root-sum-square spread from exact (forward-mode) derivatives at the nominal
// point: sigma = sqrt(Σ (∂f/∂x_i × sigma_i)²), each sigma_i being the
// quantity's tolerance / 3 (a range quantity: its full width / 6). This is
// the sigma a normal Monte Carlo run approaches for small tolerances; a
// uniform run over the same tolerances has sigmaUniform = √3 × sigma.
struct SpreadEstimate {
    FpFault fault = FpFault::None;  // the nominal point itself faults
    double nominal = 0;
    double sigma = 0;
    double sigmaUniform = 0;
    std::vector<QuantitySensitivity> sensitivities;  // by share, largest first

    bool ok() const { return fault == FpFault::None; }
    // Name of the largest contributor; empty when nothing varies.
    std::string Dominant() const;
};

SpreadEstimate EstimateSpread(const ToleranceModel& model, const TripFunction& function);

}  // namespace zerandi::analysis
