#include "target_solver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/symbols.h"
#include "ideal_value.h"
#include "solve_plan.h"
#include "typed_resistor.h"

namespace zerandi::design {

namespace {

// Series values on each side of an ideal value that are tried.
constexpr int kNeighboursEachSide = 2;
// Designs whose values agree this closely are the same design.
constexpr double kSameValue = 1e-12;

using Ohms = std::array<double, kResistorCount + 1>;  // by n, index 0 unused

struct Candidate {
    Ohms ohms;
    std::array<double, 2> values;
    double combinedError;
    double scaleDistance;
};

// Resistor Rn in the symbol values, bound as BindSymbols binds it (the
// thermistor of the fan circuit is typed into the row of R5).
void SetResistorSymbol(SymbolValues& values, int n, double ohms) {
    values[static_cast<std::size_t>(Symbol::R1) + static_cast<std::size_t>(n - 1)] = ohms;
    if (n == 5) At(values, Symbol::RT) = ohms;
}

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
        : formulas_(formulas), plan_(plan), request_(request),
          series_(SeriesValues(request.series, request.preferredMantissas)),
          solved_(SolvedResistors(plan)), values_(BindSymbols(request.inputs)) {
        for (int n = 1; n <= kResistorCount; ++n) ohms_[n] = request.inputs.ResistorOhms(n);
        for (const FixedResistor& f : request.fixed) fixed_[f.resistor] = f.ohms;
        for (double t : request.targets) dividerVoltages_.push_back(DividerVoltageAt(t));
    }

    std::vector<Candidate> Run() {
        Step(0);
        return std::move(found_);
    }

private:
    double DividerVoltageAt(double target) const {
        switch (plan_.dividerVoltage) {
            case DividerVoltage::Target: return target;
            case DividerVoltage::TargetLessVz: return target - At(values_, Symbol::Vz);
            case DividerVoltage::TargetLessVref: return target - At(values_, Symbol::VREF);
            case DividerVoltage::Vref: return At(values_, Symbol::VREF);
        }
        return target;
    }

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

    void Set(int n, double ohms) {
        ohms_[n] = ohms;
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
        for (std::size_t k : NeighboursOfIdeal(n, *step.goal)) {
            Set(n, series_[k]);
            Step(i + 1);
        }
    }

    std::vector<std::size_t> NeighboursOfIdeal(int n, Goal goal) {
        const double target = GoalTarget(goal);
        const auto ratio = [&](double x) {
            Set(n, x);
            return GoalValue(goal) / target;
        };
        std::vector<std::size_t> picks;
        for (double ideal : IdealValues(ratio, series_.front(), series_.back())) {
            const auto above = static_cast<std::ptrdiff_t>(
                std::lower_bound(series_.begin(), series_.end(), ideal) - series_.begin());
            for (std::ptrdiff_t k = above - kNeighboursEachSide; k < above + kNeighboursEachSide; ++k)
                if (k >= 0 && k < static_cast<std::ptrdiff_t>(series_.size())) picks.push_back(static_cast<std::size_t>(k));
        }
        std::sort(picks.begin(), picks.end());
        picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
        return picks;
    }

    bool MeetsConstraints() const {
        const double total = ohms_[plan_.dividerTop] + ohms_[plan_.dividerBottom];
        if (request_.dividerTotal && !request_.dividerTotal->Contains(total)) return false;
        if (request_.dividerCurrent) {
            for (double v : dividerVoltages_)
                if (!request_.dividerCurrent->Contains(std::abs(v) / total)) return false;
        }
        return true;
    }

    void Finish() {
        if (!MeetsConstraints()) return;
        Candidate c{ohms_, {0, 0}, 0, 0};
        std::vector<double> errors;
        for (std::size_t p = 0; p < formulas_.points.size(); ++p) {
            const double value = CentreOf(formulas_, static_cast<int>(p), values_);
            if (!std::isfinite(value)) return;
            c.values[p] = value;
            errors.push_back(value / request_.targets[p] - 1);
        }
        c.combinedError = CombinedError(errors);
        double logSum = 0;
        for (int n : solved_) logSum += std::log(ohms_[n]);
        c.scaleDistance = std::abs(logSum / double(solved_.size()) - std::log(request_.preferredScaleOhms));
        found_.push_back(c);
    }

