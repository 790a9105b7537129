#include "target_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/json_writer.h"
#include "engine/symbols.h"
#include "ideal_value.h"
#include "reachable_range.h"
#include "solve_plan.h"
#include "typed_resistor.h"

namespace zerandi::design {

namespace {

// Series values on each side of an ideal value that are tried.
constexpr int kNeighboursEachSide = 2;
// Designs whose values agree this closely are the same design.
constexpr double kSameValue = 1e-12;
// Proposals whose guaranteed figures are worked out at most, best nominal first.
constexpr std::size_t kMostGuaranteedSearches = 400;

// A value for each resistor R<n>, n = 1..7.
template <typename T>
struct PerResistor {
    std::array<T, kResistorCount + 1> byNumber{};  // index 0 unused
    T& operator[](int n) { return byNumber[static_cast<std::size_t>(n)]; }
    const T& operator[](int n) const { return byNumber[static_cast<std::size_t>(n)]; }
    auto operator<=>(const PerResistor&) const = default;
};
using Ohms = PerResistor<double>;
using Parts = PerResistor<int>;

struct Candidate {
    Ohms ohms;
    Parts parts;
    std::array<double, 2> values;
    double combinedError;
    double worstError;  // the largest |error| of a point: no tolerance can make it smaller
    double scaleDistance;
};

int PointIndex(const VariantFormulas& formulas, PointKind kind) {
    for (std::size_t i = 0; i < formulas.points.size(); ++i)
        if (formulas.points[i].kind == kind) return static_cast<int>(i);
    return 0;
}

double CentreOf(const VariantFormulas& formulas, int point, const SymbolValues& values) {
    const Evaluation e = formulas.points[static_cast<std::size_t>(point)].centre.Evaluate(values);
    return e.ok() ? e.value : NAN;
}

double CombinedError(const std::vector<double>& errors) {
    if (errors.size() == 1) return std::abs(errors[0]);
    double sum = 0;
    for (double e : errors) sum += e * e;
    return std::sqrt(sum);
}

class Search {
public:
    Search(const VariantFormulas& formulas, const SolvePlan& plan, const SolveRequest& request)
        : formulas_(formulas),
          plan_(plan),
          request_(request),
          series_(SeriesValues(request.series, request.preferredMantissas)),
          solved_(SolvedResistors(plan)),
          values_(BindSymbols(request.inputs)) {
        for (int n = 1; n <= kResistorCount; ++n) ohms_[n] = request.inputs.ResistorOhms(n);
        parts_.byNumber.fill(1);
        for (const FixedResistor& f : request.fixed) fixed_[f.resistor] = f.ohms;
        for (double t : request.targets) dividerVolts_ = std::max(dividerVolts_, DividerVoltage(plan, values_, t));
        railVolts_ = RailVoltage(formulas, plan, values_);
    }

    std::vector<Candidate> Run() {
        Step(0);
        return std::move(found_);
    }

private:
    double GoalValue(Goal goal) const {
        switch (goal) {
        case Goal::Single: return CentreOf(formulas_, 0, values_);
        case Goal::Recovery: return CentreOf(formulas_, PointIndex(formulas_, PointKind::Recovery), values_);
        case Goal::Shutdown: return CentreOf(formulas_, PointIndex(formulas_, PointKind::Shutdown), values_);
        case Goal::ShutdownOverRecovery:
            return CentreOf(formulas_, PointIndex(formulas_, PointKind::Shutdown), values_) /
                   CentreOf(formulas_, PointIndex(formulas_, PointKind::Recovery), values_);
        }
        return NAN;
    }

    double GoalTarget(Goal goal) const {
        const auto& t = request_.targets;
        switch (goal) {
        case Goal::Single: return t[0];
        case Goal::Recovery: return t[static_cast<std::size_t>(PointIndex(formulas_, PointKind::Recovery))];
        case Goal::Shutdown: return t[static_cast<std::size_t>(PointIndex(formulas_, PointKind::Shutdown))];
        case Goal::ShutdownOverRecovery: return t[1] / t[0];
        }
        return NAN;
    }

    void Set(int n, double ohms, int parts = 1) {
        ohms_[n] = ohms;
        parts_[n] = parts;
        SetResistorSymbol(values_, n, ohms);
    }

    void Step(std::size_t i) {
        if (i == plan_.steps.size()) return Finish();
        const SolveStep& step = plan_.steps[i];
        const int n = step.resistor;
        if (fixed_[n]) {
            Set(n, *fixed_[n]);
            return Step(i + 1);
        }
        if (!step.goal) {
            for (double v : series_) {
                Set(n, v);
                Step(i + 1);
            }
            return;
        }
        for (const auto& [ohms, parts] : NeighboursOfIdeal(n, *step.goal)) {
            Set(n, ohms, parts);
            Step(i + 1);
        }
    }

