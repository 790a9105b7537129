#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/design_inputs.h"
#include "engine/formula_table.h"
#include "engine/report.h"
#include "resistor_series.h"

namespace zerandi::design {

// A closed range; either end may be left open.
struct Bounds {
    double low = 0;
    double high = INFINITY;
    bool Contains(double x) const { return x >= low && x <= high; }
};

struct FixedResistor {
    int resistor;  // n of Rn, one of the resistors the variant solves for
    double ohms;   // used as given, in the series or not
};

// True extremes of one point from the guaranteed-corner search. Not bounded
// when a pole lies inside the tolerance box or no corner could be evaluated.
struct GuaranteedBounds {
    double maximum = 0;
    double minimum = 0;
    bool bounded = true;
};

// Runs the guaranteed-corner search for a finished design: one entry per
// point of the variant, or nothing when the search is not available.
using CornerSearch = std::function<std::optional<std::vector<GuaranteedBounds>>(
    int family, int variant, const DesignInputs& inputs)>;

struct SolveRequest {
    int family = 0;
    int variant = 0;
    // Everything that is not solved for (VREF, tolerance, the other
    // resistors, supply voltages) is read from here.
    DesignInputs inputs;
    // One target per point: the single point, or recovery then shutdown.
    // Volts, or ohms of the thermistor for the over-temperature circuit.
    std::vector<double> targets;
    ESeries series = ESeries::E24;
    std::vector<int> preferredMantissas;  // stock subset, 100 … 999; empty for all
    int top = 10;
    std::vector<FixedResistor> fixed;
    // Constraints on the divider pair of the variant (SolvePlan): its current
    // V / (Rtop + Rbottom) at every target, in amperes, and its total resistance.
    std::optional<Bounds> dividerCurrent;
    std::optional<Bounds> dividerTotal;
    // Among designs that give the same values (the same ratios at another
    // scale), the one whose solved resistors have a geometric mean nearest
    // this is kept.
    double preferredScaleOhms = 10000;
    CornerSearch cornerSearch;  // optional
};

struct ProposedResistor {
    int resistor;  // n of Rn
    double ohms;
};

struct Proposal {
    std::vector<ProposedResistor> resistors;  // the solved ones, ascending
    // Per point, in the order of the targets:
    std::vector<double> values;               // centre with these resistors
    std::vector<double> errors;               // value / target − 1
    std::vector<PointValues> specified;       // centre, maximum, minimum
    // Ranking key: |error| of the single point, or the root of the sum of
    // the squared relative errors of both points.
    double combinedError = 0;
    // Two-point variants: whether the worst-case windows [min, max] of the
    // recovery and the shutdown point overlap.
    std::optional<bool> overlap;
    double dividerOhms = 0;  // Rtop + Rbottom of the divider pair
    // Per point, when a corner search was supplied and succeeded.
    std::optional<std::vector<GuaranteedBounds>> guaranteed;
    // Two-point variants with bounded guaranteed windows: whether those overlap.
    std::optional<bool> guaranteedOverlap;

    // The inputs with the proposed resistors written in as a resistor row
    // would hold them (value plus unit "R"/"K"/"M").
    DesignInputs inputs;
};

struct SolveOutcome {
    std::string error;  // empty when the request was valid
    std::vector<int> solvedFor;
    std::vector<PointKind> points;
    ResultUnit unit = ResultUnit::Volt;
    std::vector<Proposal> proposals;  // best first; may be empty under tight constraints
    bool ok() const { return error.empty(); }
};

SolveOutcome Solve(const SolveRequest& request);

}  // namespace zerandi::design
