#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/variants/variant_record.h"

namespace zerandi::design {

// The steps and the divider of a search are written in the variant records.
using variants::DividerInput;
using variants::DividerVoltage;
using variants::Goal;
using variants::SolveStep;

struct SolvePlan : variants::SolveRecipe {
    int family;
    int variant;
};

// Every variant whose trip points are set by resistors, in picture order.
const std::vector<SolvePlan>& SolvePlans();

// nullptr for a variant with nothing to solve (the bare reference, the
// zener-plus-opto detector, the auxiliary supply) or no formulas at all.
const SolvePlan* FindSolvePlan(int family, int variant);

// Whether a search for the variant checks its loads at a highest operating
// input: its divider follows a rising input (DividerInput::Rises).
bool HasHighestInput(int family, int variant);

// Resistor numbers the plan solves for, ascending.
std::vector<int> SolvedResistors(const SolvePlan& plan);

}  // namespace zerandi::design