    // Parts in series that keep each within the voltage limit: the fewest
    // that do at the ideal value, and one more for the neighbours above it.
    std::vector<int> PartCounts(int n, double ideal) const {
        if (n != plan_.dividerTop) return {1};
        const double bottom = ohms_[plan_.dividerBottom];
        const double volts = dividerVolts_ * ideal / (ideal + bottom);
        const int fewest = std::max(1, static_cast<int>(std::ceil(volts / request_.maxVoltage)));
        return fewest == 1 && volts < 0.8 * request_.maxVoltage ? std::vector<int>{1}
                                                                : std::vector<int>{fewest, fewest + 1};
    }

    std::vector<std::pair<double, int>> NeighboursOfIdeal(int n, Goal goal) {
        const double target = GoalTarget(goal);
        const auto ratio = [&](double x) {
            Set(n, x);
            return GoalValue(goal) / target;
        };
        std::vector<std::pair<double, int>> picks;
        for (double ideal : IdealValues(ratio, series_.front(), series_.back() * kMostParts)) {
            for (int parts : PartCounts(n, ideal)) {
                const auto above = static_cast<std::ptrdiff_t>(
                    std::lower_bound(series_.begin(), series_.end(), ideal / parts) - series_.begin());
                for (std::ptrdiff_t k = above - kNeighboursEachSide; k < above + kNeighboursEachSide; ++k)
                    if (k >= 0 && k < static_cast<std::ptrdiff_t>(series_.size()))
                        picks.emplace_back(series_[static_cast<std::size_t>(k)] * parts, parts);
            }
        }
        std::sort(picks.begin(), picks.end());
        picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
        return picks;
    }

    bool MeetsConstraints() const {
        const double total = ohms_[plan_.dividerTop] + ohms_[plan_.dividerBottom];
        if (request_.dividerTotal && !request_.dividerTotal->Contains(total)) return false;
        if (request_.dividerCurrent) {
            for (double t : request_.targets)
                if (!request_.dividerCurrent->Contains(DividerVoltage(plan_, values_, t) / total)) return false;
        }
        for (int n : solved_) {
            const ResistorLoad load = LoadOf(plan_, n, ohms_[n], parts_[n], total, dividerVolts_, railVolts_);
            if (load.voltage > request_.maxVoltage || load.power > request_.maxPower) return false;
        }
        return true;
    }

    void Finish() {
        if (!MeetsConstraints()) return;
        Candidate c{ohms_, parts_, {0, 0}, 0, 0, 0};
        std::vector<double> errors;
        for (std::size_t p = 0; p < formulas_.points.size(); ++p) {
            const double value = CentreOf(formulas_, static_cast<int>(p), values_);
            if (!std::isfinite(value)) return;
            c.values[p] = value;
            errors.push_back(value / request_.targets[p] - 1);
            c.worstError = std::max(c.worstError, std::abs(errors.back()));
        }
        c.combinedError = CombinedError(errors);
        double logSum = 0;
        for (int n : solved_) logSum += std::log(ohms_[n]);
        c.scaleDistance = std::abs(logSum / double(solved_.size()) - std::log(request_.preferredScaleOhms));
        found_.push_back(c);
    }

    // A string has at most this many parts.
    static constexpr double kMostParts = 10;

    const VariantFormulas& formulas_;
    const SolvePlan& plan_;
    const SolveRequest& request_;
    const std::vector<double> series_;
    const std::vector<int> solved_;
    SymbolValues values_;
    Ohms ohms_{};
    Parts parts_{};
    PerResistor<std::optional<double>> fixed_{};
    double dividerVolts_ = 0;
    double railVolts_ = 0;
    std::vector<Candidate> found_;
};

bool SameValues(const Candidate& a, const Candidate& b, std::size_t points) {
    for (std::size_t p = 0; p < points; ++p)
        if (std::abs(a.values[p] - b.values[p]) > kSameValue * std::abs(a.values[p])) return false;
    return true;
}

bool PreferredOf(const Candidate& a, const Candidate& b) {
    if (a.scaleDistance != b.scaleDistance) return a.scaleDistance < b.scaleDistance;
    return a.ohms < b.ohms;
}

// One candidate per distinct design: the same values at another scale are
// the same design, of which the scale nearest the preferred one is kept.
// Sorted by the first value, every earlier candidate within kSameValue of
// it is compared, not only the one before.
std::vector<Candidate> Distinct(std::vector<Candidate> all, std::size_t points) {
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.values[0] < b.values[0]; });
    std::vector<Candidate> kept;
    for (const Candidate& c : all) {
        bool merged = false;
        for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
            if (c.values[0] - k->values[0] > kSameValue * std::abs(c.values[0])) break;
            if (SameValues(*k, c, points)) {
                if (PreferredOf(c, *k)) *k = c;
                merged = true;
                break;
            }
        }
        if (!merged) kept.push_back(c);
    }
    return kept;
}

