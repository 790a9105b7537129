/*
 * Builds the functions whose spread is analysed: one per model point, plus a hysteresis that is
 * the signed difference of two points. When a diode limits one point, that point's limited value
 * takes the place of its formula. Evaluate and Differentiate run every term program on the same
 * slots, and Combine forms the weighted sum plus any diode term. Terms point into the model's
 * programs, so the model must outlive these functions and its points must stay in place.
 * ReducedHysteresis instead uses a single formula that belongs to the variant record.
 */
#include "trip_function.h"

#include <algorithm>

namespace zerandi::analysis {

std::optional<HysteresisOrder> HysteresisOrderOf(int family) {
    const variants::FamilyRecord* f = variants::FindFamilyRecord(family);
    return f ? f->hysteresisOrder : std::nullopt;
}

double HysteresisSign(int family, double nominalRecovery, double nominalShutdown) {
    // Without a family rule, the sign makes the hysteresis positive at nominal. For example,
    // recovery 10 and shutdown 12 give −1, and −(10 − 12) = 2.
    if (const auto order = HysteresisOrderOf(family)) return *order == HysteresisOrder::RecoveryMinusShutdown ? 1 : -1;
    return nominalRecovery < nominalShutdown ? -1 : 1;
}

namespace {

// The quantities that either of two functions reads, each once, in order.
std::vector<int> Union(std::vector<int> a, const std::vector<int>& b) {
    for (int q : b)
        if (std::find(a.begin(), a.end(), q) == a.end()) a.push_back(q);
    // The sort leaves the indexes ascending, whatever order a and b had.
    std::sort(a.begin(), a.end());
    return a;
}

// A function reads at most both points.
constexpr std::size_t kMostTerms = 2;

}  // namespace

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
    // Diode and hysteresis handling both need exactly two points.
    if (model.points.size() != 2) return all;

    // The point set through the diode reads the other point too.
    std::optional<std::size_t> through;
    if (model.diode)
        for (std::size_t i = 0; i < 2; ++i)
            if (model.points[i].kind == model.diode->through) through = i;
    if (through) {
        const std::size_t other = 1 - *through;
        TripFunction& f = all[*through];
        // Zero weights remove the plain formulas, so the point's value comes only from the diode
        // term, with weight 1 and no gap.
        f.terms_ = {{&model.points[*through].program, 0}, {&model.points[other].program, 0}};
        f.diode_ = DiodeTerm{*model.diode, 0, 1, 1, false};
        f.quantities_ = Union(f.quantities_, all[other].quantities_);
    }

    const double* nominal = model.nominalSlots.data();
    const Evaluation recovery = model.points[0].program.Evaluate(nominal);
    const Evaluation shutdown = model.points[1].program.Evaluate(nominal);
    // A failed nominal evaluation counts as 0 when choosing the sign.
    const double sign =
        HysteresisSign(model.family, recovery.ok() ? recovery.value : 0, shutdown.ok() ? shutdown.value : 0);
    TripFunction h;
    h.name_ = kHysteresisName;
    h.terms_ = {{&model.points[0].program, sign}, {&model.points[1].program, -sign}};
    if (through) {
        // sign × (recovery − shutdown) with the limited point in place of its formula.
        h.terms_[0].weight = h.terms_[1].weight = 0;
        // With gap set, the term is limited − other. When the limited point is 0, weight sign
        // gives sign × (limited − shutdown). When it is 1, −sign gives sign × (recovery −
        // limited).
        h.diode_ = DiodeTerm{*model.diode, *through, 1 - *through, *through == 0 ? sign : -sign, true};
    }
    h.quantities_ = Union(all[0].quantities_, all[1].quantities_);
    all.push_back(std::move(h));
    return all;
}

const char* HysteresisForm(int family, int variant) {
    const variants::PlacedVariant* v = variants::FindVariant(family, variant);
    return v ? v->record->hysteresisForm : nullptr;
}

std::optional<TripFunction> TripFunction::ReducedHysteresis(const ToleranceModel& model) {
    const char* form = HysteresisForm(model.family, model.variant);
    if (!form || model.points.size() != 2) return std::nullopt;
    TripFunction h;
    h.name_ = kHysteresisName;
    // own_ keeps the program alive while terms_ holds a raw pointer into it, and copies share it.
    h.own_ = std::make_shared<const ModelProgram>(Expression(form), std::vector<LiteralBinding>{});
    h.terms_ = {{h.own_.get(), 1}};
    h.quantities_ = model.QuantitiesOf(*h.own_);
    return h;
}

double DiodeTermValue(const TripFunction::DiodeTerm& d, double through, double other) {
    const double limited = LimitThroughDiode(d.limit, through, other);
    return d.gap ? limited - other : limited;
}

double TripFunction::Combine(const double* termValues) const {
    double sum = 0;
    for (std::size_t i = 0; i < terms_.size(); ++i) sum += terms_[i].weight * termValues[i];
    if (diode_) sum += diode_->weight * DiodeTermValue(*diode_, termValues[diode_->through], termValues[diode_->other]);
    return sum;
}

Evaluation TripFunction::Evaluate(const double* slots) const {
    // As built here, terms_ never holds more than kMostTerms entries, which is what these fixed
    // arrays need.
    double values[kMostTerms];
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        const Evaluation e = terms_[i].program->Evaluate(slots);
        // The first failing term's result is returned with its fault.
        if (!e.ok()) return e;
        values[i] = e.value;
    }
    return {Combine(values), FpFault::None};
}

Derivative TripFunction::Differentiate(const double* slots, int slot) const {
    double values[kMostTerms], slopes[kMostTerms];
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        const Derivative d = terms_[i].program->Differentiate(slots, slot);
        if (!d.ok()) return d;
        values[i] = d.value;
        slopes[i] = d.slope;
    }
    Derivative sum;
    sum.value = Combine(values);
    for (std::size_t i = 0; i < terms_.size(); ++i) sum.slope += terms_[i].weight * slopes[i];
    if (diode_) {
        // The diode term's slope follows the branch in force at these values: the other point's
        // slope when the diode is off, otherwise the limited point's slope.
        const bool off = DiodeOff(diode_->limit, values[diode_->through], values[diode_->other]);
        const double limited = slopes[off ? diode_->other : diode_->through];
        sum.slope += diode_->weight * (diode_->gap ? limited - slopes[diode_->other] : limited);
    }
    return sum;
}

}  // namespace zerandi::analysis
