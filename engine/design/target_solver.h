#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis/analysis_settings.h"
#include "engine/design_inputs.h"
#include "engine/formula_table.h"
#include "engine/report.h"
#include "guaranteed_figures.h"
#include "resistor_load.h"
#include "resistor_series.h"
#include "solve_limits.h"

namespace zerandi::design {

// A closed range; either end may be left open.
struct Bounds {
    double low = 0;
    double high = INFINITY;
    bool Contains(double x) const { return x >= low && x <= high; }
    bool operator==(const Bounds&) const = default;
};

struct FixedResistor {
    int resistor;  // n of Rn, one of the resistors the variant solves for
    double ohms;   // used as given, in the series or not; a string of equal parts when the voltage needs it
};

// Limits a proposal must keep to unless the request says otherwise.
inline constexpr Bounds kDefaultDividerCurrent{10e-6, 1e-3};  // A
inline constexpr double kDefaultMaxPower = 0.125;             // W in each resistor
inline constexpr double kDefaultMaxVoltage = 150;             // V across each resistor

// The highest operating input when a request gives none: this times the larger target.
inline constexpr double kDefaultMaxInputFactor = 1.5;

// A resistor that would see more than the voltage limit is a string of equal
// parts in series, of at most this many.
inline constexpr int kMostParts = 10;

// How many proposals a request may ask for: kFewestProposals to kMostProposals.
inline constexpr int kFewestProposals = 1;

// What a fixed resistor may be: what a resistor row can hold, from its
// smallest typed value in ohms to its largest in megohms.
inline constexpr Bounds kFixedResistorOhms{0.01, 1e13};

struct SolveRequest {
    int family = 0;
    int variant = 0;
    // Everything that is not solved for (VREF, tolerance, the other
    // resistors, supply voltages) is read from here.
    DesignInputs inputs;
    // One target per point: the single point, or recovery then shutdown.
    // Volts, or ohms of the thermistor for the over-temperature circuit.
    std::vector<double> targets;
    ESeries series = ESeries::E24;
    std::vector<int> preferredMantissas;  // stock subset, 100 … 999; empty for all
    int top = 10;
    std::vector<FixedResistor> fixed;
    // The highest input the circuit runs at, in volts of the watched input:
    // the divider current and every resistor's power and voltage hold there
    // as well as at the trip points. None for kDefaultMaxInputFactor times
    // the larger target. Only for variants whose divider follows a rising
    // input (HasHighestInput); the others are checked at their trip points.
    std::optional<double> maxInput;
    // Constraints on the divider pair of the variant (SolvePlan): its current
    // V / (Rtop + Rbottom) at every trip point and at the highest input, in
    // amperes, and its total resistance.
    std::optional<Bounds> dividerCurrent = kDefaultDividerCurrent;
    std::optional<Bounds> dividerTotal;
    // Every solved resistor, each part of a string on its own (ResistorLoad).
    // A divider top that would see more than maxVoltage becomes a string of
    // equal parts.
    double maxPower = kDefaultMaxPower;
    double maxVoltage = kDefaultMaxVoltage;
    // Among designs that give the same values (the same ratios at another
    // scale), the one whose solved resistors have a geometric mean nearest
    // this is kept.
    double preferredScaleOhms = 10000;
    // Proposals are ranked by their guaranteed error over these tolerances;
    // with false, by the nominal error alone and without guaranteed figures.
    bool rankByGuaranteedError = true;
    analysis::ToleranceSettings tolerances;
};

// Whether the two points of a proposal may meet or change places, judged on
// the guaranteed hysteresis: overlapping when some combination of the
// tolerances was found that takes it to zero or below (or a pole lies inside
// them), apart when its proven lower bound stays above zero, and unproven
// when neither could be shown.
enum class Overlap { Apart, Overlapping, Unproven };

struct ProposedResistor {
    int resistor;       // n of Rn
    double ohms;        // the whole resistor, as the series gives it
    int parts = 1;      // equal parts in series: a string of parts × ohms / parts
    ResistorLoad load;  // each part
};

struct Proposal {
    std::vector<ProposedResistor> resistors;  // the solved ones, ascending
    // Per point, in the order of the targets:
    std::vector<double> values;          // centre with these resistors
    std::vector<double> errors;          // value / target − 1
    std::vector<PointValues> specified;  // centre, maximum, minimum
    // |error| of the single point, or the root of the sum of the squared
    // relative errors of both points.
    double combinedError = 0;
    double dividerOhms = 0;  // Rtop + Rbottom of the divider pair
    // Per point and for the hysteresis, over every tolerance (when ranked by them).
    std::optional<GuaranteedFigures> guaranteed;
    // The largest |value / target − 1| any combination of the tolerances
    // gives at any point; infinite when a range is unbounded.
    std::optional<double> guaranteedError;
    // Two-point variants with guaranteed figures.
    std::optional<Overlap> overlap;
    // A trip point at zero or below: the watched voltage (or resistance)
    // never gets there, so the circuit never trips.
    bool neverTrips = false;