// The proposal exactly as the calculator shows it for these resistors;
// nullopt when a worst-case formula faults for them.
std::optional<Proposal> MakeProposal(const SolveRequest& request, const VariantFormulas& formulas,
                                     const SolvePlan& plan, const std::vector<int>& solved, const Candidate& c) {
    Proposal p;
    p.inputs = request.inputs;
    for (int n : solved) SetResistor(p.inputs, n, c.ohms[n]);
    const Calculation calc = Calculate(request.family, request.variant, p.inputs);
    if (!calc.ok()) return std::nullopt;
    for (std::size_t i = 0; i < calc.points.size(); ++i) {
        p.values.push_back(calc.points[i].centre);
        p.errors.push_back(calc.points[i].centre / request.targets[i] - 1);
    }
    p.specified = calc.points;
    p.combinedError = CombinedError(p.errors);
    p.dividerOhms = c.ohms[plan.dividerTop] + c.ohms[plan.dividerBottom];

    const SymbolValues values = BindSymbols(p.inputs);
    double dividerVolts = 0;
    for (double t : request.targets) dividerVolts = std::max(dividerVolts, DividerVoltage(plan, values, t));
    const double rail = RailVoltage(formulas, plan, values);
    for (int n : solved)
        p.resistors.push_back(
            {n, c.ohms[n], c.parts[n], LoadOf(plan, n, c.ohms[n], c.parts[n], p.dividerOhms, dividerVolts, rail)});
    return p;
}

void AddGuaranteed(const SolveRequest& request, Proposal& p) {
    p.guaranteed = ComputeGuaranteed(request.family, request.variant, p.inputs, request.tolerances);
    p.guaranteedError = GuaranteedError(p.guaranteed->points, request.targets);
    if (const auto& h = p.guaranteed->hysteresis) p.overlap = !h->bounded || h->minimum <= 0;
}

// A proposal waiting for its guaranteed figures, with a lower bound of its
// guaranteed error.
struct Pending {
    double atLeast;
    Proposal proposal;
    bool operator>(const Pending& other) const { return atLeast > other.atLeast; }
};

// Best nominal first; with guaranteed figures, the proposals with the least
// guaranteed error. A proposal's guaranteed error is never below its worst
// nominal error, so the candidates are looked at in that order until none
// left can beat the proposals kept.
std::vector<Proposal> Rank(const SolveRequest& request, const VariantFormulas& formulas, const SolvePlan& plan,
                           const std::vector<int>& solved, std::vector<Candidate> candidates) {
    const auto top = static_cast<std::size_t>(request.top);
    std::vector<Proposal> kept;
    if (!request.rankByGuaranteedError) {
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.combinedError != b.combinedError) return a.combinedError < b.combinedError;
            return PreferredOf(a, b);
        });
        for (const Candidate& c : candidates) {
            if (kept.size() == top) break;
            if (auto p = MakeProposal(request, formulas, plan, solved, c)) kept.push_back(std::move(*p));
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Proposal& a, const Proposal& b) { return a.combinedError < b.combinedError; });
        return kept;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.worstError != b.worstError) return a.worstError < b.worstError;
        return PreferredOf(a, b);
    });
    const auto better = [](const Proposal& a, const Proposal& b) {
        if (*a.guaranteedError != *b.guaranteedError) return *a.guaranteedError < *b.guaranteedError;
        return a.combinedError < b.combinedError;
    };
    // Two lower bounds of the guaranteed error keep the full search to the
    // few proposals that can still make the list: the worst nominal error
    // (the candidates come in that order) and the error a quick search of the
    // tolerances reaches.
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending;
    std::size_t next = 0, searched = 0;
    for (;;) {
        const double unseen = next < candidates.size() ? candidates[next].worstError : INFINITY;
        const double waiting = pending.empty() ? INFINITY : pending.top().atLeast;
        if (!std::isfinite(std::min(unseen, waiting))) break;
        if (kept.size() == top && std::min(unseen, waiting) >= *kept.back().guaranteedError) break;
        if (waiting <= unseen) {
            Proposal p = pending.top().proposal;
            pending.pop();
            AddGuaranteed(request, p);
            kept.insert(std::upper_bound(kept.begin(), kept.end(), p, better), std::move(p));
            if (kept.size() > top) kept.pop_back();
            if (++searched == kMostGuaranteedSearches) break;
            continue;
        }
        auto p = MakeProposal(request, formulas, plan, solved, candidates[next++]);
        if (!p) continue;
        const double reached =
            ReachedError(request.family, request.variant, p->inputs, request.tolerances, request.targets);
        pending.push({std::max(reached, unseen), std::move(*p)});
    }
    return kept;
}

