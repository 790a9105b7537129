#pragma once

#include <array>

#include "analysis_settings.h"

namespace zerandi::analysis {

// What an analysis of a variant reads and gives beyond its formulas, asked
// by the window's options and the command line alike, so that neither offers
// or takes a setting the variant does not use.
struct VariantCapabilities {
    bool thermistor = false;        // RT is an NTC thermistor: R25, B and their tolerances apply
    bool tripTemperatures = false;  // its trip points are thermistor resistances, read as temperatures
    bool fanCurve = false;          // VFAN follows the thermistor over a range of temperatures
    bool reference = false;         // reads VREF, so its drift
    bool transistor = false;        // reads VBE or VQBE, so their spread
    bool diode = false;             // reads the diode drop VD1, so its spread
    // Rn at [n − 1] is a resistor with a tolerance and a temperature
    // coefficient (not R5 read as the thermistor RT).
    std::array<bool, kToleratedResistors> resistors{};
    int thermistorInPlaceOf = 0;  // n of the Rn whose value the thermistor RT takes; 0 when none
};

// None for a pair without formulas.
VariantCapabilities CapabilitiesOf(int family, int variant);

}  // namespace zerandi::analysis
