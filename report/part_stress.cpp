/*
 * Works out the voltage across and the power in each resistor R1 to R7 of a design, at the
 * farthest trip point its analysis reaches and, for a variant with a highest input, at that input
 * too. It uses the design's solve plan and variant formulas, then flags each load that is above
 * the subject's ratings. OverStressed only reads the flags that PartStressOf leaves.
 */
#include "part_stress.h"

#include <algorithm>
#include <cmath>

#include "engine/design/solve_plan.h"
#include "engine/design/target_solver.h"
#include "engine/analysis/analysis_export.h"
#include "engine/formula_table.h"

namespace zerandi::report {

bool PartStress::OverStressed() const {
    return std::any_of(resistors.begin(), resistors.end(), [](const ResistorStress& r) { return r.overVoltage || r.overPower; });
}

PartStress PartStressOf(const SignoffSubject& subject, const analysis::DesignAnalysis& analysis) {
    PartStress out;
    // The ratings are set first so that they show even when an early return leaves computed false.
    out.ratedVoltage = subject.maxVoltage;
    out.ratedPower = subject.maxPower;
    const design::SolvePlan* plan = design::FindSolvePlan(subject.family, subject.variant);
    const VariantFormulas* formulas = FindFormulas(subject.family, subject.variant);
    if (!plan || !formulas) return out;

    // The farthest the trip points reach: the guaranteed extremes, or the
    // specified ones where a range has no bound.
    double highestPoint = 0;
    bool any = false;
    for (const analysis::FunctionAnalysis& f : analysis.functions) {
        // Hysteresis functions are skipped. Since the point starts at 0, trip points that all lie
        // below zero give a worst case of 0.
        if (f.IsHysteresis()) continue;
        for (double v : {f.guaranteed.minimum.bound, f.guaranteed.maximum.bound})
            if (f.guaranteed.Bounded() && std::isfinite(v)) highestPoint = std::max(highestPoint, v), any = true;
        if (!f.guaranteed.Bounded() && f.specified)
            highestPoint = std::max({highestPoint, f.specified->maximum, f.specified->minimum}), any = true;
    }
    // With no point found, computed stays false and no resistor is listed.
    if (!any) return out;
    out.computed = true;
    out.worstCaseVolts = highestPoint;

    const SymbolValues values = BindSymbols(subject.inputs);
    if (design::HasHighestInput(subject.family, subject.variant)) {
        out.highestInputTyped = subject.maxInput.has_value();
        double larger = 0;
        for (const analysis::FunctionAnalysis& f : analysis.functions)
            if (f.specified) larger = std::max(larger, f.specified->centre);
        // A typed maximum input wins; otherwise it is the default factor times the largest
        // specified centre, so centres 3 and 5 give 5 times the factor.
        out.highestInput = subject.maxInput ? *subject.maxInput : design::kDefaultMaxInputFactor * larger;
    }
    // Resistor number n becomes the symbol n − 1 places after R1, so n = 3 gives R1 + 2.
    const auto ohmsOf = [&values](int n) { return At(values, static_cast<Symbol>(static_cast<int>(Symbol::R1) + n - 1)); };
    const double dividerOhms = ohmsOf(plan->dividerTop) + ohmsOf(plan->dividerBottom);
    const double rail = design::RailVoltage(*formulas, *plan, values);
    const double atWorst = design::DividerVoltage(*plan, values, highestPoint);
    for (const analysis::InputValue& v : analysis::VariantInputs(subject.family, subject.variant, subject.inputs)) {
        // Only inputs named R1 to R7 are treated as resistors; any other name is skipped.
        if (v.name.size() != 2 || v.name[0] != 'R' || v.name[1] < '1' || v.name[1] > '7') continue;
        ResistorStress r;
        r.resistor = v.name[1] - '0';
        r.ohms = ohmsOf(r.resistor);
        r.atWorstCase = design::LoadOf(*plan, r.resistor, r.ohms, 1, dividerOhms, atWorst, rail);
        if (out.highestInput)
            r.atHighestInput = design::LoadOf(*plan, r.resistor, r.ohms, 1, dividerOhms,
                                              design::DividerVoltage(*plan, values, *out.highestInput), rail);
        for (const std::optional<design::ResistorLoad>& load : {std::optional(r.atWorstCase), r.atHighestInput}) {
            if (!load) continue;
            r.overVoltage = r.overVoltage || load->voltage > out.ratedVoltage;
            r.overPower = r.overPower || load->power > out.ratedPower;
        }
        out.resistors.push_back(r);
    }
    return out;
}

}  // namespace zerandi::report
