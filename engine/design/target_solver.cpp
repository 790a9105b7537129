#include "target_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <queue>
#include <span>
#include <tuple>

#include "document/json_writer.h"
#include "engine/analysis/trip_function.h"
#include "engine/symbols.h"
#include "ideal_value.h"
#include "reachable_range.h"
#include "solve_plan.h"
#include "typed_resistor.h"

namespace zerandi::design {

namespace {

// Series values on each side of an ideal value that are always tried.
constexpr int kNeighboursEachSide = 2;
// Designs whose values agree this closely are the same design.
constexpr double kSameValue = 1e-12;
// The first search takes only the neighbours of each ideal value; when its
// list cannot be shown to hold the best proposals, the search is repeated
// with every value whose point lies within this much of its target, growing
// by kReachGrowth up to kWidestReach (a point this far off has no use).
constexpr double kFirstReach = 0.02;
constexpr double kReachGrowth = 4;
constexpr double kWidestReach = 0.5;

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
    // The overlap rank (OverlapRank) the proposal has at least: the nominal
    // hysteresis at zero or below already shows that the points meet.
    int rankAtLeast;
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

// Proposals proven apart first, then those proven to overlap, then those
// neither could be shown for; one point has no overlap. Last of all those
// that never trip.
constexpr int kNeverTripsRank = 3;
int OverlapRank(const std::optional<Overlap>& overlap) {
    if (!overlap || *overlap == Overlap::Apart) return 0;
    return *overlap == Overlap::Overlapping ? 1 : 2;
}

// The largest |ratio − 1| of the shutdown over the recovery point when each
// lies within `reach` of its target.
double RatioReach(double reach) { return reach < 1 ? 2 * reach / (1 - reach) : INFINITY; }

// The voltage the resistors are stressed at: the divider's at each of the
// design's own trip points and at the highest input, the highest.
double StressVolts(const SolvePlan& plan, const SymbolValues& values, std::span<const double> points,
                   const std::optional<double>& maxInput) {
    double volts = maxInput ? DividerVoltage(plan, values, *maxInput) : 0;
    for (double v : points) volts = std::max(volts, DividerVoltage(plan, values, v));
    return volts;
}

double CombinedError(const std::vector<double>& errors) {
    if (errors.size() == 1) return std::abs(errors[0]);
    double sum = 0;
    for (double e : errors) sum += e * e;
    return std::sqrt(sum);
}

// Designs that cannot make the list: a point's error at the corners kept by
// the quick searches is a lower bound of the guaranteed error, and above
// `error` (the last of a list already found, whose designs the search holds
// again) no design can join the list.
struct Pruning {
    CornerBound* corners;
    double error;
};

class Search {
public:
    // Around each ideal value, every series value whose goal lies within
    // `reach` of its target is tried, and at least kNeighboursEachSide on
    // each side.
    Search(const VariantFormulas& formulas, const SolvePlan& plan, const SolveRequest& request, double reach,
           std::optional<Pruning> pruning = std::nullopt)
        : formulas_(formulas),
          plan_(plan),
          request_(request),
          reach_(reach),
          series_(SeriesValues(request.series, request.preferredMantissas)),
          solved_(SolvedResistors(plan)),
          values_(BindSymbols(request.inputs)) {
        for (int n = 1; n <= kResistorCount; ++n) ohms_[n] = request.inputs.ResistorOhms(n);
        parts_.byNumber.fill(1);
        for (const FixedResistor& f : request.fixed) fixed_[f.resistor] = f.ohms;
        dividerVolts_ = StressVolts(plan, values_, request.targets, request.maxInput);
        railVolts_ = RailVoltage(formulas, plan, values_);
        // Each point is bounded once, at the last step whose resistor it
        // reads, before the steps it does not read; the last step's in Rank.
        if (pruning) {
            pruning_ = pruning;
            settledAt_.resize(plan.steps.size());
            for (std::size_t p = 0; p < formulas.points.size(); ++p) {
                std::size_t last = 0;
                for (std::size_t i = 0; i < plan.steps.size(); ++i)
                    if (pruning->corners->Reads(static_cast<int>(p), plan.steps[i].resistor)) last = i;
                if (last + 1 < plan.steps.size()) settledAt_[last].push_back(static_cast<int>(p));
            }
        }
    }

    std::vector<Candidate> Run() {
        Step(0);
        return std::move(found_);
    }

    // After Run: the fixed resistors over a limit in a design nearer the
    // targets than any that keeps to the limits (FixedBreaksLimit).
    std::vector<SolveNotice> FixedBreaks() const {
        std::vector<SolveNotice> notices;
        for (const FixedBreak& b : fixedBreaks_.byNumber)
            if (b.worstError < nearestKept_) notices.insert(notices.end(), b.notices.begin(), b.notices.end());
        return notices;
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
            // Split into a string like any other when the voltage or the
            // power needs it; one needing more than kMostParts is tried as
            // that many, for the limit it breaks.
            std::vector<int> counts = PartCounts(n, *fixed_[n], true);
            if (counts.empty()) counts = {kMostParts};
            for (int parts : counts) {
                Set(n, *fixed_[n], parts);
                if (!Pruned(i)) Step(i + 1);
            }
            return;
        }
        if (!step.goal) {
            for (double v : series_) {
                Set(n, v);
                if (!Pruned(i)) Step(i + 1);
            }
            return;
        }
        for (const auto& [ohms, parts] : NeighboursOfIdeal(n, *step.goal)) {
            Set(n, ohms, parts);
            if (!Pruned(i)) Step(i + 1);
        }
    }

