#include "guaranteed_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analysis/guaranteed_range.h"
#include "engine/analysis/trip_function.h"

namespace zerandi::design {

double GuaranteedError(const std::vector<GuaranteedBounds>& points, const std::vector<double>& targets) {
    double worst = 0;
    for (std::size_t i = 0; i < points.size() && i < targets.size(); ++i) {
        const GuaranteedBounds& g = points[i];
        if (!g.bounded) return std::numeric_limits<double>::infinity();
        worst = std::max({worst, std::abs(g.maximum / targets[i] - 1), std::abs(g.minimum / targets[i] - 1)});
    }
    return worst;
}

double ReachedError(int family, int variant, const DesignInputs& inputs, const analysis::ToleranceSettings& tolerances,
                    const std::vector<double>& targets) {
    const analysis::ToleranceModel model = analysis::BuildToleranceModel(family, variant, inputs, tolerances);
    std::vector<GuaranteedBounds> reached;
    for (const analysis::TripFunction& f : analysis::TripFunction::All(model)) {
        if (f.IsHysteresis()) continue;
        const analysis::GuaranteedRange r = analysis::SearchGuaranteed(model, f, 0);
        if (r.unbounded) return std::numeric_limits<double>::infinity();
        reached.push_back({r.maximum.attained, r.minimum.attained, r.evaluated});
    }
    return GuaranteedError(reached, targets);
}

GuaranteedFigures ComputeGuaranteed(int family, int variant, const DesignInputs& inputs,
                                    const analysis::ToleranceSettings& tolerances, std::size_t boxBudget) {
    const analysis::ToleranceModel model = analysis::BuildToleranceModel(family, variant, inputs, tolerances);
    GuaranteedFigures figures;
    for (const analysis::TripFunction& f : analysis::TripFunction::All(model)) {
        const analysis::GuaranteedRange r = analysis::SearchGuaranteed(
            model, f, f.IsHysteresis() ? std::min(boxBudget, kProposalHysteresisBoxBudget) : boxBudget);
        const GuaranteedBounds b{r.maximum.Extreme(), r.minimum.Extreme(), r.Bounded()};
        if (f.IsHysteresis()) figures.hysteresis = b;
        else figures.points.push_back(b);
    }
    return figures;
}

}  // namespace zerandi::design
