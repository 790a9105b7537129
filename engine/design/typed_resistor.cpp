#include "typed_resistor.h"

namespace zerandi::design {

TypedResistor ToTypedResistor(double ohms) {
    for (int unit = 2; unit > 0; --unit) {
        const double multiplier = UnitMultiplier(unit);
        const double value = ohms / multiplier;
        // 4700 / 1000 is the double nearest 4.7; check it multiplies back
        // exactly as the row computes ohms.
        if (value >= 1 && value * multiplier == ohms) return {value, unit};
    }
    return {ohms, 0};
}

void SetResistor(DesignInputs& inputs, int n, double ohms) {
    const TypedResistor typed = ToTypedResistor(ohms);
    inputs.Set(static_cast<NumField>(static_cast<int>(NumField::T5) + n - 1), typed.value);
    inputs.SetUnit(static_cast<UnitField>(static_cast<int>(UnitField::U5) + n - 1), typed.unitIndex);
}

}  // namespace zerandi::design