    // The inputs with the proposed resistors written in as a resistor row
    // would hold them (value plus unit "R"/"K"/"M").
    DesignInputs inputs;
};

// What the search has to say beside its proposals; each front end words it.
enum class SolveNote {
    // No resistor values of the series reach the target of `point`; `reach`
    // is what they do reach.
    TargetOutOfReach,
    // No design keeps to the limits.
    NothingWithinLimits,
    // The best proposal misses the target of `point` by `error` (value /
    // target − 1), more than its guaranteed error's share of tolerance or
    // more than kFarOff.
    BestMissesTarget,
    // The targets are in the wrong order for the circuit: it recovers below
    // its shutdown point (hysteresisSign −1, over-voltage) or above it (+1),
    // and the recovery `target` and shutdown `otherTarget` are not so. The
    // targets swapped would do.
    TargetsInWrongOrder,
    // The fixed `resistor` (`ohms`, as a string of `parts`) breaks a limit in
    // the design nearest the targets, nearer than any that keeps to the
    // limits: its `quantity` reaches `value` in each part, more than `limit`.
    FixedBreaksLimit,
};

// What a resistor's load is measured in.
enum class LoadQuantity { Voltage, Power };

struct SolveNotice {
    SolveNote note = SolveNote::TargetOutOfReach;
    int point = -1;  // index into the targets, or −1
    double target = 0;
    Bounds reach;
    double error = 0;
    double otherTarget = 0;
    int hysteresisSign = 0;
    // FixedBreaksLimit:
    int resistor = 0;
    double ohms = 0;
    int parts = 1;
    LoadQuantity quantity = LoadQuantity::Voltage;
    double value = 0;
    double limit = 0;
};

// A best proposal further off its target than this is said to miss it.
inline constexpr double kFarOff = 0.01;

// Why a request cannot be answered; each front end words it from the
// refusal and its data (SolveRequestError).
enum class SolveRefusal {
    NoSuchVariant,             // the family and variant name no circuit
    NothingToSolve,            // no resistors of the variant set its trip points
    WrongTargetCount,          // `count` targets wanted: 1, or 2 (recovery, then shutdown)
    TargetNotPositive,         // `value` is not a finite number above zero
    ProposalCountOutOfRange,   // `count` lies outside kFewestProposals … kMostProposals
    PreferredNotInSeries,      // the preferred mantissa `count` (100 … 999) is not in the series
    FixedNotSolved,            // `resistor` is not one the variant solves for
    FixedOutOfRange,           // `resistor` at `value` ohms lies outside `range` (kFixedResistorOhms)
    DividerCurrentRangeEmpty,  // `range` is empty or negative
    DividerTotalRangeEmpty,    // `range` is empty or negative
    PowerLimitNotPositive,     // `value`
    VoltageLimitNotPositive,   // `value`
    MaxInputNotPositive,       // the highest input `value` is not a finite number above zero
    MaxInputNotApplicable,     // the variant's divider does not follow an input that can rise
    // The highest input `value` lies below the target `limit`: the circuit
    // would never run where it is meant to trip.
    MaxInputBelowTarget,
    // The divider sees `value` volts, more than a string of `count` parts and
    // the resistor below it can share at `limit` volts each.
    VoltageLimitUnmet,
    // `resistor`, outside the divider pair, sits across up to `value` volts
    // of the circuit, more than `limit`.
    RailVoltageOverLimit,
    // `resistor` takes at least `value` watts, more than `limit`.
    PowerLimitUnmet,
    // With `value` volts across it the divider carries between `range.low`
    // and `range.high` amperes, never within the requested current range.
    DividerCurrentUnmet,
};

struct SolveRequestError {
    SolveRefusal refusal = SolveRefusal::NoSuchVariant;
    int resistor = 0;  // n of Rn, or 0
    int count = 0;
    double value = 0;
    double limit = 0;
    Bounds range;
    bool operator==(const SolveRequestError&) const = default;

    // SolveRequestError::Of(refusal).WithValue(x)…
    static SolveRequestError Of(SolveRefusal r) {
        SolveRequestError e;
        e.refusal = r;
        return e;
    }
    SolveRequestError WithResistor(int n) const { return Changed(&SolveRequestError::resistor, n); }
    SolveRequestError WithCount(int n) const { return Changed(&SolveRequestError::count, n); }
    SolveRequestError WithValue(double x) const { return Changed(&SolveRequestError::value, x); }
    SolveRequestError WithLimit(double x) const { return Changed(&SolveRequestError::limit, x); }
    SolveRequestError WithRange(Bounds b) const { return Changed(&SolveRequestError::range, b); }

private:
    template <class T>
    SolveRequestError Changed(T SolveRequestError::*member, T x) const {
        SolveRequestError e = *this;
        e.*member = x;
        return e;
    }
};

struct SolveOutcome {
    std::optional<SolveRequestError> error;  // none when the request was valid
    std::vector<int> solvedFor;
    std::vector<PointKind> points;
    ResultUnit unit = ResultUnit::Volt;
    std::vector<Proposal> proposals;  // best first; may be empty under tight constraints
    // Per point: the centre values the solved resistors can give at all,
    // from the lowest to the highest series value; of them only what lies
    // above zero, where the circuit can trip.
    std::vector<Bounds> reachable;
    std::vector<SolveNotice> notices;
    // The highest input the loads and the divider current were checked at,
    // besides the trip points, and whether it is the default; none for a
    // variant whose divider does not follow a rising input.
    std::optional<double> maxInput;
    bool maxInputDefaulted = false;
    // How many designs had their full guaranteed figures (the hysteresis
    // with them) worked out: what the search cost, for tests and benchmarks.
    std::size_t fullyFigured = 0;
    // The search was cancelled (RunControl): it proposes nothing and says nothing.
    bool cancelled = false;
    bool ok() const { return !error; }
};

// "3 × 2.2 M", "48.7 K": a proposed resistor as it is bought.
std::string ResistorText(const ProposedResistor& r);

// `control` reports the share of the search done and may cancel it.
SolveOutcome Solve(const SolveRequest& request, const analysis::RunControl& control = {});

}  // namespace zerandi::design