    // Whether a point settled by the resistors of steps 0 … i already misses
    // by more than any design of the list can (Pruning).
    bool Pruned(std::size_t i) {
        if (!pruning_ || settledAt_[i].empty()) return false;
        for (std::size_t k = 0; k <= i; ++k) {
            const int n = plan_.steps[k].resistor;
            pruning_->corners->SetResistor(n, ohms_[n]);
        }
        for (int p : settledAt_[i])
            if (pruning_->corners->PointAtKeptCorners(p) > pruning_->error) return true;
        return false;
    }

    // Parts in series that keep each within the voltage limit (and the
    // power limit with `forPower`): the fewest that do at the ideal value,
    // and one more for the neighbours above it; none when more than
    // kMostParts would be needed.
    std::vector<int> PartCounts(int n, double ideal, bool forPower = false) const {
        if (n != plan_.dividerTop) return {1};
        const double bottom = ohms_[plan_.dividerBottom];
        const double volts = dividerVolts_ * ideal / (ideal + bottom);
        double needed = std::max(1.0, std::ceil(volts / request_.maxVoltage));
        // Each of k parts takes volts² / (k × ideal).
        if (forPower) needed = std::max(needed, std::ceil(volts * volts / (ideal * request_.maxPower)));
        if (!(needed <= kMostParts)) return {};
        const int fewest = static_cast<int>(needed);
        if (fewest == 1 && volts < 0.8 * request_.maxVoltage) return {1};
        if (fewest == kMostParts) return {fewest};
        return {fewest, fewest + 1};
    }

    std::vector<std::pair<double, int>> NeighboursOfIdeal(int n, Goal goal) {
        const double target = GoalTarget(goal);
        const auto ratio = [&](double x) {
            Set(n, x);
            return GoalValue(goal) / target;
        };
        const double reach = goal == Goal::ShutdownOverRecovery ? RatioReach(reach_) : reach_;
        const auto size = static_cast<std::ptrdiff_t>(series_.size());
        std::vector<std::pair<double, int>> picks;
        for (double ideal : IdealValues(ratio, series_.front(), series_.back() * kMostParts)) {
            for (int parts : PartCounts(n, ideal)) {
                const auto at = [&](std::ptrdiff_t k) { return series_[static_cast<std::size_t>(k)] * parts; };
                const auto within = [&](std::ptrdiff_t k) { return std::abs(ratio(at(k)) - 1) <= reach; };
                const auto above = static_cast<std::ptrdiff_t>(
                    std::lower_bound(series_.begin(), series_.end(), ideal / parts) - series_.begin());
                // The goal moves one way with the resistor on each side of
                // the ideal value: walking away from it, the first value out
                // of reach ends the side.
                std::ptrdiff_t low = std::max<std::ptrdiff_t>(0, above - kNeighboursEachSide);
                while (low > 0 && within(low - 1)) --low;
                std::ptrdiff_t high = std::min(size, above + kNeighboursEachSide);
                while (high < size && within(high)) ++high;
                for (std::ptrdiff_t k = low; k < high; ++k) picks.emplace_back(at(k), parts);
            }
        }
        std::sort(picks.begin(), picks.end());
        picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
        return picks;
    }

    // The limits hold at the design's own trip points, wherever they lie,
    // and at the highest input.
    bool MeetsConstraints(std::span<const double> points) const {
        const double total = ohms_[plan_.dividerTop] + ohms_[plan_.dividerBottom];
        if (request_.dividerTotal && !request_.dividerTotal->Contains(total)) return false;
        if (const auto& current = request_.dividerCurrent) {
            for (double v : points)
                if (!current->Contains(DividerVoltage(plan_, values_, v) / total)) return false;
            if (request_.maxInput && !current->Contains(DividerVoltage(plan_, values_, *request_.maxInput) / total))
                return false;
        }
        const double stress = StressVolts(plan_, values_, points, request_.maxInput);
        for (int n : solved_) {
            const ResistorLoad load = LoadOf(plan_, n, ohms_[n], parts_[n], total, stress, railVolts_);
            if (load.voltage > request_.maxVoltage || load.power > request_.maxPower) return false;
        }
        return true;
    }

    // A fixed resistor over a limit: what it takes in the design nearest
    // the targets (by worst |error|) in which it breaks a limit.
    void NoteFixedLoads(std::span<const double> points, double worstError) {
        const double total = ohms_[plan_.dividerTop] + ohms_[plan_.dividerBottom];
        const double stress = StressVolts(plan_, values_, points, request_.maxInput);
        for (int n : solved_) {
            if (!fixed_[n]) continue;
            const ResistorLoad load = LoadOf(plan_, n, ohms_[n], parts_[n], total, stress, railVolts_);
            std::vector<SolveNotice> breaks;
            for (const auto& [quantity, value, limit] :
                 {std::tuple{LoadQuantity::Voltage, load.voltage, request_.maxVoltage},
                  std::tuple{LoadQuantity::Power, load.power, request_.maxPower}}) {
                if (!(value > limit)) continue;
                SolveNotice& notice = breaks.emplace_back();
                notice.note = SolveNote::FixedBreaksLimit;
                notice.resistor = n;
                notice.ohms = ohms_[n];
                notice.parts = parts_[n];
                notice.quantity = quantity;
                notice.value = value;
                notice.limit = limit;
            }
            if (breaks.empty()) continue;
            FixedBreak& known = fixedBreaks_[n];
            if (worstError < known.worstError) known = {std::move(breaks), worstError};
        }
    }

