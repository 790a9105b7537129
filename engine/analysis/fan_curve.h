#pragma once

#include <vector>

#include "analysis_settings.h"
#include "engine/design_inputs.h"
#include "engine/expression.h"

namespace zerandi::analysis {

// The amplifier's output stays this far below its supply VDD.
inline constexpr double kDefaultFanHeadroom = 1;  // V
inline constexpr SettingRange kFanHeadroomRange{0, 50};

// Temperatures of the fan-control curve, in ℃, and the headroom of the
// amplifier's output below VDD.
struct FanCurveRange {
    double from = 0;
    double to = 100;
    int steps = 20;
    double headroom = kDefaultFanHeadroom;
};

// VFAN of the fan-control circuit at one temperature, with RT the
// thermistor's resistance there. maximum and minimum are the true extremes
// over the resistor tolerances and the thermistor's R25 and B tolerances.
// The amplifier cannot drive VFAN above VDD less the headroom: a value the
// formula puts above that ceiling is shown at the ceiling and the point is
// marked clipped.
struct FanCurvePoint {
    double celsius = 0;
    double resistance = 0;
    FpFault fault = FpFault::None;
    double nominal = 0;
    double maximum = 0;
    double minimum = 0;
    bool clipped = false;
};

// range.steps + 1 evenly spaced temperatures from range.from to range.to.
std::vector<FanCurvePoint> FanCurve(const DesignInputs& inputs, const ToleranceSettings& settings,
                                    const FanCurveRange& range);

// VDD less the headroom; 0 V (the amplifier's ground) when the headroom
// takes all of VDD.
double FanCeiling(const DesignInputs& inputs, const FanCurveRange& range);

}  // namespace zerandi::analysis
