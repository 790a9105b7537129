/*
 * Decides which settings an analysis of a variant can use by checking which symbols the variant's
 * formulas read. The thermistor flags come from the family record instead.
 */
#include "variant_capabilities.h"

#include <algorithm>

#include "analysis_export.h"
#include "engine/variants/variant_record.h"

namespace zerandi::analysis {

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
    // An empty symbol list returns the all-false capabilities before the family record is looked
    // up. By then every flag derived from the symbols is already false.
    if (read.empty()) return c;
    // Over-temperature protection trips at resistances of its thermistor;
    // fan control drives VFAN from it (RT, in R5's place).
    const variants::ThermistorRole role = variants::FindFamilyRecord(family)->thermistor;
    // A family whose thermistor role is None leaves all three thermistor flags false, even when
    // the variant reads RT.
    c.thermistor = role != variants::ThermistorRole::None;
    c.tripTemperatures = role == variants::ThermistorRole::TripTemperatures;
    c.fanCurve = role == variants::ThermistorRole::FanCurve;
    return c;
}

}  // namespace zerandi::analysis