    void Finish() {
        Candidate c{ohms_, parts_, {0, 0}, 0, 0, 0, 0};
        std::vector<double> errors;
        const std::size_t points = formulas_.points.size();
        for (std::size_t p = 0; p < points; ++p) {
            const double value = CentreOf(formulas_, static_cast<int>(p), values_);
            if (!std::isfinite(value)) return;
            c.values[p] = value;
            errors.push_back(value / request_.targets[p] - 1);
            c.worstError = std::max(c.worstError, std::abs(errors.back()));
        }
        // A wider search keeps only what lies within its reach of the targets.
        if (reach_ > 0 && c.worstError > reach_) return;
        if (!request_.fixed.empty()) NoteFixedLoads(std::span<const double>(c.values.data(), points), c.worstError);
        if (!MeetsConstraints(std::span<const double>(c.values.data(), points))) return;
        nearestKept_ = std::min(nearestKept_, c.worstError);
        c.combinedError = CombinedError(errors);
        if (std::any_of(c.values.begin(), c.values.begin() + static_cast<std::ptrdiff_t>(points),
                        [](double v) { return v <= 0; })) {
            c.rankAtLeast = kNeverTripsRank;
        } else if (points == 2) {
            const double recovery = c.values[static_cast<std::size_t>(PointIndex(formulas_, PointKind::Recovery))];
            const double shutdown = c.values[static_cast<std::size_t>(PointIndex(formulas_, PointKind::Shutdown))];
            const double sign = analysis::HysteresisSign(request_.family, recovery, shutdown);
            c.rankAtLeast = sign * (recovery - shutdown) <= 0 ? OverlapRank(Overlap::Overlapping) : 0;
        }
        double logSum = 0;
        for (int n : solved_) logSum += std::log(ohms_[n]);
        c.scaleDistance = std::abs(logSum / double(solved_.size()) - std::log(request_.preferredScaleOhms));
        found_.push_back(c);
    }

    const VariantFormulas& formulas_;
    const SolvePlan& plan_;
    const SolveRequest& request_;
    const double reach_;
    const std::vector<double> series_;
    const std::vector<int> solved_;
    SymbolValues values_;
    Ohms ohms_{};
    Parts parts_{};
    PerResistor<std::optional<double>> fixed_{};
    double dividerVolts_ = 0;
    double railVolts_ = 0;
    std::vector<Candidate> found_;
    struct FixedBreak {
        std::vector<SolveNotice> notices;
        double worstError = INFINITY;  // of the design they were found in
    };
    PerResistor<FixedBreak> fixedBreaks_;
    std::optional<Pruning> pruning_;
    std::vector<std::vector<int>> settledAt_;  // per step, the points bounded there
    double nearestKept_ = INFINITY;  // the least worst |error| of a design within the limits
};

bool SameValues(const Candidate& a, const Candidate& b, std::size_t points) {
    for (std::size_t p = 0; p < points; ++p)
        if (std::abs(a.values[p] - b.values[p]) > kSameValue * std::abs(a.values[p])) return false;
    return true;
}

bool PreferredOf(const Candidate& a, const Candidate& b) {
    if (a.scaleDistance != b.scaleDistance) return a.scaleDistance < b.scaleDistance;
    if (a.ohms != b.ohms) return a.ohms < b.ohms;
    return a.parts < b.parts;  // the shorter string
}

// One candidate per distinct design: the same values at another scale are
// the same design, of which the scale nearest the preferred one is kept.
// Sorted by the first value, every earlier candidate within kSameValue of
// it is compared, not only the one before. The candidates are sorted by
// their first values through an index, not moved about.
std::vector<Candidate> Distinct(std::vector<Candidate> all, std::size_t points) {
    std::vector<std::pair<double, std::uint32_t>> byValue(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) byValue[i] = {all[i].values[0], static_cast<std::uint32_t>(i)};
    std::sort(byValue.begin(), byValue.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::uint32_t> kept;
    for (const auto& [value, index] : byValue) {
        const Candidate& c = all[index];
        bool merged = false;
        for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
            const Candidate& known = all[*k];
            if (c.values[0] - known.values[0] > kSameValue * std::abs(c.values[0])) break;
            if (SameValues(known, c, points)) {
                if (PreferredOf(c, known)) *k = index;
                merged = true;
                break;
            }
        }
        if (!merged) kept.push_back(index);
    }
    std::vector<Candidate> distinct;
    distinct.reserve(kept.size());
    for (std::uint32_t i : kept) distinct.push_back(all[i]);
    return distinct;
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
    p.neverTrips = std::any_of(p.values.begin(), p.values.end(), [](double v) { return v <= 0; });
    p.dividerOhms = c.ohms[plan.dividerTop] + c.ohms[plan.dividerBottom];

    const SymbolValues values = BindSymbols(p.inputs);
    const double stress = StressVolts(plan, values, p.values, request.maxInput);
    const double rail = RailVoltage(formulas, plan, values);
    for (int n : solved)
        p.resistors.push_back(
            {n, c.ohms[n], c.parts[n], LoadOf(plan, n, c.ohms[n], c.parts[n], p.dividerOhms, stress, rail)});
    return p;
}

// hysteresisGone: a quick search already found the hysteresis at zero or below.
void AddGuaranteed(const SolveRequest& request, Proposal& p, bool hysteresisGone) {
    p.guaranteed = ComputeGuaranteed(request.family, request.variant, p.inputs, request.tolerances);
    p.guaranteedError = GuaranteedError(p.guaranteed->points, request.targets);
    if (const auto& h = p.guaranteed->hysteresis) {
        if (hysteresisGone || h->minimumReached <= 0) p.overlap = Overlap::Overlapping;
        else if (h->minimumProven > 0) p.overlap = Overlap::Apart;
        else p.overlap = Overlap::Unproven;
    }
}

// Two designs whose ratios agree this closely are one design at another
// scale: a tenth of a 1 % part's share, which no engineer would tell apart.
constexpr double kSameRatio = 1e-3;

Ohms OhmsOf(const Proposal& p) {
    Ohms ohms{};
    for (const ProposedResistor& r : p.resistors) ohms[r.resistor] = r.ohms;
    return ohms;
}

bool Near(double x, double y) { return std::abs(x / y - 1) <= kSameRatio; }

// The same ratios at another scale: the divider pair's ratio, and every
// other solved resistor either the same or scaled as the pair is.
bool SameRatios(const SolvePlan& plan, const std::vector<int>& solved, const Ohms& a, const Ohms& b) {
    const int top = plan.dividerTop, bottom = plan.dividerBottom;
    const auto ohms = [&](const Ohms& o, int n) {
        return std::find(solved.begin(), solved.end(), n) != solved.end() ? o[n] : 1.0;
    };
    const double scale = ohms(b, bottom) / ohms(a, bottom);
    if (!Near(ohms(b, top) / ohms(b, bottom), ohms(a, top) / ohms(a, bottom))) return false;
    for (int n : solved) {
        if (n == top || n == bottom) continue;
        const double r = b[n] / a[n];
        if (!Near(r, 1) && !Near(r, scale)) return false;
    }
    return true;
}

// Where a proposal stands in the ranking, or the least it can stand at: by
// its overlap, then ahead of the further scales of the ratios listed (one
// ratio at several scales is one design: every distinct one first), then by
// its guaranteed error.
struct RankKey {
    int overlap = 0;
    int repeat = 0;  // 1 for a further scale of a ratio ranked before it
    double error = 0;
    auto operator<=>(const RankKey&) const = default;
};
constexpr RankKey kNoneLeft{kNeverTripsRank + 1, 0, INFINITY};

RankKey KeyOf(const Proposal& p, bool repeat = false) {
    return {p.neverTrips ? kNeverTripsRank : OverlapRank(p.overlap), repeat ? 1 : 0, *p.guaranteedError};
}

bool Better(const Proposal& a, const Proposal& b) {
    if (KeyOf(a) != KeyOf(b)) return KeyOf(a) < KeyOf(b);
    return a.combinedError < b.combinedError;
}

// Proposals with their ratios grouped: the best of each group leads it, the
// others are its further scales.
class RatioGroups {
public:
    RatioGroups(const SolvePlan& plan, const std::vector<int>& solved) : plan_(plan), solved_(solved) {}

