#pragma once

#include "engine/design_inputs.h"

namespace zerandi::design {

// A resistance as a resistor row holds it: a typed value and the index of its
// unit choice ("R", "K", "M" = 0, 1, 2).
struct TypedResistor {
    double value;
    int unitIndex;
};

// The largest of "M", "K", "R" that shows the resistance as a number of at
// least 1 (4700 → 4.7 "K") and gives back exactly the same ohms when the row
// multiplies it out; otherwise a smaller unit, down to "R" with the ohms as
// typed: a row typed 4.02 "K" holds 4019.9999999999995 ohms, so 4020 ohms
// is written 4020 "R". Meant for resistances a row can hold (0.01 ohm up to 10 megohms).
TypedResistor ToTypedResistor(double ohms);

// Writes resistor Rn (n = 1 … 7) into its row in that form.
void SetResistor(DesignInputs& inputs, int n, double ohms);

}  // namespace zerandi::design
