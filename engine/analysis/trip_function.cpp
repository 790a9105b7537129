#include "trip_function.h"

#include <algorithm>

namespace zerandi::analysis {

namespace {

// Over-voltage detectors (input and PFC) shut down above the point where
// they recover; under-voltage detectors shut down below it, and the
// over-temperature circuit shuts down at a lower thermistor resistance than
// it recovers at.
constexpr int kShutdownAboveRecovery[] = {4, 6};
constexpr int kShutdownBelowRecovery[] = {5, 7, 8};

}  // namespace

double HysteresisSign(int family, double nominalRecovery, double nominalShutdown) {
    if (std::ranges::find(kShutdownAboveRecovery, family) != std::end(kShutdownAboveRecovery)) return -1;
    if (std::ranges::find(kShutdownBelowRecovery, family) != std::end(kShutdownBelowRecovery)) return 1;
    return nominalRecovery < nominalShutdown ? -1 : 1;
}

std::vector<TripFunction> TripFunction::All(const ToleranceModel& model) {
    std::vector<TripFunction> all;
    for (std::size_t i = 0; i < model.points.size(); ++i) {
        TripFunction f;
        f.name_ = PointName(model.points[i].kind);
        f.point_ = static_cast<int>(i);
        f.terms_ = {{&model.points[i].program, 1}};
        f.quantities_ = model.QuantitiesOf(model.points[i].program);
        all.push_back(std::move(f));
    }
    if (model.points.size() == 2) {
        const double* nominal = model.nominalSlots.data();
        const Evaluation recovery = model.points[0].program.Evaluate(nominal);
        const Evaluation shutdown = model.points[1].program.Evaluate(nominal);
        const double sign =
            HysteresisSign(model.family, recovery.ok() ? recovery.value : 0, shutdown.ok() ? shutdown.value : 0);
        TripFunction h;
        h.name_ = kHysteresisName;
        h.terms_ = {{&model.points[0].program, sign}, {&model.points[1].program, -sign}};
        h.quantities_ = all[0].quantities_;
        for (int q : all[1].quantities_)
            if (std::find(h.quantities_.begin(), h.quantities_.end(), q) == h.quantities_.end())
                h.quantities_.push_back(q);
        std::sort(h.quantities_.begin(), h.quantities_.end());
        all.push_back(std::move(h));
    }
    return all;
}

Evaluation TripFunction::Evaluate(const double* slots) const {
    double sum = 0;
    for (const Term& t : terms_) {
        const Evaluation e = t.program->Evaluate(slots);
        if (!e.ok()) return e;
        sum += t.weight * e.value;
    }
    return {sum, FpFault::None};
}

Derivative TripFunction::Differentiate(const double* slots, int slot) const {
    Derivative sum;
    for (const Term& t : terms_) {
        const Derivative d = t.program->Differentiate(slots, slot);
        if (!d.ok()) return d;
        sum.value += t.weight * d.value;
        sum.slope += t.weight * d.slope;
    }
    return sum;
}

}  // namespace zerandi::analysis
