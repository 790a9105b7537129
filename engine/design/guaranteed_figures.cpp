/*
 * Measures how far a design's trip points can stray from their targets under tolerances.
 * CornerBound keeps one tolerance model, takes new resistor values through SetResistor, and
 * evaluates functions at corners of the toleranced quantities. AtSlopeCorners chooses those
 * corners from the slopes at the nominal point and stores them, so AtKeptCorners and
 * PointAtKeptCorners depend on it having run first. ComputeGuaranteed instead runs the guaranteed
 * range search on each function.
 */
#include "guaranteed_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/analysis/guaranteed_range.h"
#include "engine/analysis/trip_function.h"
#include "engine/symbols.h"
#include "typed_resistor.h"

namespace zerandi::design {

namespace {

// Every point, and the hysteresis in its reduced form where it has one.
std::vector<analysis::TripFunction> Functions(const analysis::ToleranceModel& model) {
    std::vector<analysis::TripFunction> all = analysis::TripFunction::All(model);
    // The reduced form replaces All's hysteresis in place, so the function order and point indexes
    // stay as All gives them.
    if (auto reduced = analysis::TripFunction::ReducedHysteresis(model))
        for (analysis::TripFunction& f : all)
            if (f.IsHysteresis()) f = std::move(*reduced);
    return all;
}

}  // namespace

// Returns the worst relative distance of either bound from its target, over the points that both
// vectors cover; the first unbounded point makes the result infinite. Example: target 10 with
// bounds 10.3 and 9.8 gives max(0.03, 0.02) = 0.03.
double GuaranteedError(const std::vector<GuaranteedBounds>& points, const std::vector<double>& targets) {
    double worst = 0;
    for (std::size_t i = 0; i < points.size() && i < targets.size(); ++i) {
        const GuaranteedBounds& g = points[i];
        if (!g.bounded) return std::numeric_limits<double>::infinity();
        worst = std::max({worst, std::abs(g.maximum / targets[i] - 1), std::abs(g.minimum / targets[i] - 1)});
    }
    return worst;
}

CornerBound::CornerBound(int family, int variant, const DesignInputs& inputs,
                         const analysis::ToleranceSettings& tolerances, std::vector<double> targets)
    : tolerances_(tolerances),
      targets_(std::move(targets)),
      model_(std::make_unique<analysis::ToleranceModel>(
          analysis::BuildToleranceModel(family, variant, inputs, tolerances))),
      functions_(Functions(*model_)) {
    // NaN compares equal to nothing, so the first SetResistor for each n always reaches the model.
    set_.fill(NAN);
}

void CornerBound::SetResistor(int n, double ohms) {
    double& set = set_[static_cast<std::size_t>(n)];
    if (set == ohms) return;
    set = ohms;
    // typed_ caches, for each requested ohms value, the value DesignInputs stores for it, so each
    // distinct value goes through design::SetResistor only once.
    auto typed = typed_.find(ohms);
    if (typed == typed_.end()) {
        DesignInputs row;
        design::SetResistor(row, n, ohms);
        typed = typed_.emplace(ohms, row.ResistorOhms(n)).first;
    }
    analysis::SetModelResistor(*model_, tolerances_, n, typed->second);
}

double CornerBound::At(const analysis::TripFunction& f, const std::vector<bool>& up, bool& ok) {
    // Each call starts again from the nominal slots, so no earlier corner carries over. up[i]
    // picks high or low for the i-th of f's quantities.
    slots_ = model_->nominalSlots;
    const std::vector<int>& quantities = f.Quantities();
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        const analysis::Quantity& q = model_->quantities[static_cast<std::size_t>(quantities[i])];
        analysis::ApplyQuantity(q, up[i] ? q.high : q.low, slots_.data());
    }
    const Evaluation e = f.Evaluate(slots_.data());
    ok = e.ok();
    return e.value;
}

