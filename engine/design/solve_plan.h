#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zerandi::design {

// What a solving step aims at: the centre of the single point, of the
// recovery or of the shutdown point, or the shutdown centre divided by the
// recovery centre (for circuits whose divider scales both points alike).
enum class Goal { Single, Recovery, Shutdown, ShutdownOverRecovery };

// One resistor of the search. Without a goal every series value is tried;
// with one, the ideal value that meets the goal is solved for and only its
// series neighbours are tried. A goal may only depend on resistors of
// earlier steps and on inputs that are not solved for.
struct SolveStep {
    int resistor;  // n of Rn
    std::optional<Goal> goal;
};

// The voltage across the divider pair when the circuit sits at a trip point,
// for the divider-current constraint I = V / (Rtop + Rbottom).
enum class DividerVoltage {
    Target,          // the divider hangs across the watched voltage
    TargetLessVz,    // below a zener from the watched voltage
    TargetLessVref,  // between the watched voltage and VREF
    Vref,            // across the reference
};

// Whether the voltage across the divider pair follows an input that may rise
// above the trip points while the circuit runs: then its resistors have to
// stand the highest operating input, not only the trip points.
enum class DividerInput {
    Rises,  // the watched supply voltage, which runs above or below the trip points
    Held,   // a voltage the circuit holds itself: a regulated output, the fan amplifier's output, VREF
};

struct SolvePlan {
    int family;
    int variant;
    std::vector<SolveStep> steps;  // in search order
    int dividerTop;                // the pair the current constraint applies to
    int dividerBottom;
    DividerVoltage dividerVoltage;
    DividerInput input = DividerInput::Rises;
    // A fixed voltage of the circuit that no input gives (a clamp zener), for
    // the voltage across the resistors outside the divider pair.
    double fixedNodeVolts = 0;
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
