#include "variant_capabilities.h"

#include <algorithm>

#include "analysis_export.h"
#include "fan_curve.h"

namespace zerandi::analysis {

namespace {

struct FamilyCapabilities {
    int family;
    bool tripTemperatures;
    bool fanCurve;
};

// The families with a thermistor: over-temperature protection trips at
// resistances of it (its points are its resistance); fan control drives VFAN
// from it (RT, in R5's place).
constexpr FamilyCapabilities kThermistorFamilies[] = {
    {kOverTemperatureFamily, true, false},
    {kFanFamily, false, true},
};

}  // namespace

VariantCapabilities CapabilitiesOf(int family, int variant) {
    VariantCapabilities c;
    const std::vector<Symbol> read = VariantSymbols(family, variant);
    const auto reads = [&](Symbol s) { return std::find(read.begin(), read.end(), s) != read.end(); };
    c.reference = reads(Symbol::VREF);
    c.transistor = reads(Symbol::VBE) || reads(Symbol::VQBE);
    c.diode = reads(Symbol::VD1);
    for (int n = 1; n <= kToleratedResistors; ++n)
        c.resistors[static_cast<std::size_t>(n - 1)] = reads(static_cast<Symbol>(static_cast<int>(Symbol::R1) + n - 1));
    if (reads(Symbol::RT)) c.thermistorInPlaceOf = InfoOf(Symbol::RT).source.resistor;
    if (read.empty()) return c;
    for (const FamilyCapabilities& f : kThermistorFamilies) {
        if (f.family != family) continue;
        c.thermistor = true;
        c.tripTemperatures = f.tripTemperatures;
        c.fanCurve = f.fanCurve;
    }
    return c;
}

}  // namespace zerandi::analysis