    void Add(Proposal p) {
        const Ohms ohms = OhmsOf(p);
        std::size_t g = 0;
        while (g < leaders_.size() && !SameRatios(plan_, solved_, all_[leaders_[g]].second, ohms)) ++g;
        all_.push_back({std::move(p), ohms});
        group_.push_back(g);
        if (g == leaders_.size()) leaders_.push_back(all_.size() - 1);
        else if (Better(all_.back().first, all_[leaders_[g]].first)) leaders_[g] = all_.size() - 1;
    }

    std::size_t size() const { return all_.size(); }

    // The first `top` by their keys: leaders ahead of further scales.
    std::vector<std::size_t> Order(std::size_t top) const {
        std::vector<std::size_t> order(all_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto before = [&](std::size_t a, std::size_t b) {
            if (Key(a) != Key(b)) return Key(a) < Key(b);
            if (all_[a].first.combinedError != all_[b].first.combinedError)
                return all_[a].first.combinedError < all_[b].first.combinedError;
            // Ties in the order of the values, whatever order they were figured in.
            if (all_[a].second != all_[b].second) return all_[a].second < all_[b].second;
            return a < b;
        };
        const std::size_t n = std::min(top, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(), before);
        order.resize(n);
        return order;
    }

    RankKey Key(std::size_t i) const { return KeyOf(all_[i].first, leaders_[group_[i]] != i); }
    const Proposal& operator[](std::size_t i) const { return all_[i].first; }

private:
    const SolvePlan& plan_;
    const std::vector<int>& solved_;
    std::vector<std::pair<Proposal, Ohms>> all_;
    std::vector<std::size_t> group_;
    std::vector<std::size_t> leaders_;  // per group
};

// The proposals in ranking order, each ratio's further scales after every
// distinct ratio of their overlap rank.
std::vector<Proposal> DistinctRatiosFirst(const SolvePlan& plan, const std::vector<int>& solved,
                                          std::vector<Proposal> proposals, bool byGuaranteedError) {
    RatioGroups groups(plan, solved);
    for (Proposal& p : proposals) {
        if (!byGuaranteedError) p.guaranteedError = p.combinedError;  // for the ranking only
        groups.Add(p);
    }
    std::vector<Proposal> ordered;
    for (std::size_t i : groups.Order(groups.size())) {
        ordered.push_back(groups[i]);
        if (!byGuaranteedError) ordered.back().guaranteedError.reset();
    }
    return ordered;
}

// A candidate waiting for its guaranteed figures, with the least key it can
// have: from the corners kept by the quick search (`quick`), from the quick
// search of the design itself, or, once the points are searched for a design
// whose points are already shown to meet (`pointsKnown`), its very key but
// for the repeat, with the combined error and the values that order it among
// equal keys. Of equal keys those still bounded come first, then the known
// ones in the order of the list, so that designs tied at one guaranteed error
// keep that order however many there are.
struct Pending {
    RankKey atLeast;
    bool quick;
    bool hysteresisGone;
    std::size_t candidate;
    bool pointsKnown = false;
    double combinedError = 0;
    Ohms ohms{};  // the solved resistors
    bool operator>(const Pending& other) const {
        return std::tie(atLeast, pointsKnown, combinedError, ohms, candidate) >
               std::tie(other.atLeast, other.pointsKnown, other.combinedError, other.ohms, other.candidate);
    }
};

using Design = std::pair<Ohms, Parts>;

// Whether a design tied with a listed proposal comes before it (as
// RatioGroups::Order puts ties).
bool TiedBefore(const Pending& p, const Proposal& listed) {
    if (p.combinedError != listed.combinedError) return p.combinedError < listed.combinedError;
    return p.ohms < OhmsOf(listed);
}

// The guaranteed figures of a design whose points are shown to meet, from
// its points alone: its overlap is settled and its key is known without the
// dearer search of its hysteresis, which only a listed one gets
// (CompleteHysteresis).
void AddPointFigures(const SolveRequest& request, Proposal& p) {
    p.guaranteed =
        ComputeGuaranteed(request.family, request.variant, p.inputs, request.tolerances, kProposalBoxBudget, false);
    p.guaranteedError = GuaranteedError(p.guaranteed->points, request.targets);
    p.overlap = Overlap::Overlapping;
}

// A proposal figured from its points alone (AddPointFigures) with its
// hysteresis searched as well; true when it was.
bool CompleteHysteresis(const SolveRequest& request, Proposal& p) {
    if (p.overlap != Overlap::Overlapping || !p.guaranteed || p.guaranteed->hysteresis) return false;
    AddGuaranteed(request, p, true);
    return true;
}

// Best nominal first; with guaranteed figures, proposals proven apart
// before the others, each with the least guaranteed error, and every
// distinct ratio before the further scales of one. A proposal's guaranteed
// error is never below its worst nominal error, so the candidates are looked
// at in that order until none left can beat the proposals kept.
// `figured` keeps the designs whose guaranteed figures were worked out
// (nullopt when the calculator faults for them), `reached` the quick bounds,
// `pointsOnly` the designs figured at their points only (AddPointFigures).
std::vector<Proposal> Rank(const SolveRequest& request, const VariantFormulas& formulas, const SolvePlan& plan,
                           const std::vector<int>& solved, std::vector<Candidate> candidates,
                           std::map<Design, std::optional<Proposal>>& figured,
                           std::map<Design, ReachedFigures>& reached, std::map<Design, Proposal>& pointsOnly,
                           std::optional<CornerBound>& corners, std::size_t& fullyFigured) {
    const auto top = static_cast<std::size_t>(request.top);
    std::vector<Proposal> kept;
    if (!request.rankByGuaranteedError) {
        // Designs that never trip last.
        const auto never = [](const Candidate& c) { return c.rankAtLeast == kNeverTripsRank; };
        std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            if (never(a) != never(b)) return never(b);
            if (a.combinedError != b.combinedError) return a.combinedError < b.combinedError;
            return PreferredOf(a, b);
        });
        // Distinct ratios first: the leaders of the first `top` groups, then
        // the further scales met on the way.
        std::vector<Ohms> leaders;
        std::vector<Proposal> further;
        for (const Candidate& c : candidates) {
            if (kept.size() == top) break;
            const bool repeat = std::ranges::any_of(
                leaders, [&](const Ohms& leader) { return SameRatios(plan, solved, leader, c.ohms); });
            if (repeat && further.size() == top) continue;
            auto p = MakeProposal(request, formulas, plan, solved, c);
            if (!p) continue;
            if (repeat) {
                further.push_back(std::move(*p));
            } else {
                leaders.push_back(c.ohms);
                kept.push_back(std::move(*p));
            }
        }
        for (Proposal& p : further)
            if (kept.size() < top) kept.push_back(std::move(p));
        std::stable_sort(kept.begin(), kept.end(), [](const Proposal& a, const Proposal& b) {
            return a.neverTrips != b.neverTrips && b.neverTrips;
        });
        return kept;
    }
    const auto least = [](const Candidate& c) { return RankKey{c.rankAtLeast, 0, c.worstError}; };
    // In that order through an index: (rank, worst nominal error, index).
    std::vector<std::tuple<int, double, std::uint32_t>> order(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        order[i] = {candidates[i].rankAtLeast, candidates[i].worstError, static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
        if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) < std::get<1>(b);
        return PreferredOf(candidates[std::get<2>(a)], candidates[std::get<2>(b)]);
    });
    const auto inOrder = [&](std::size_t k) -> const Candidate& { return candidates[std::get<2>(order[k])]; };
    const auto designOf = [&](const Candidate& c) {
        Design d;
        for (int n : solved) {
            d.first[n] = c.ohms[n];
            d.second[n] = c.parts[n];
        }
        return d;
    };
    // Lower bounds of the guaranteed error keep the full search to the few
    // proposals that can still make the list: the worst nominal error (the
    // candidates come in that order), the error at the corners of the
    // tolerances the last quick search went to, and the error the quick
    // search of the design reaches, each worked out only when the cheaper
    // one leaves the design in the running. A design not yet figured may
    // lead a ratio of its own: its least key has no repeat.
    const auto setResistors = [&](const Candidate& c) {
        if (!corners) {
            DesignInputs inputs = request.inputs;
            for (int n : solved) SetResistor(inputs, n, c.ohms[n]);
            corners.emplace(request.family, request.variant, inputs, request.tolerances, request.targets);
        }
        for (int n : solved) corners->SetResistor(n, c.ohms[n]);
    };
    RatioGroups groups(plan, solved);
    std::vector<std::size_t> listed;  // the first `top` of groups
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending;
    std::size_t next = 0;
    for (;;) {
        const RankKey unseen = next < candidates.size() ? least(inOrder(next)) : kNoneLeft;
        const RankKey waiting = pending.empty() ? kNoneLeft : pending.top().atLeast;
        const RankKey lowest = std::min(unseen, waiting);
        if (lowest == kNoneLeft) break;
        if (listed.size() == top) {
            // A design whose key is known to equal the last's comes after it
            // unless the order of ties puts it before.
            const RankKey last = groups.Key(listed.back());
            if (lowest > last) break;
            if (lowest == last && unseen > last && pending.top().pointsKnown &&
                !TiedBefore(pending.top(), groups[listed.back()]))
                break;
        }
        if (waiting <= unseen) {
            const Pending p = pending.top();
            pending.pop();
            const Candidate& c = inOrder(p.candidate);
            if (p.quick) {
                const Design design = designOf(c);
                auto quick = reached.find(design);
                if (quick == reached.end()) {
                    setResistors(c);
                    quick = reached.emplace(design, corners->AtSlopeCorners()).first;
                }
                const ReachedFigures& r = quick->second;
                const int rank = std::max(c.rankAtLeast, r.hysteresisGone ? OverlapRank(Overlap::Overlapping) : 0);
                pending.push({std::max(p.atLeast, RankKey{rank, 0, r.error}), false, r.hysteresisGone, p.candidate});
                continue;
            }
            const Design design = designOf(c);
            if (p.hysteresisGone && !p.pointsKnown && !figured.contains(design)) {
                // The points already meet: the overlap is settled, and the
                // points alone give the guaranteed error.
                auto known = pointsOnly.find(design);
                if (known == pointsOnly.end()) {
                    std::optional<Proposal> made = MakeProposal(request, formulas, plan, solved, c);
                    if (!made) {
                        figured[design] = std::nullopt;
                        continue;
                    }
                    AddPointFigures(request, *made);
                    known = pointsOnly.emplace(design, std::move(*made)).first;
                }
                const Proposal& k = known->second;
                const int rank = std::max(c.rankAtLeast, OverlapRank(Overlap::Overlapping));
                pending.push({std::max(p.atLeast, RankKey{rank, 0, *k.guaranteedError}), false, true, p.candidate,
                              true, k.combinedError, design.first});
                continue;
            }
            std::optional<Proposal>& known = figured[design];
            if (!known && p.pointsKnown) {
                known = pointsOnly.at(design);
            } else if (!known) {
                known = MakeProposal(request, formulas, plan, solved, c);
                if (known) {
                    AddGuaranteed(request, *known, p.hysteresisGone);
                    ++fullyFigured;
                }
            }
            if (known) {
                groups.Add(*known);
                listed = groups.Order(top);
            }
            continue;
        }
        const std::size_t index = next++;
        const Candidate& c = inOrder(index);
        setResistors(c);
        pending.push({{c.rankAtLeast, 0, std::max(corners->AtKeptCorners(), c.worstError)}, true, false, index});
    }
    for (std::size_t i : listed) kept.push_back(groups[i]);
    return kept;
}