// The function at the corner of the tolerances its slopes at the nominal
// point lead to, upwards and downwards: the extreme itself where it moves
// one way with each quantity, and inside the range in any case.
ReachedFigures CornerBound::AtSlopeCorners() {
    const analysis::ToleranceModel& model = *model_;
    std::vector<GuaranteedBounds> reached;
    ReachedFigures figures;
    kept_.assign(functions_.size(), {});
    for (std::size_t k = 0; k < functions_.size(); ++k) {
        const analysis::TripFunction& f = functions_[k];
        const std::vector<int>& quantities = f.Quantities();
        // slopes_ is indexed by slot and cleared for each function. Any slope that fails to
        // compute clears ok for the whole function.
        slopes_.assign(model.nominalSlots.size(), 0);
        bool ok = true;
        for (int q : quantities) {
            const int slot = model.quantities[static_cast<std::size_t>(q)].slot;
            const analysis::Derivative d = f.Differentiate(model.nominalSlots.data(), slot);
            ok = ok && d.ok();
            slopes_[static_cast<std::size_t>(slot)] = d.slope;
        }
        Corners& corners = kept_[k];
        for (int q : quantities) {
            const double slope = slopes_[static_cast<std::size_t>(model.quantities[static_cast<std::size_t>(q)].slot)];
            // A zero slope goes up for both the maximum and the minimum corner.
            corners.upForMaximum.push_back(slope >= 0);
            corners.upForMinimum.push_back(-slope >= 0);
        }
        bool highOk = false, lowOk = false;
        const double high = ok ? At(f, corners.upForMaximum, highOk) : 0;
        const double low = ok ? At(f, corners.upForMinimum, lowOk) : 0;
        // For the hysteresis, only whether its low corner reaches zero or below is recorded; it
        // never enters the error.
        if (f.IsHysteresis()) {
            figures.hysteresisGone = ok && lowOk && low <= 0;  // a diode that stops conducting leaves zero
        } else if (!ok || !highOk || !lowOk) {
            figures.error = std::numeric_limits<double>::infinity();
            return figures;
        } else {
            reached.push_back({high, low, true});
        }
    }
    figures.error = GuaranteedError(reached, targets_);
    return figures;
}

double CornerBound::AtKeptCorners() {
    double worst = 0;
    for (std::size_t p = 0; p < targets_.size(); ++p) worst = std::max(worst, PointAtKeptCorners(static_cast<int>(p)));
    return worst;
}

double CornerBound::PointAtKeptCorners(int point) {
    double worst = 0;
    for (std::size_t k = 0; k < kept_.size(); ++k) {
        const analysis::TripFunction& f = functions_[k];
        // Skips the hysteresis, the other points, and any point past the targets. A corner whose
        // evaluation fails adds nothing to the worst value.
        if (f.IsHysteresis() || f.Point() != point || static_cast<std::size_t>(point) >= targets_.size()) continue;
        for (const std::vector<bool>* up : {&kept_[k].upForMaximum, &kept_[k].upForMinimum}) {
            bool ok = false;
            const double value = At(f, *up, ok);
            if (ok) worst = std::max(worst, std::abs(value / targets_[static_cast<std::size_t>(point)] - 1));
        }
    }
    return worst;
}

// Slot numbers are compared as Symbol values with the symbols SymbolsOfResistor lists for resistor
// n.
bool CornerBound::Reads(int point, int n) const {
    const std::vector<Symbol>& reading = SymbolsOfResistor(n);
    for (const analysis::TripFunction& f : functions_) {
        if (f.IsHysteresis() || f.Point() != point) continue;
        for (const analysis::TripFunction::Term& t : f.Terms())
            for (int slot : t.program->Slots())
                if (std::find(reading.begin(), reading.end(), static_cast<Symbol>(slot)) != reading.end()) return true;
    }
    return false;
}

ReachedFigures Reached(int family, int variant, const DesignInputs& inputs,
                       const analysis::ToleranceSettings& tolerances, const std::vector<double>& targets) {
    return CornerBound(family, variant, inputs, tolerances, targets).AtSlopeCorners();
}

GuaranteedFigures ComputeGuaranteed(int family, int variant, const DesignInputs& inputs,
                                    const analysis::ToleranceSettings& tolerances, std::size_t boxBudget,
                                    bool withHysteresis) {
    const analysis::ToleranceModel model = analysis::BuildToleranceModel(family, variant, inputs, tolerances);
    GuaranteedFigures figures;
    for (const analysis::TripFunction& f : Functions(model)) {
        if (f.IsHysteresis() && !withHysteresis) continue;
        const analysis::GuaranteedRange r =
            analysis::SearchGuaranteed(model, f, f.IsHysteresis() ? analysis::kGuaranteedBoxBudget : boxBudget);
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        // When the range is unbounded, minimumReached and minimumProven are both −∞. Otherwise
        // minimumReached is the attained minimum if the range was evaluated and +∞ if not, and
        // minimumProven is the proven lower bound.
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
