#pragma once

#include "engine/design_inputs.h"
#include "engine/symbols.h"

namespace zerandi::design {

// A resistance as a resistor row holds it: a typed value and the index of its
// unit choice ("R", "K", "M" = 0, 1, 2).
struct TypedResistor {
    double value;
    int unitIndex;
};

// The largest of "M", "K", "R" that shows the resistance as a number of at
// least 1, typed with the decimal digits of the resistance: 4700 → 4.7 "K",
// 2030 → 2.03 "K", 8.2e6 → 8.2 "M" (the digits are those of the shortest
// decimal that reads back as the ohms). The row multiplies the typed value
// out in double arithmetic, so it may hold a resistance one rounding away
// (2.03 × 1000 is 2029.9999999999998). Meant for resistances a row can hold
// (0.01 ohm up to 10 megohms).
TypedResistor ToTypedResistor(double ohms);

// Writes resistor Rn (n = 1 … 7) into its row in that form.
void SetResistor(DesignInputs& inputs, int n, double ohms);

// Resistor Rn in the symbol values, bound as BindSymbols binds it (the
// thermistor of the fan circuit is typed into the row of R5).
void SetResistorSymbol(SymbolValues& values, int n, double ohms);

}  // namespace zerandi::design
