#include "typed_resistor.h"

#include <charconv>
#include <string>

namespace zerandi::design {

TypedResistor ToTypedResistor(double ohms) {
    // The shortest decimal that reads back as these ohms ("2.03e+03"), its
    // point moved by the unit's three or six places: 2.03 "K" is typed, not
    // 2030 "R" or 2.0299999999999998 "K".
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, ohms, std::chars_format::scientific);
    if (written.ec != std::errc() || !(ohms > 0)) return {ohms, 0};
    const std::string decimal(text, written.ptr);
    const std::size_t e = decimal.find('e');
    const int exponent = std::stoi(decimal.substr(e + 1));
    for (int unit = 2; unit > 0; --unit) {
        if (exponent < 3 * unit) continue;
        const std::string shifted = decimal.substr(0, e) + "e" + std::to_string(exponent - 3 * unit);
        double value = 0;
        std::from_chars(shifted.data(), shifted.data() + shifted.size(), value);
        return {value, unit};
    }
    return {ohms, 0};
}

void SetResistor(DesignInputs& inputs, int n, double ohms) {
    const TypedResistor typed = ToTypedResistor(ohms);
    inputs.Set(ResistorValueField(n), typed.value);
    inputs.SetUnit(ResistorUnitField(n), typed.unitIndex);
}

void SetResistorSymbol(SymbolValues& values, int n, double ohms) {
    for (Symbol s : SymbolsOfResistor(n)) At(values, s) = ohms;
}

}  // namespace zerandi::design