// The list holds the best proposals of the whole series when every design
// left out lies further than `reach` from a target: it is full, and its last
// is proven apart within that guaranteed error and leads a ratio of its own
// (a design beyond the reach may lead another ratio).
bool ShownBest(const SolveRequest& request, const SolvePlan& plan, const std::vector<int>& solved,
               const std::vector<Proposal>& kept, double reach) {
    if (!request.rankByGuaranteedError) return false;
    if (kept.size() < static_cast<std::size_t>(request.top)) return false;
    const Ohms last = OhmsOf(kept.back());
    const bool repeat = std::any_of(kept.begin(), kept.end() - 1, [&](const Proposal& p) {
        return SameRatios(plan, solved, OhmsOf(p), last);
    });
    const RankKey key = KeyOf(kept.back());
    return key.overlap == 0 && !repeat && key.error <= reach;
}

// The guaranteed error above which no design can join a list as good as
// `kept`: its last's, when the list is full and its last is proven apart
// and leads a ratio of its own (a design not yet figured may lead another
// ratio, which would come before a further scale whatever its error).
std::optional<double> ListBound(const SolveRequest& request, const SolvePlan& plan, const std::vector<int>& solved,
                                const std::vector<Proposal>& kept) {
    if (!request.rankByGuaranteedError || kept.size() < static_cast<std::size_t>(request.top)) return std::nullopt;
    const Ohms last = OhmsOf(kept.back());
    const bool repeat = std::any_of(kept.begin(), kept.end() - 1, [&](const Proposal& p) {
        return SameRatios(plan, solved, OhmsOf(p), last);
    });
    if (repeat || KeyOf(kept.back()).overlap != 0) return std::nullopt;
    return *kept.back().guaranteedError;
}