    const VariantFormulas& formulas_;
    const SolvePlan& plan_;
    const SolveRequest& request_;
    const std::vector<double> series_;
    const std::vector<int> solved_;
    SymbolValues values_;
    Ohms ohms_{};
    std::array<std::optional<double>, kResistorCount + 1> fixed_{};
    std::vector<double> dividerVoltages_;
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

// One candidate per distinct design (the same values at another scale count
// as the same), ranked by combined error.
std::vector<Candidate> RankDistinct(std::vector<Candidate> all, std::size_t points) {
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.values != b.values) return a.values < b.values;
        return PreferredOf(a, b);
    });
    std::vector<Candidate> kept;
    for (const Candidate& c : all) {
        if (!kept.empty() && SameValues(kept.back(), c, points)) {
            if (PreferredOf(c, kept.back())) kept.back() = c;
        } else {
            kept.push_back(c);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        if (a.combinedError != b.combinedError) return a.combinedError < b.combinedError;
        return PreferredOf(a, b);
    });
    return kept;
}

// Windows [minimum, maximum], taken in either order since the worst-case
// formulas are not sorted.
template <typename Window>
bool WindowsOverlap(const Window& a, const Window& b) {
    const auto [aLow, aHigh] = std::minmax(a.minimum, a.maximum);
    const auto [bLow, bHigh] = std::minmax(b.minimum, b.maximum);
    return aLow <= bHigh && bLow <= aHigh;
}

// The proposal exactly as the calculator shows it for these resistors;
// nullopt when a worst-case formula faults for them.
std::optional<Proposal> MakeProposal(const SolveRequest& request, const SolvePlan& plan,
                                     const std::vector<int>& solved, const Candidate& c) {
    Proposal p;
    p.inputs = request.inputs;
    for (int n : solved) {
        SetResistor(p.inputs, n, c.ohms[n]);
        p.resistors.push_back({n, p.inputs.ResistorOhms(n)});
    }
    const Calculation calc = Calculate(request.family, request.variant, p.inputs);
    if (!calc.ok()) return std::nullopt;
    for (std::size_t i = 0; i < calc.points.size(); ++i) {
        p.values.push_back(calc.points[i].centre);
        p.errors.push_back(calc.points[i].centre / request.targets[i] - 1);
    }
    p.specified = calc.points;
    p.combinedError = CombinedError(p.errors);
    if (calc.points.size() == 2) p.overlap = WindowsOverlap(calc.points[0], calc.points[1]);
    p.dividerOhms = p.inputs.ResistorOhms(plan.dividerTop) + p.inputs.ResistorOhms(plan.dividerBottom);
    if (request.cornerSearch) p.guaranteed = request.cornerSearch(request.family, request.variant, p.inputs);
    if (p.guaranteed && p.guaranteed->size() == 2 && (*p.guaranteed)[0].bounded && (*p.guaranteed)[1].bounded)
        p.guaranteedOverlap = WindowsOverlap((*p.guaranteed)[0], (*p.guaranteed)[1]);
    return p;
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
    return {};
}

}  // namespace

SolveOutcome Solve(const SolveRequest& request) {
    SolveOutcome out;
    const VariantFormulas* formulas = FindFormulas(request.family, request.variant);
    const SolvePlan* plan = FindSolvePlan(request.family, request.variant);
    out.error = CheckRequest(request, formulas, plan);
    if (!out.ok()) return out;

    out.solvedFor = SolvedResistors(*plan);
    out.unit = formulas->unit;
    for (const PointFormulas& p : formulas->points) out.points.push_back(p.kind);

    const std::vector<Candidate> ranked = RankDistinct(Search(*formulas, *plan, request).Run(), out.points.size());
    for (const Candidate& c : ranked) {
        if (out.proposals.size() == static_cast<std::size_t>(request.top)) break;
        if (auto p = MakeProposal(request, *plan, out.solvedFor, c)) out.proposals.push_back(std::move(*p));
    }
    std::stable_sort(out.proposals.begin(), out.proposals.end(),
                     [](const Proposal& a, const Proposal& b) { return a.combinedError < b.combinedError; });
    return out;
}

}  // namespace zerandi::design
