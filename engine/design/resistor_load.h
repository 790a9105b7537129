#pragma once

#include "engine/formula_table.h"
#include "engine/symbols.h"
#include "solve_plan.h"

namespace zerandi::design {

// What one resistor of a proposal has to stand at the trip points, for each
// part when it is a string of equal parts in series.
struct ResistorLoad {
    double voltage = 0;  // V
    double power = 0;    // W
};

// The voltage across the plan's divider pair when the circuit sits at a
// trip point of this target.
double DividerVoltage(const SolvePlan& plan, const SymbolValues& values, double target);

// The highest voltage of the circuit other than the watched one: the
// reference, the zener, the supplies and fixed clamp voltages the formulas
// read. A resistor outside the divider pair sits between nodes that stay
// within it.
double RailVoltage(const VariantFormulas& formulas, const SolvePlan& plan, const SymbolValues& values);

// The divider pair shares dividerVolts (the highest over the targets) by
// their resistances; any other resistor is taken at the rail voltage.
ResistorLoad LoadOf(const SolvePlan& plan, int resistor, double ohms, int parts, double dividerOhms,
                    double dividerVolts, double railVolts);

}  // namespace zerandi::design