// The widest reach worth another search after one with `reach` gave `kept`.
double NextReach(const SolveRequest& request, const std::vector<Proposal>& kept, double reach) {
    const double grown = std::min(kWidestReach, std::max(kFirstReach, reach * kReachGrowth));
    if (kept.size() < static_cast<std::size_t>(request.top) || OverlapRank(kept.back().overlap) != 0) return grown;
    const double last = *kept.back().guaranteedError;
    // A further scale last: a ratio of its own beyond this reach may still come before it.
    return last > reach ? std::min(kWidestReach, last) : grown;
}

bool EmptyOrNegative(const std::optional<Bounds>& b) { return b && !(b->low >= 0 && b->low <= b->high); }

// The least and the most a resistor of the plan can be.
Bounds OhmsRange(const SolveRequest& r, const SolvePlan& plan, const std::vector<int>& solved, int n) {
    for (const FixedResistor& f : r.fixed)
        if (f.resistor == n) return {f.ohms, f.ohms};
    if (std::find(solved.begin(), solved.end(), n) == solved.end())
        return {r.inputs.ResistorOhms(n), r.inputs.ResistorOhms(n)};
    const std::vector<double> series = SeriesValues(r.series, r.preferredMantissas);
    return {series.front(), series.back() * (n == plan.dividerTop ? kMostParts : 1)};
}

