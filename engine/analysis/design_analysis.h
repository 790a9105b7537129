#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis_settings.h"
#include "corner_search.h"
#include "fan_curve.h"
#include "engine/order_check.h"
#include "engine/report.h"
#include "guaranteed_range.h"
#include "monte_carlo.h"
#include "sensitivity.h"
#include "thermistor.h"
#include "tolerance_model.h"

namespace zerandi::analysis {

// The lower and upper limits of one function: "" (the single point), "recovery",
// "shutdown" or "hysteresis".
struct FunctionLimits {
    std::string function;
    SpecLimits limits;

    bool operator==(const FunctionLimits&) const = default;
};

struct AnalysisOptions {
    ToleranceSettings tolerances;
    MonteCarloOptions monteCarlo;
    bool runMonteCarlo = true;
    FanCurveRange fanCurve;  // used by the fan-control family only
    std::vector<FunctionLimits> limits;

    bool operator==(const AnalysisOptions&) const = default;
};

// A function against its limits: from the Monte Carlo samples, and from a
// normal distribution about the nominal value with the RSS sigma of the
// run's distribution (sigmaUniform for uniform draws).
struct Yield {
    SpecLimits limits;
    std::optional<YieldFigures> monteCarlo;
    std::optional<YieldFigures> rss;
    double rssSigma = 0;
};

// How a specified bound compares with the function's true extreme (the
// guaranteed range), within a relative tolerance of kBoundEpsilon of the
// larger extreme's magnitude.
enum class BoundCheck {
    Unknown,    // no value, no specified bound, or the true extreme is not pinned down closely enough to tell
    Matches,    // the specified bound is the true extreme
    Inside,     // it lies inside the true range: a part combination goes beyond it
    Outside,    // it lies beyond the true range: conservative
    Unbounded,  // a pole inside the tolerances: the true range has no bound
};
inline constexpr double kBoundEpsilon = 1e-9;

// Against an extreme known exactly.
BoundCheck CheckBound(double specified, double extreme, double scale, bool isMaximum);
// Against one side of a guaranteed range: its proven bound and the value reached.
BoundCheck CheckBound(double specified, const GuaranteedRange& range, bool isMaximum);
std::string_view BoundCheckName(BoundCheck check);

// Trip temperatures of the over-temperature family, in ℃.
struct TripTemperatures {
    TemperatureWindow guaranteed;  // from the true resistance extremes
    TemperatureWindow specified;   // from the specified maximum and minimum
    // The recovery resistance is not positive somewhere in the tolerances (or
    // has a pole there): the output's own current holds the thermistor node
    // above the threshold and the circuit never recovers by cooling.
    bool latches = false;
};
inline constexpr std::string_view kLatchesText = "latches: never recovers by cooling";
// The hysteresis's note where the feedback diode is off at the nominal values.
inline constexpr std::string_view kOneThresholdText = "D1 不导通：此电路只有一个门限";

struct FunctionAnalysis {
    std::string name;                      // "", "recovery", "shutdown", "hysteresis"
    std::optional<PointValues> specified;  // none for the hysteresis
    CornerSearch corners;                  // the extremes of the quantities only
    GuaranteedRange guaranteed;            // the true range over every value of the quantities
    BoundCheck maximumCheck = BoundCheck::Unknown;
    BoundCheck minimumCheck = BoundCheck::Unknown;
    SpreadEstimate spread;
    std::optional<SampleStatistics> monteCarlo;
    std::optional<TripTemperatures> temperatures;
    std::optional<Yield> yield;  // when limits were given for it
    // The hysteresis of a design whose feedback diode is off at its nominal
    // values: the circuit has one threshold.
    bool oneThreshold = false;

    bool IsHysteresis() const { return name == kHysteresisName; }
};

struct DesignAnalysis {
    int family = 0;
    int variant = 0;
    DesignInputs inputs;  // as analysed: with the options, the design the result is of
    ResultUnit unit = ResultUnit::Volt;
    AnalysisOptions options;
    Calculation specified;                    // the fixed corner formulas, as the report shows them
    std::vector<OrderWarning> warnings;       // inputs or specified points out of order
    std::vector<Quantity> quantities;         // the toleranced quantities of the model
    std::vector<FunctionAnalysis> functions;  // the points in report order, then the hysteresis
    std::vector<FanCurvePoint> fanCurve;      // fan-control family: VFAN over temperature
    double fanCeiling = 0;                    // the highest VFAN the amplifier gives
    bool cancelled = false;                   // the Monte Carlo run was stopped

    const FunctionAnalysis* Hysteresis() const;
};

// Throws std::invalid_argument when the pair has no formulas.
DesignAnalysis AnalyseDesign(int family, int variant, const DesignInputs& inputs, const AnalysisOptions& options,
                             const RunControl& control = {});

}  // namespace zerandi::analysis
