/*
 * Estimates a trip function's root-sum-square spread. It evaluates the function at the nominal
 * slots and at the slots with every quantity at its mean, then differentiates at the mean point
 * once for each quantity the function uses, adding the square of slope × sigma to the variance.
 * From those contributions it derives each quantity's share, the shares per part and the quantity
 * best to tighten. A fault in any evaluation or derivative ends the estimate early with that fault
 * recorded.
 */
#include "sensitivity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zerandi::analysis {

std::string SpreadEstimate::Dominant() const {
    // The test `!(share > 0)` also treats a NaN share as nothing varying.
    if (sensitivities.empty() || !(sensitivities.front().share > 0)) return {};
    return sensitivities.front().quantity;
}

namespace {

// The slots with every quantity at the mean of its distribution, applied in
// model order as a sample's draws are.
std::vector<double> MeanSlots(const ToleranceModel& model) {
    // The nominal slots are copied first, then each quantity's mean is applied in model order.
    std::vector<double> slots = model.nominalSlots;
    for (const Quantity& q : model.quantities) ApplyQuantity(q, q.mean, slots.data());
    return slots;
}

}  // namespace

SpreadEstimate EstimateSpread(const ToleranceModel& model, const TripFunction& function) {
    SpreadEstimate est;
    const Evaluation nominal = function.Evaluate(model.nominalSlots.data());
    const std::vector<double> meanSlots = MeanSlots(model);
    const double* at = meanSlots.data();
    const Evaluation centre = function.Evaluate(at);
    if (!nominal.ok() || !centre.ok()) {
        // When both points fault, the nominal point's fault is the one reported.
        est.fault = nominal.ok() ? centre.fault : nominal.fault;
        return est;
    }
    est.nominal = nominal.value;
    est.mean = centre.value;

    double variance = 0;
    std::vector<double> contributions;
    // Only the quantities the function reads are differentiated.
    for (int index : function.Quantities()) {
        const Quantity& q = model.quantities[static_cast<std::size_t>(index)];
        Derivative d = function.Differentiate(at, q.slot);
        if (!d.ok()) {
            est.fault = d.fault;
            return est;
        }
        // A factor on the slot moves it by the slot's own value per unit
        // (the factor's mean is 1).
        if (q.apply == Apply::Scale) d.slope *= at[q.slot] / q.mean;
        const double contribution = d.slope * q.sigma;
        variance += contribution * contribution;
        // Contributions are pushed in the same order as sensitivities, so index i pairs them
        // before the sort; with zero variance every share is 0.
        contributions.push_back(contribution * contribution);
        const double normalised =
            centre.value == 0 ? std::numeric_limits<double>::quiet_NaN() : d.slope * q.mean / centre.value;
        est.sensitivities.push_back({q.name, PartOf(q.name), IsDrift(q.name), d.slope, 0, normalised});
    }
    for (std::size_t i = 0; i < contributions.size(); ++i)
        est.sensitivities[i].share = variance > 0 ? contributions[i] / variance : 0;
    // A stable sort keeps quantities of equal share in model order.
    std::stable_sort(est.sensitivities.begin(), est.sensitivities.end(),
                     [](const QuantitySensitivity& a, const QuantitySensitivity& b) { return a.share > b.share; });
    est.sigma = std::sqrt(variance);
    est.sigmaUniform = std::sqrt(3.0) * est.sigma;
    // A part's shares add up: R1 at 0.3 and TC(R1) at 0.1 give R1 a share of 0.4, with 0.3 from
    // tolerance and 0.1 from drift.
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
        // With sigma 2 and a top share of 0.6 the variance left is 4 × (1 − 0.45) = 2.2, so
        // sigmaAfter ≈ 1.48.
        est.tighten = Tightening{top.quantity, top.part, top.drift, est.sigma * std::sqrt(1 - 0.75 * top.share)};
    }
    return est;
}

}  // namespace zerandi::analysis