// Limits no resistor string of the series can keep to, whatever the values.
std::optional<SolveRequestError> CheckLimitsCanBeMet(const SolveRequest& r, const VariantFormulas& formulas,
                                                     const SolvePlan& plan) {
    const std::vector<int> solved = SolvedResistors(plan);
    const SymbolValues values = BindSymbols(r.inputs);
    const Bounds top = OhmsRange(r, plan, solved, plan.dividerTop);
    const Bounds bottom = OhmsRange(r, plan, solved, plan.dividerBottom);
    const bool topSolved = std::find(solved.begin(), solved.end(), plan.dividerTop) != solved.end();
    const double topParts = topSolved ? kMostParts : 1;
    std::vector<double> inputs = r.targets;
    if (r.maxInput) inputs.push_back(*r.maxInput);
    for (double t : inputs) {
        const double volts = DividerVoltage(plan, values, t);
        // A string of parts and the lower resistor share the divider's voltage.
        if (topSolved && volts > (topParts + 1) * r.maxVoltage)
            return SolveRequestError::Of(SolveRefusal::VoltageLimitUnmet).WithCount(kMostParts).WithValue(volts).WithLimit(r.maxVoltage);
        if (r.dividerCurrent) {
            const double most = volts / (top.low + bottom.low), fewest = volts / (top.high + bottom.high);
            if (most < r.dividerCurrent->low || fewest > r.dividerCurrent->high)
                return SolveRequestError::Of(SolveRefusal::DividerCurrentUnmet).WithValue(volts).WithRange(Bounds{fewest, most});
        }
    }
    const double rail = RailVoltage(formulas, plan, values);
    for (int n : solved) {
        if (n == plan.dividerTop || n == plan.dividerBottom) continue;
        if (rail > r.maxVoltage)
            return SolveRequestError::Of(SolveRefusal::RailVoltageOverLimit).WithResistor(n).WithValue(rail).WithLimit(r.maxVoltage);
        const Bounds ohms = OhmsRange(r, plan, solved, n);
        if (ohms.low == ohms.high) continue;  // fixed: named by the search (FixedBreaksLimit)
        const double most = ohms.high;
        if (rail * rail / most > r.maxPower)
            return SolveRequestError::Of(SolveRefusal::PowerLimitUnmet).WithResistor(n).WithValue(rail * rail / most).WithLimit(r.maxPower);
    }
    return std::nullopt;
}

std::optional<SolveRequestError> CheckRequest(const SolveRequest& r, const VariantFormulas* formulas,
                                              const SolvePlan* plan) {
    using enum SolveRefusal;
    if (!formulas) return SolveRequestError::Of(NoSuchVariant);
    if (!plan) return SolveRequestError::Of(NothingToSolve);
    const std::size_t points = formulas->points.size();
    if (r.targets.size() != points) return SolveRequestError::Of(WrongTargetCount).WithCount(int(points));
    for (double t : r.targets)
        if (!std::isfinite(t) || !(t > 0)) return SolveRequestError::Of(TargetNotPositive).WithValue(t);
    if (r.top < kFewestProposals || r.top > kMostProposals)
        return SolveRequestError::Of(ProposalCountOutOfRange).WithCount(r.top);
    if (auto bad = CheckPreferred(r.series, r.preferredMantissas))
        return SolveRequestError::Of(PreferredNotInSeries).WithCount(*bad);
    const std::vector<int> solved = SolvedResistors(*plan);
    for (const FixedResistor& f : r.fixed) {
        if (std::find(solved.begin(), solved.end(), f.resistor) == solved.end())
            return SolveRequestError::Of(FixedNotSolved).WithResistor(f.resistor);
        if (!kFixedResistorOhms.Contains(f.ohms))
            return SolveRequestError::Of(FixedOutOfRange).WithResistor(f.resistor).WithValue(f.ohms).WithRange(kFixedResistorOhms);
    }
    if (EmptyOrNegative(r.dividerCurrent))
        return SolveRequestError::Of(DividerCurrentRangeEmpty).WithRange(*r.dividerCurrent);
    if (EmptyOrNegative(r.dividerTotal))
        return SolveRequestError::Of(DividerTotalRangeEmpty).WithRange(*r.dividerTotal);
    if (!(r.maxPower > 0)) return SolveRequestError::Of(PowerLimitNotPositive).WithValue(r.maxPower);
    if (!(r.maxVoltage > 0)) return SolveRequestError::Of(VoltageLimitNotPositive).WithValue(r.maxVoltage);
    if (r.maxInput) {
        if (plan->input != DividerInput::Rises) return SolveRequestError::Of(MaxInputNotApplicable);
        if (!std::isfinite(*r.maxInput) || !(*r.maxInput > 0))
            return SolveRequestError::Of(MaxInputNotPositive).WithValue(*r.maxInput);
    }
    return std::nullopt;
}

// The request with its highest input settled: as given, the default, or none
// where the divider does not follow a rising input.
SolveRequest WithHighestInput(const SolveRequest& r, const SolvePlan& plan) {
    SolveRequest settled = r;
    if (plan.input != DividerInput::Rises) settled.maxInput.reset();
    else if (!r.maxInput)
        settled.maxInput = kDefaultMaxInputFactor * *std::max_element(r.targets.begin(), r.targets.end());
    return settled;
}

