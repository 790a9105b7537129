/*
 * Builds the solve plans once, from the variant records that carry a recipe, and keeps them in a
 * function-local static. Lookups scan them linearly by family and variant.
 */
#include "solve_plan.h"

#include <algorithm>

namespace zerandi::design {

namespace {

std::vector<SolvePlan> BuildPlans() {
    std::vector<SolvePlan> plans;
    for (const variants::PlacedVariant& v : variants::AllVariants())
        if (v.record->solve) plans.push_back({*v.record->solve, v.family, v.variant});
    return plans;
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
    // A variant with no plan gives false.
    return plan && plan->input == DividerInput::Rises;
}

std::vector<int> SolvedResistors(const SolvePlan& plan) {
    std::vector<int> r;
    for (const SolveStep& s : plan.steps) r.push_back(s.resistor);
    // Sorted ascending, whatever the order of the plan's steps.
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace zerandi::design
