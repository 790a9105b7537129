#include "sensitivity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zerandi::analysis {

std::string SpreadEstimate::Dominant() const {
    if (sensitivities.empty() || !(sensitivities.front().share > 0)) return {};
    return sensitivities.front().quantity;
}

SpreadEstimate EstimateSpread(const ToleranceModel& model, const TripFunction& function) {
    SpreadEstimate est;
    const double* nominal = model.nominalSlots.data();
    const Evaluation centre = function.Evaluate(nominal);
    if (!centre.ok()) {
        est.fault = centre.fault;
        return est;
    }
    est.nominal = centre.value;

    double variance = 0;
    std::vector<double> contributions;
    for (int index : function.Quantities()) {
        const Quantity& q = model.quantities[static_cast<std::size_t>(index)];
        Derivative d = function.Differentiate(nominal, q.slot);
        if (!d.ok()) {
            est.fault = d.fault;
            return est;
        }
        // A factor on the slot moves it by the slot's own value per unit.
        if (q.apply == Apply::Scale) d.slope *= nominal[q.slot];
        const double contribution = d.slope * q.sigma;
        variance += contribution * contribution;
        contributions.push_back(contribution * contribution);
        const double normalised =
            centre.value == 0 ? std::numeric_limits<double>::quiet_NaN() : d.slope * q.nominal / centre.value;
        est.sensitivities.push_back({q.name, PartOf(q.name), IsDrift(q.name), d.slope, 0, normalised});
    }
    for (std::size_t i = 0; i < contributions.size(); ++i)
        est.sensitivities[i].share = variance > 0 ? contributions[i] / variance : 0;
    std::stable_sort(est.sensitivities.begin(), est.sensitivities.end(),
                     [](const QuantitySensitivity& a, const QuantitySensitivity& b) { return a.share > b.share; });
    est.sigma = std::sqrt(variance);
    est.sigmaUniform = std::sqrt(3.0) * est.sigma;
    for (const QuantitySensitivity& q : est.sensitivities) {
        auto part =
            std::find_if(est.parts.begin(), est.parts.end(), [&](const PartShare& p) { return p.part == q.part; });
        if (part == est.parts.end()) part = est.parts.insert(est.parts.end(), PartShare{q.part});
        part->share += q.share;
        (q.drift ? part->driftShare : part->toleranceShare) += q.share;
    }
    std::stable_sort(est.parts.begin(), est.parts.end(),
                     [](const PartShare& a, const PartShare& b) { return a.share > b.share; });
    // Halving a contributor's sigma takes three quarters of its variance away.
    if (!est.sensitivities.empty() && est.sensitivities.front().share > 0) {
        const QuantitySensitivity& top = est.sensitivities.front();
        est.tighten = Tightening{top.quantity, top.part, top.drift, est.sigma * std::sqrt(1 - 0.75 * top.share)};
    }
    return est;
}

}  // namespace zerandi::analysis