// Targets no resistor values reach, nothing within the limits, and a best
// proposal that misses its target.
std::vector<SolveNotice> Notices(const SolveRequest& r, const SolveOutcome& out,
                                 const std::vector<SolveNotice>& fixedBreaks) {
    std::vector<SolveNotice> notices;
    const auto add = [&](SolveNote note, int point, double target) -> SolveNotice& {
        SolveNotice& n = notices.emplace_back();
        n.note = note;
        n.point = point;
        n.target = target;
        return n;
    };
    for (std::size_t i = 0; i < out.reachable.size(); ++i) {
        const Bounds& b = out.reachable[i];
        if (!b.Contains(r.targets[i])) add(SolveNote::TargetOutOfReach, int(i), r.targets[i]).reach = b;
    }
    // A detector whose kind fixes which point lies above the other.
    if (out.points.size() == 2) {
        const double sign = analysis::HysteresisSign(r.family, 0, 1);
        const auto recovery = static_cast<std::size_t>(out.points[0] == PointKind::Recovery ? 0 : 1);
        const double wanted = sign * (r.targets[recovery] - r.targets[1 - recovery]);
        if (sign == analysis::HysteresisSign(r.family, 1, 0) && !(wanted > 0)) {
            SolveNotice& n = add(SolveNote::TargetsInWrongOrder, int(recovery), r.targets[recovery]);
            n.otherTarget = r.targets[1 - recovery];
            n.hysteresisSign = int(sign);
        }
    }
    notices.insert(notices.end(), fixedBreaks.begin(), fixedBreaks.end());
    if (out.proposals.empty()) {
        add(SolveNote::NothingWithinLimits, -1, 0);
        return notices;
    }
    // Off by more than the tolerances reach (the target outside the
    // guaranteed window), or by more than kFarOff.
    const Proposal& best = out.proposals.front();
    for (std::size_t i = 0; i < best.errors.size(); ++i) {
        const bool far = std::abs(best.errors[i]) > kFarOff;
        bool outside = false;
        if (best.guaranteed && i < best.guaranteed->points.size()) {
            const GuaranteedBounds& g = best.guaranteed->points[i];
            outside = g.bounded && !(r.targets[i] >= g.minimum && r.targets[i] <= g.maximum);
        }
        if (far || outside)
            add(SolveNote::BestMissesTarget, int(i), r.targets[i]).error = best.errors[i];
    }
    return notices;
}

}  // namespace

std::string ResistorText(const ProposedResistor& r) {
    const TypedResistor each = ToTypedResistor(r.ohms / r.parts);
    const std::string text =
        ShortestDecimal(each.value) + " " + std::string(kUnitChoices[static_cast<std::size_t>(each.unitIndex)]);
    return r.parts > 1 ? std::to_string(r.parts) + " × " + text : text;
}

SolveOutcome Solve(const SolveRequest& asked) {
    SolveOutcome out;
    const VariantFormulas* formulas = FindFormulas(asked.family, asked.variant);
    const SolvePlan* plan = FindSolvePlan(asked.family, asked.variant);
    out.error = CheckRequest(asked, formulas, plan);
    if (!out.ok()) return out;
    const SolveRequest request = WithHighestInput(asked, *plan);
    out.error = CheckLimitsCanBeMet(request, *formulas, *plan);
    if (!out.ok()) return out;
    out.maxInput = request.maxInput;
    out.maxInputDefaulted = request.maxInput && !asked.maxInput;

    out.solvedFor = SolvedResistors(*plan);
    out.unit = formulas->unit;
    for (const PointFormulas& p : formulas->points) out.points.push_back(p.kind);
    out.reachable = ReachableRanges(*formulas, *plan, request);
    for (Bounds& b : out.reachable)
        if (b.high > 0) b.low = std::max(b.low, 0.0);

    // Widened until the list is shown to hold the best designs of the series.
    std::map<Design, std::optional<Proposal>> figured;
    std::map<Design, ReachedFigures> reached;
    std::map<Design, Proposal> pointsOnly;
    std::vector<Proposal> neighbours;  // of the first search, which also keeps designs far off
    std::vector<SolveNotice> fixedBreaks;
    std::optional<CornerBound> corners;  // made for the first design ranked
    for (double reach = 0;; reach = NextReach(request, out.proposals, reach)) {
        // A list already found holds its designs again in a wider search,
        // so no design bounded above its last can join it: such designs are
        // left out as the search goes (a list of distinct ratios only).
        std::optional<Pruning> pruning;
        if (corners && reach > 0 && ListBound(request, *plan, out.solvedFor, out.proposals))
            pruning = Pruning{&*corners, *ListBound(request, *plan, out.solvedFor, out.proposals)};
        Search search(*formulas, *plan, request, reach, pruning);
        std::vector<Candidate> candidates = Distinct(search.Run(), out.points.size());
        out.proposals =
            Rank(request, *formulas, *plan, out.solvedFor, std::move(candidates), figured, reached, pointsOnly,
                 corners, out.fullyFigured);
        if (reach == 0) {
            neighbours = out.proposals;
            fixedBreaks = search.FixedBreaks();
        }
        if (ShownBest(request, *plan, out.solvedFor, out.proposals, reach) || reach >= kWidestReach ||
            !request.rankByGuaranteedError)
            break;
    }
    // Designs beyond the widest reach still fill a list that is not full.
    const auto top = static_cast<std::size_t>(request.top);
    for (const Proposal& p : neighbours) {
        if (out.proposals.size() >= top) break;
        const auto same = [&](const Proposal& q) {
            return std::equal(q.resistors.begin(), q.resistors.end(), p.resistors.begin(), p.resistors.end(),
                              [](const ProposedResistor& a, const ProposedResistor& b) {
                                  return a.ohms == b.ohms && a.parts == b.parts;
                              });
        };
        if (std::none_of(out.proposals.begin(), out.proposals.end(), same)) out.proposals.push_back(p);
    }
    if (request.rankByGuaranteedError)
        out.proposals = DistinctRatiosFirst(*plan, out.solvedFor, std::move(out.proposals), true);
    for (Proposal& p : out.proposals)
        if (CompleteHysteresis(request, p)) ++out.fullyFigured;
    out.notices = Notices(request, out, fixedBreaks);
    return out;
}

}  // namespace zerandi::design