std::string CheckBounds(const std::optional<Bounds>& b, const char* what) {
    if (b && !(b->low >= 0 && b->low <= b->high)) return std::string(what) + " range is empty or negative";
    return {};
}

std::string CheckRequest(const SolveRequest& r, const VariantFormulas* formulas, const SolvePlan* plan) {
    const std::string pair = "family " + std::to_string(r.family) + " variant " + std::to_string(r.variant);
    if (!formulas) return pair + " does not exist";
    if (!plan) return pair + " has no resistors that set its trip point; there is nothing to solve";
    const std::size_t points = formulas->points.size();
    if (r.targets.size() != points)
        return pair + (points == 1 ? " takes one target" : " takes two targets: recovery, then shutdown");
    for (double t : r.targets)
        if (!std::isfinite(t) || t == 0) return "a target must be a finite number other than zero";
    if (r.top < 1) return "the number of proposals must be at least 1";
    if (auto bad = CheckPreferred(r.series, r.preferredMantissas)) return *bad;
    const std::vector<int> solved = SolvedResistors(*plan);
    for (const FixedResistor& f : r.fixed) {
        if (std::find(solved.begin(), solved.end(), f.resistor) == solved.end())
            return "R" + std::to_string(f.resistor) + " is not solved for in " + pair + "; set it as an input";
        if (!(f.ohms > 0) || !std::isfinite(f.ohms)) return "a fixed resistor must be a positive resistance";
    }
    if (auto e = CheckBounds(r.dividerCurrent, "the divider current"); !e.empty()) return e;
    if (auto e = CheckBounds(r.dividerTotal, "the divider resistance"); !e.empty()) return e;
    if (!(r.maxPower > 0)) return "the power limit must be above zero";
    if (!(r.maxVoltage > 0)) return "the voltage limit must be above zero";
    return {};
}

std::string Figure(double x) { return ShortestDecimal(x); }

// Says which targets no resistor values reach, and that nothing met the
// constraints.
std::vector<std::string> Warnings(const SolveRequest& r, const SolveOutcome& out) {
    std::vector<std::string> warnings;
    const std::string unit = out.unit == ResultUnit::Ohm ? " ohm" : " V";
    for (std::size_t i = 0; i < out.reachable.size(); ++i) {
        const Bounds& b = out.reachable[i];
        if (b.Contains(r.targets[i])) continue;
        const std::string point =
            out.points[i] == PointKind::Single
                ? "the target"
                : "the " + std::string(out.points[i] == PointKind::Recovery ? "recovery" : "shutdown") + " target";
        warnings.push_back(point + " " + Figure(r.targets[i]) + unit +
                           " cannot be reached: with the solved resistors "
                           "between the series' lowest and highest values the point lies between " +
                           Figure(b.low) + unit + " and " + Figure(b.high) + unit);
    }
    if (out.proposals.empty())
        warnings.push_back("no design meets the constraints (divider current, total, power and voltage per resistor)");
    return warnings;
}

}  // namespace

std::string ResistorText(const ProposedResistor& r) {
    const TypedResistor each = ToTypedResistor(r.ohms / r.parts);
    const std::string text =
        ShortestDecimal(each.value) + " " + std::string(kUnitChoices[static_cast<std::size_t>(each.unitIndex)]);
    return r.parts > 1 ? std::to_string(r.parts) + " × " + text : text;
}

SolveOutcome Solve(const SolveRequest& request) {
    SolveOutcome out;
    const VariantFormulas* formulas = FindFormulas(request.family, request.variant);
    const SolvePlan* plan = FindSolvePlan(request.family, request.variant);
    out.error = CheckRequest(request, formulas, plan);
    if (!out.ok()) return out;

    out.solvedFor = SolvedResistors(*plan);
    out.unit = formulas->unit;
    for (const PointFormulas& p : formulas->points) out.points.push_back(p.kind);
    out.reachable = ReachableRanges(*formulas, *plan, request);

    std::vector<Candidate> candidates = Distinct(Search(*formulas, *plan, request).Run(), out.points.size());
    out.proposals = Rank(request, *formulas, *plan, out.solvedFor, std::move(candidates));
    out.warnings = Warnings(request, out);
    return out;
}

}  // namespace zerandi::design
