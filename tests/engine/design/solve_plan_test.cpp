/*
 * Checks the solve plans against the formula table: which variants have a plan, and that each plan
 * solves one more distinct resistor than there are points. It also checks that the formulas read
 * those resistors, and that each step's goal moves with its own resistor and not with later ones.
 * The helpers evaluate centre formulas on symbol values bound from fixed sample inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/design/solve_plan.h"
#include "engine/formula_table.h"
#include "engine/symbols.h"

namespace zerandi::design {
namespace {

// R1, R2 and so on are consecutive symbols, so Rn sits n − 1 places after R1. A reference is
// returned so callers can scale the value in place.
double& Resistor(SymbolValues& v, int n) {
    return v[static_cast<std::size_t>(Symbol::R1) + static_cast<std::size_t>(n - 1)];
}

// A missing point kind records a test failure and returns NaN, which the caller's `isfinite` check
// then rejects.
double Centre(const VariantFormulas& f, PointKind kind, const SymbolValues& v) {
    for (const PointFormulas& p : f.points)
        if (p.kind == kind) return p.centre.Evaluate(v).value;
    ADD_FAILURE() << "no such point";
    return NAN;
}

double GoalValue(const VariantFormulas& f, Goal goal, const SymbolValues& v) {
    switch (goal) {
    case Goal::Single: return Centre(f, PointKind::Single, v);
    case Goal::Recovery: return Centre(f, PointKind::Recovery, v);
    case Goal::Shutdown: return Centre(f, PointKind::Shutdown, v);
    case Goal::ShutdownOverRecovery: return Centre(f, PointKind::Shutdown, v) / Centre(f, PointKind::Recovery, v);
    }
    return NAN;
}

// Unequal resistors and a supply above VREF, so that no formula sits at a
// degenerate point.
SymbolValues Sample() {
    DesignInputs in;
    in.Set(NumField::T1, 2.5);
    in.Set(NumField::T12, 12);
    in.Set(NumField::T13, 11);
    // Resistor n gets 1.3 + 0.7 n, so R1 = 2.0, R2 = 2.7, R3 = 3.4 and so on: all distinct, so no
    // divider ratio is 1.
    for (int n = 1; n <= kResistorCount; ++n) in.Set(ResistorValueField(n), 1.3 + 0.7 * n);
    return BindSymbols(in);
}

TEST(SolvePlan, EveryVariantWithResistorsSettingItsPointsHasAPlan) {
    std::set<std::pair<int, int>> without;
    for (const VariantFormulas& f : FormulaTable())
        if (!FindSolvePlan(f.family, f.variant)) without.insert({f.family, f.variant});
    // Exactly these three variants may lack a plan; (4, 6) is also checked directly to return
    // null.
    EXPECT_EQ(without, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {10, 1}}));
    EXPECT_EQ(FindSolvePlan(4, 6), nullptr);
}

TEST(SolvePlan, SolvesOneResistorMoreThanThereArePointsAndOnlyResistorsTheFormulasRead) {
    for (const SolvePlan& plan : SolvePlans()) {
        SCOPED_TRACE(testing::Message() << plan.family << "-" << plan.variant);
        const VariantFormulas* f = FindFormulas(plan.family, plan.variant);
        ASSERT_NE(f, nullptr);
        const std::vector<int> solved = SolvedResistors(plan);
        // The set built from the solved list has the same size only if no resistor is solved
        // twice.
        EXPECT_EQ(solved.size(), f->points.size() + 1);
        EXPECT_EQ(std::set<int>(solved.begin(), solved.end()).size(), solved.size());
        // The divider ends and the first and last solved resistors must each appear among the
        // symbols some centre formula uses.
        for (int n : {plan.dividerTop, plan.dividerBottom, solved.front(), solved.back()}) {
            bool read = false;
            for (const PointFormulas& p : f->points) {
                const auto& used = p.centre.UsedSymbols();
                read = read || std::find(used.begin(), used.end(),
                                         static_cast<Symbol>(static_cast<int>(Symbol::R1) + n - 1)) != used.end();
            }
            EXPECT_TRUE(read) << "R" << n;
        }
    }
}

// The search fixes the steps in order: a goal must move with its own
// resistor and must not move with the resistors of later steps.
TEST(SolvePlan, EachGoalDependsOnItsResistorAndNotOnLaterOnes) {
    for (const SolvePlan& plan : SolvePlans()) {
        const VariantFormulas* f = FindFormulas(plan.family, plan.variant);
        for (std::size_t i = 0; i < plan.steps.size(); ++i) {
            const SolveStep& step = plan.steps[i];
            if (!step.goal) continue;
            SCOPED_TRACE(testing::Message() << plan.family << "-" << plan.variant << " R" << step.resistor);
            // A fresh sample per step keeps scaling from earlier steps out. Later resistors ×3.7
            // must leave the goal within 1e-12 relative, and then its own resistor ×1.5 must move
            // it by more than 1e-6 relative.
            SymbolValues v = Sample();
            const double base = GoalValue(*f, *step.goal, v);
            ASSERT_TRUE(std::isfinite(base));
            for (std::size_t later = i + 1; later < plan.steps.size(); ++later)
                Resistor(v, plan.steps[later].resistor) *= 3.7;
            EXPECT_NEAR(GoalValue(*f, *step.goal, v), base, 1e-12 * std::abs(base));
            Resistor(v, step.resistor) *= 1.5;
            EXPECT_GT(std::abs(GoalValue(*f, *step.goal, v) - base), 1e-6 * std::abs(base));
        }
    }
}

// The search leaves out a string that breaks a limit as soon as the divider
// top is set, which needs its bottom set already.
TEST(SolvePlan, TheDividerBottomIsSetBeforeItsTop) {
    for (const SolvePlan& plan : SolvePlans()) {
        // Returns the step that solves resistor n. Comparing the iterators compares step
        // positions, and plans missing either divider resistor are skipped.
        const auto at = [&](int n) {
            return std::find_if(plan.steps.begin(), plan.steps.end(), [&](const SolveStep& s) { return s.resistor == n; });
        };
        if (at(plan.dividerTop) == plan.steps.end() || at(plan.dividerBottom) == plan.steps.end()) continue;
        EXPECT_LT(at(plan.dividerBottom), at(plan.dividerTop)) << plan.family << "-" << plan.variant;
    }
}

}  // namespace
}  // namespace zerandi::design
