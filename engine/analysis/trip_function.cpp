#include "trip_function.h"

#include <algorithm>

namespace zerandi::analysis {

namespace {

struct FamilyOrder {
    int family;
    HysteresisOrder order;
};
// Input and PFC over-voltage; input and PFC under-voltage; over-temperature.
constexpr FamilyOrder kFamilyOrders[] = {
    {4, HysteresisOrder::ShutdownMinusRecovery}, {6, HysteresisOrder::ShutdownMinusRecovery},
    {5, HysteresisOrder::RecoveryMinusShutdown}, {7, HysteresisOrder::RecoveryMinusShutdown},
    {8, HysteresisOrder::RecoveryMinusShutdown},
};

}  // namespace

std::optional<HysteresisOrder> HysteresisOrderOf(int family) {
    for (const FamilyOrder& f : kFamilyOrders)
        if (f.family == family) return f.order;
    return std::nullopt;
}

double HysteresisSign(int family, double nominalRecovery, double nominalShutdown) {
    if (const auto order = HysteresisOrderOf(family)) return *order == HysteresisOrder::RecoveryMinusShutdown ? 1 : -1;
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
