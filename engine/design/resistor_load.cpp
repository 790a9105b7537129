/*
 * Estimates what each resistor of a proposal has to stand. DividerVoltage picks the voltage across
 * the divider pair by the plan's rule. RailVoltage takes the largest magnitude among the rail
 * symbols the formulas read, never below the plan's fixed node voltage. LoadOf turns these into a
 * voltage and power per part.
 */
#include "resistor_load.h"

#include <algorithm>
#include <cmath>

namespace zerandi::design {

namespace {

constexpr Symbol kRailSymbols[] = {Symbol::VREF,   Symbol::Vzmin, Symbol::Vz,   Symbol::Vzmax, Symbol::VCCmax,
                                   Symbol::VCCmin, Symbol::VOH,   Symbol::VOFF, Symbol::VDD};

}  // namespace

double DividerVoltage(const SolvePlan& plan, const SymbolValues& values, double target) {
    switch (plan.dividerVoltage) {
    case DividerVoltage::Target: return std::abs(target);
    case DividerVoltage::TargetLessVz: return std::abs(target - At(values, Symbol::Vz));
    case DividerVoltage::TargetLessVref: return std::abs(target - At(values, Symbol::VREF));
    case DividerVoltage::Vref: return std::abs(At(values, Symbol::VREF));
    }
    // Reached only for an enum value outside the listed cases.
    return std::abs(target);
}

double RailVoltage(const VariantFormulas& formulas, const SolvePlan& plan, const SymbolValues& values) {
    double rail = plan.fixedNodeVolts;
    for (const PointFormulas& p : formulas.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (Symbol s : e->UsedSymbols())
                if (std::ranges::find(kRailSymbols, s) != std::end(kRailSymbols))
                    rail = std::max(rail, std::abs(At(values, s)));
    return rail;
}

ResistorLoad LoadOf(const SolvePlan& plan, int resistor, double ohms, int parts, double dividerOhms,
                    double dividerVolts, double railVolts) {
    const bool inDivider = resistor == plan.dividerTop || resistor == plan.dividerBottom;
    // Worked example: top 90 kΩ, bottom 10 kΩ, 12 V across the pair. The top then takes 12 × 90 /
    // 100 = 10.8 V; as 3 parts, each takes 3.6 V over 30 kΩ, which is 0.432 mW.
    const double volts = inDivider ? dividerVolts * ohms / dividerOhms : railVolts;
    const double each = volts / parts;
    return {each, each * each / (ohms / parts)};
}

}  // namespace zerandi::design
