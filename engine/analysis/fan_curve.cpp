#include "fan_curve.h"

#include <algorithm>

#include "corner_search.h"
#include "thermistor.h"

namespace zerandi::analysis {

namespace {

constexpr int kFanVariant = 1;

}  // namespace

std::vector<FanCurvePoint> FanCurve(const DesignInputs& inputs, const ToleranceSettings& settings, double fromCelsius,
                                    double toCelsius, int steps) {
    steps = std::max(steps, 1);
    ToleranceModel model = BuildToleranceModel(kFanFamily, kFanVariant, inputs, settings);
    std::erase_if(model.quantities, [](const Quantity& q) { return q.name == "RT"; });
    const int slot = static_cast<int>(Symbol::RT);
    const ThermistorParameters& t = settings.thermistor;

    std::vector<FanCurvePoint> curve;
    for (int i = 0; i <= steps; ++i) {
        FanCurvePoint p;
        p.celsius = fromCelsius + (toCelsius - fromCelsius) * i / steps;
        p.resistance = ThermistorResistance(p.celsius, t.r25, t.beta);

        ToleranceModel atTemperature = model;
        atTemperature.nominalSlots[static_cast<std::size_t>(slot)] = p.resistance;
        double low = p.resistance, high = p.resistance;
        for (const ThermistorCorner& c : ThermistorCorners(t)) {
            const double r = ThermistorResistance(p.celsius, c.r25, c.beta);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        if (high > low) atTemperature.quantities.push_back(RangeQuantity("RT", slot, p.resistance, low, high));

        const TripFunction function = TripFunction::All(atTemperature).front();
        const Evaluation nominal = function.Evaluate(atTemperature.nominalSlots.data());
        const CornerSearch corners = SearchCorners(atTemperature, function);
        p.fault = nominal.ok() && corners.faults == 0 ? FpFault::None : (nominal.ok() ? corners.firstFault : nominal.fault);
        p.nominal = nominal.value;
        p.maximum = corners.maximum;
        p.minimum = corners.minimum;
        curve.push_back(p);
    }
    return curve;
}

}  // namespace zerandi::analysis
