#include "guaranteed_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/analysis/guaranteed_range.h"
#include "engine/analysis/trip_function.h"

namespace zerandi::design {

namespace {

// Every point, and the hysteresis in its reduced form where it has one.
std::vector<analysis::TripFunction> Functions(const analysis::ToleranceModel& model) {
    std::vector<analysis::TripFunction> all = analysis::TripFunction::All(model);
    if (auto reduced = analysis::TripFunction::ReducedHysteresis(model))
        for (analysis::TripFunction& f : all)
            if (f.IsHysteresis()) f = std::move(*reduced);
    return all;
}

// The function at the corner of the tolerances its slopes at the nominal
// point lead to, upwards (+1) or downwards (−1): the extreme itself where it
// moves one way with each quantity, and inside the range in any case.
// nullopt when the formula faults there or at the nominal point.
std::optional<double> AtSlopeCorner(const analysis::ToleranceModel& model, const analysis::TripFunction& f,
                                    int direction) {
    std::vector<double> slots = model.nominalSlots;
    std::vector<double> slopes(slots.size(), 0);
    for (int q : f.Quantities()) {
        const int slot = model.quantities[static_cast<std::size_t>(q)].slot;
        const analysis::Derivative d = f.Differentiate(model.nominalSlots.data(), slot);
        if (!d.ok()) return std::nullopt;
        slopes[static_cast<std::size_t>(slot)] = d.slope;
    }
    for (int q : f.Quantities()) {
        const analysis::Quantity& quantity = model.quantities[static_cast<std::size_t>(q)];
        const bool up = direction * slopes[static_cast<std::size_t>(quantity.slot)] >= 0;
        analysis::ApplyQuantity(quantity, up ? quantity.high : quantity.low, slots.data());
    }
    const Evaluation e = f.Evaluate(slots.data());
    if (!e.ok()) return std::nullopt;
    return e.value;
}

}  // namespace

double GuaranteedError(const std::vector<GuaranteedBounds>& points, const std::vector<double>& targets) {
    double worst = 0;
    for (std::size_t i = 0; i < points.size() && i < targets.size(); ++i) {
        const GuaranteedBounds& g = points[i];
        if (!g.bounded) return std::numeric_limits<double>::infinity();
        worst = std::max({worst, std::abs(g.maximum / targets[i] - 1), std::abs(g.minimum / targets[i] - 1)});
    }
    return worst;
}

ReachedFigures Reached(int family, int variant, const DesignInputs& inputs,
                       const analysis::ToleranceSettings& tolerances, const std::vector<double>& targets) {
    const analysis::ToleranceModel model = analysis::BuildToleranceModel(family, variant, inputs, tolerances);
    std::vector<GuaranteedBounds> reached;
    ReachedFigures figures;
    for (const analysis::TripFunction& f : Functions(model)) {
        const std::optional<double> high = AtSlopeCorner(model, f, +1), low = AtSlopeCorner(model, f, -1);
        if (f.IsHysteresis()) {
            figures.hysteresisGone = low && *low <= 0;  // a diode that stops conducting leaves zero
        } else if (!high || !low) {
            figures.error = std::numeric_limits<double>::infinity();
            return figures;
        } else {
            reached.push_back({*high, *low, true});
        }
    }
    figures.error = GuaranteedError(reached, targets);
    return figures;
}

GuaranteedFigures ComputeGuaranteed(int family, int variant, const DesignInputs& inputs,
                                    const analysis::ToleranceSettings& tolerances, std::size_t boxBudget) {
    const analysis::ToleranceModel model = analysis::BuildToleranceModel(family, variant, inputs, tolerances);
    GuaranteedFigures figures;
    for (const analysis::TripFunction& f : Functions(model)) {
        const analysis::GuaranteedRange r =
            analysis::SearchGuaranteed(model, f, f.IsHysteresis() ? analysis::kGuaranteedBoxBudget : boxBudget);
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        GuaranteedBounds b{r.maximum.Extreme(),
                           r.minimum.Extreme(),
                           r.Bounded(),
                           r.Rigorous(),
                           r.unbounded ? -kInfinity : r.evaluated ? r.minimum.attained : kInfinity,
                           r.unbounded ? -kInfinity : r.minimum.bound};
        // A reduced form reads the hysteresis of a conducting diode; the
        // circuit's own never falls below zero (one threshold while it is off).
        if (f.IsHysteresis() && model.diode && b.bounded)
            for (double* x : {&b.maximum, &b.minimum, &b.minimumReached, &b.minimumProven}) *x = std::max(0.0, *x);
        if (f.IsHysteresis()) figures.hysteresis = b;
        else figures.points.push_back(b);
    }
    return figures;
}

}  // namespace zerandi::design
