#pragma once

#include <optional>
#include <vector>

#include "engine/analysis/design_analysis.h"
#include "engine/design/target_solver.h"

namespace zerandi {

// The settings of a design search besides the tolerances (which are the
// design's own, in its analysis settings).
struct SolveSettings {
    // One per point of the variant, or none: the dialog then starts from the
    // design's present centre values, and the command line takes its TARGETs.
    std::vector<double> targets;
    design::ESeries series = design::ESeries::E24;
    std::vector<int> preferredMantissas;  // 100 … 999; empty for the whole series
    int top = 10;
    std::optional<design::Bounds> dividerCurrent = design::kDefaultDividerCurrent;  // A
    std::optional<design::Bounds> dividerTotal;                                      // ohm
    std::vector<design::FixedResistor> fixed;
    double maxPower = design::kDefaultMaxPower;
    double maxVoltage = design::kDefaultMaxVoltage;
    // V of the watched input; none for the default (design::kDefaultMaxInputFactor).
    std::optional<double> maxInput;
};

// The settings made for one variant: they stay with it.
struct VariantSettings {
    analysis::AnalysisOptions analysis;  // runMonteCarlo follows the sample count
    SolveSettings solve;
};

}  // namespace zerandi
