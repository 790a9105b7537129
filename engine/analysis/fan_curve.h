#pragma once

#include <vector>

#include "analysis_settings.h"
#include "engine/design_inputs.h"
#include "engine/expression.h"

namespace zerandi::analysis {

// The fan-control circuit whose VFAN the curve follows.
inline constexpr int kFanFamily = 9;

// VFAN of the fan-control circuit at one temperature, with RT the
// thermistor's resistance there. maximum and minimum are the true extremes
// over the resistor tolerances and the thermistor's R25 and B tolerances.
struct FanCurvePoint {
    double celsius = 0;
    double resistance = 0;
    FpFault fault = FpFault::None;
    double nominal = 0;
    double maximum = 0;
    double minimum = 0;
};

// steps + 1 evenly spaced temperatures from fromCelsius to toCelsius.
std::vector<FanCurvePoint> FanCurve(const DesignInputs& inputs, const ToleranceSettings& settings, double fromCelsius,
                                    double toCelsius, int steps);

}  // namespace zerandi::analysis
