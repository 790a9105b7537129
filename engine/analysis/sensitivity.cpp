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
        const Derivative d = function.Differentiate(nominal, q.slot);
        if (!d.ok()) {
            est.fault = d.fault;
            return est;
        }
        const double contribution = d.slope * q.sigma;
        variance += contribution * contribution;
        contributions.push_back(contribution * contribution);
        const double normalised = centre.value == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                    : d.slope * q.nominal / centre.value;
        est.sensitivities.push_back({q.name, d.slope, 0, normalised});
    }
    for (std::size_t i = 0; i < contributions.size(); ++i)
        est.sensitivities[i].share = variance > 0 ? contributions[i] / variance : 0;
    std::stable_sort(est.sensitivities.begin(), est.sensitivities.end(),
                     [](const QuantitySensitivity& a, const QuantitySensitivity& b) { return a.share > b.share; });
    est.sigma = std::sqrt(variance);
    est.sigmaUniform = std::sqrt(3.0) * est.sigma;
    return est;
}

}  // namespace zerandi::analysis
