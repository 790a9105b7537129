/*
 * Computes the fan-control circuit's VFAN over a temperature sweep. At each temperature, the
 * thermistor's resistance replaces RT's nominal, and the spread over the thermistor's R25 and B
 * corners is added as a range quantity. The code then evaluates the nominal value, searches the
 * corners for faults and searches the guaranteed extremes. Values above the amplifier's ceiling
 * are clipped to it.
 */
#include "fan_curve.h"

#include <algorithm>
#include <stdexcept>

#include "corner_search.h"
#include "engine/variants/variant_record.h"
#include "guaranteed_range.h"
#include "thermistor.h"

namespace zerandi::analysis {

namespace {

// The fan-control circuit whose VFAN the curve follows: the variant of the
// family whose thermistor drives a fan.
const variants::PlacedVariant& FanVariant() {
    // Returns the first variant whose family marks its thermistor as the fan-curve role, and
    // throws logic_error when there is none.
    for (const variants::PlacedVariant& v : variants::AllVariants())
        if (v.familyRecord->thermistor == variants::ThermistorRole::FanCurve) return v;
    throw std::logic_error("no fan-control variant");
}

}  // namespace

double FanCeiling(const DesignInputs& inputs, const FanCurveRange& range) {
    // Clamped at 0 so that a headroom larger than VDD cannot give a negative ceiling.
    return std::max(At(BindSymbols(inputs), Symbol::VDD) - range.headroom, 0.0);
}

std::vector<FanCurvePoint> FanCurve(const DesignInputs& inputs, const ToleranceSettings& settings,
                                    const FanCurveRange& range) {
    // At least one step, so the division below is never by zero. For example, from 0 to 100 ℃ in
    // 20 steps gives 21 points 5 ℃ apart.
    const int steps = std::max(range.steps, 1);
    const double ceiling = FanCeiling(inputs, range);
    ToleranceModel model = BuildToleranceModel(FanVariant().family, FanVariant().variant, inputs, settings);
    // RT's own quantity is dropped because each temperature supplies its own RT nominal and range.
    std::erase_if(model.quantities, [](const Quantity& q) { return q.name == "RT"; });
    const int slot = static_cast<int>(Symbol::RT);
    const ThermistorParameters& t = settings.thermistor;

    std::vector<FanCurvePoint> curve;
    for (int i = 0; i <= steps; ++i) {
        FanCurvePoint p;
        p.celsius = range.from + (range.to - range.from) * i / steps;
        p.resistance = ThermistorResistance(p.celsius, t.r25, t.beta);

        ToleranceModel atTemperature = model;
        atTemperature.nominalSlots[static_cast<std::size_t>(slot)] = p.resistance;
        // low and high span the nominal resistance and every corner's. When they coincide, as with
        // zero thermistor tolerances, no RT quantity is added and RT stays fixed.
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
        const GuaranteedRange guaranteed = SearchGuaranteed(atTemperature, function);
        // The nominal evaluation's fault takes precedence; with a good nominal, the corner
        // search's first fault is used. The point counts as clean only when both are free of
        // faults.
        p.fault =
            nominal.ok() && corners.faults == 0 ? FpFault::None : (nominal.ok() ? corners.firstFault : nominal.fault);
        p.nominal = nominal.value;
        p.maximum = guaranteed.maximum.Extreme();
        p.minimum = guaranteed.minimum.Extreme();
        // Each of the three values is clipped separately, and any one above the ceiling marks the
        // point clipped.
        for (double* v : {&p.nominal, &p.maximum, &p.minimum}) {
            if (*v > ceiling) *v = ceiling, p.clipped = true;
        }
        curve.push_back(p);
    }
    return curve;
}

}  // namespace zerandi::analysis
