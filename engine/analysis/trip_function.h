#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/variants/variant_record.h"
#include "tolerance_model.h"

namespace zerandi::analysis {

inline constexpr std::string_view kHysteresisName = "hysteresis";

// What one analysis looks at: a trip point, or the hysteresis of a
// two-point variant. The hysteresis is the distance from the shutdown point
// back to the recovery point, signed so that it is positive when the circuit
// has hysteresis (HysteresisSign); zero or less means the two points meet or
// have changed places. Where the variant's hysteresis runs through a diode,
// the point set through it is read as the formula table limits it (one
// threshold while the diode is off), so the hysteresis is then zero.
class TripFunction {
public:
    struct Term {
        const ModelProgram* program;
        double weight;  // +1, −1, or 0 for a point read only through the diode limit
    };
    // The point set through the diode, limited against the other point; for
    // the hysteresis its distance from the other point (zero while the diode
    // is off), so that an off diode gives exactly zero.
    struct DiodeTerm {
        DiodeLimit limit;
        std::size_t through;  // indexes into Terms()
        std::size_t other;
        double weight;
        bool gap;  // weight × (limited − other) rather than weight × limited
    };

    // One function per point, named "" for a single point, "recovery" and
    // "shutdown"; then "hysteresis" when the variant has two points.
    static std::vector<TripFunction> All(const ToleranceModel& model);

    // The hysteresis as one formula in which the parts both points share
    // cancel (HysteresisForm), for variants that have one: the same
    // function as All's, whose range a search pins down far sooner.
    static std::optional<TripFunction> ReducedHysteresis(const ToleranceModel& model);

    const std::string& Name() const { return name_; }
    bool IsHysteresis() const { return point_ < 0; }
    int Point() const { return point_; }  // index of the point; −1 for the hysteresis
    const std::vector<Term>& Terms() const { return terms_; }
    const std::optional<DiodeTerm>& Diode() const { return diode_; }
    // The function from its terms' values (one per term, in order).
    double Combine(const double* termValues) const;
    // Indexes into the model's quantities that the function reads.
    const std::vector<int>& Quantities() const { return quantities_; }

    Evaluation Evaluate(const double* slots) const;
    Derivative Differentiate(const double* slots, int slot) const;

private:
    std::string name_;
    int point_ = -1;
    std::vector<Term> terms_;
    std::optional<DiodeTerm> diode_;
    std::vector<int> quantities_;
    std::shared_ptr<const ModelProgram> own_;  // the program of a reduced form
};

// Which difference of the two points is the hysteresis, by the family's kind
// of detector (see the family records).
using variants::HysteresisOrder;

// The order of a family's kind of detector; none for a family without one.
std::optional<HysteresisOrder> HysteresisOrderOf(int family);

// The diode term's value from the two points' values.
double DiodeTermValue(const TripFunction::DiodeTerm& d, double through, double other);

// The hysteresis of a two-point variant written out, signed as
// HysteresisSign signs it, where the shared parts cancel; nullptr otherwise.
// Where the hysteresis runs through a diode, this is its value while the
// diode conducts: the hysteresis is never below zero, the form may be.
const char* HysteresisForm(int family, int variant);

// +1 when the hysteresis is recovery − shutdown, −1 when it is shutdown −
// recovery: by the family's kind of detector, or else by the nominal points.
double HysteresisSign(int family, double nominalRecovery, double nominalShutdown);

}  // namespace zerandi::analysis
