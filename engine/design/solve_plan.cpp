#include "solve_plan.h"

#include <algorithm>

namespace zerandi::design {

namespace {

SolveStep Each(int resistor) { return {resistor, std::nullopt}; }
SolveStep For(int resistor, Goal goal) { return {resistor, goal}; }

constexpr Goal kSingle = Goal::Single;
constexpr Goal kRecovery = Goal::Recovery;
constexpr Goal kShutdown = Goal::Shutdown;

// Which resistors set the trip points, and in which order they are found.
// Resistors not named here keep the values of the inputs.
std::vector<SolvePlan> BuildPlans() {
    using V = DividerVoltage;
    constexpr DividerInput kRises = DividerInput::Rises;
    constexpr DividerInput kHeld = DividerInput::Held;
    return {
        // Output = (R1 / R2 + 1) × VREF: the divider sits across the output
        // the reference holds.
        {1, 2, {Each(2), For(1, kSingle)}, 1, 2, V::Target, kHeld},
        {1, 3, {Each(2), For(1, kSingle)}, 1, 2, V::Target, kHeld},
        {2, 2, {Each(2), For(1, kSingle)}, 1, 2, V::Target},
        // Zener plus (R2 / R3 + 1) × VBE: the base divider sets the offset.
        {2, 3, {Each(3), For(2, kSingle)}, 2, 3, V::TargetLessVz},
        {2, 4, {Each(2), For(1, kSingle)}, 1, 2, V::Target},
        {3, 1, {Each(2), For(1, kSingle)}, 1, 2, V::Target},
        // Two dividers: R1/R2 between VREF and the output is solved, the
        // threshold divider R3/R4 on VREF stays as given.
        {3, 2, {Each(1), For(2, kSingle)}, 2, 1, V::TargetLessVref},
        {3, 3, {Each(2), For(1, kSingle)}, 1, 2, V::Target},
        // Input divider for the point it sets alone, then the hysteresis resistor.
        {4, 1, {Each(2), For(1, kRecovery), For(3, kShutdown)}, 1, 2, V::Target},
        {4, 2, {Each(2), For(1, kShutdown), For(5, kRecovery)}, 1, 2, V::Target},
        // VI divider R4/R3 and hysteresis R5; the VREF divider R1/R2 stays.
        {4, 3, {Each(3), For(4, kShutdown), For(5, kRecovery)}, 4, 3, V::Target},
        {4, 4, {Each(3), For(4, kRecovery), For(5, kShutdown)}, 4, 3, V::Target},
        // VI divider R5/R4; R3 switched across R4 gives the hysteresis.
        {4, 5, {Each(4), For(5, kRecovery), For(3, kShutdown)}, 5, 4, V::Target},
        // VI divider R3/R2; R1 switched across R2.
        {5, 1, {Each(2), For(3, kShutdown), For(1, kRecovery)}, 3, 2, V::Target},
        // VI divider R2/R3 and hysteresis R4; R1 in series with VREF stays.
        {5, 2, {Each(3), For(2, kRecovery), For(4, kShutdown)}, 2, 3, V::Target},
        // The VI divider R1/R2 scales both points alike, so the hysteresis
        // resistor R5 alone sets their ratio; R3, R4 and R6 stay. R1 then
        // places the recovery point, the upper one, where the zener holds R5.
        {5, 3, {For(5, Goal::ShutdownOverRecovery), Each(2), For(1, kRecovery)}, 1, 2, V::Target, kRises, 6.6},
        // VPFC divider R1/R2 for the point the plain VREF divider sets, then
        // the hysteresis R5 for the point where D1 conducts; R3/R4 stays.
        // Over-voltage shuts down at the plain threshold, under-voltage
        // recovers at it.
        {6, 1, {Each(2), For(1, kShutdown), For(5, kRecovery)}, 1, 2, V::Target},
        {7, 1, {Each(2), For(1, kRecovery), For(5, kShutdown)}, 1, 2, V::Target},
        // Bridge: RT balances R2 × R3 / R1 at shutdown; R4, fed from VOFF
        // while shut down, sets the recovery resistance. R3 stays.
        {8, 1, {Each(1), For(2, kShutdown), For(4, kRecovery)}, 3, 1, V::Vref, kHeld},
        // Fan amplifier gain R4/R3 across the amplifier's own output; the
        // thermistor branch stays.
        {9, 1, {Each(3), For(4, kSingle)}, 4, 3, V::Target, kHeld},
    };
}

}  // namespace

const std::vector<SolvePlan>& SolvePlans() {
    static const std::vector<SolvePlan> plans = BuildPlans();
    return plans;
}

const SolvePlan* FindSolvePlan(int family, int variant) {
    for (const SolvePlan& p : SolvePlans())
        if (p.family == family && p.variant == variant) return &p;
    return nullptr;
}

bool HasHighestInput(int family, int variant) {
    const SolvePlan* plan = FindSolvePlan(family, variant);
    return plan && plan->input == DividerInput::Rises;
}

std::vector<int> SolvedResistors(const SolvePlan& plan) {
    std::vector<int> r;
    for (const SolveStep& s : plan.steps) r.push_back(s.resistor);
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace zerandi::design
