// The design search against trying every design with the divider top as a
// string of every length from one part to kMostParts: no design within the
// request's limits may beat the search's best proposal.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/design/guaranteed_figures.h"
#include "engine/design/resistor_load.h"
#include "engine/design/resistor_series.h"
#include "engine/design/solve_plan.h"
#include "engine/design/target_solver.h"
#include "engine/design/typed_resistor.h"
#include "engine/report.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::design {
namespace {

SolveRequest Request(int family, int variant, const std::string& inputs, std::vector<double> targets,
                     ESeries series) {
    SolveRequest r;
    r.family = family;
    r.variant = variant;
    r.inputs = Inputs(inputs);
    r.targets = std::move(targets);
    r.series = series;
    r.top = 1;
    return r;
}

// A value per resistor R1 … R7, by number.
template <class T>
struct ByResistor {
    std::array<T, kResistorCount + 1> at{};
    T& operator[](int n) { return at[static_cast<std::size_t>(n)]; }
    const T& operator[](int n) const { return at[static_cast<std::size_t>(n)]; }
};

bool Reads(const PointFormulas& p, int resistor) {
    const auto& used = p.centre.UsedSymbols();
    const auto symbol = static_cast<Symbol>(static_cast<int>(Symbol::R1) + resistor - 1);
    return std::find(used.begin(), used.end(), symbol) != used.end();
}

// Every design of the series whose worst nominal error lies below `bound`:
// the resistors in the plan's order, a point checked as soon as every solved
// resistor it reads is set, the divider top a string of 1 … kMostParts.
class BruteForce {
public:
    BruteForce(const SolveRequest& r, std::vector<int> varied, double bound)
        : r_(r),
          formulas_(*FindFormulas(r.family, r.variant)),
          plan_(*FindSolvePlan(r.family, r.variant)),
          varied_(std::move(varied)),
          series_(SeriesValues(r.series)),
          values_(BindSymbols(r.inputs)),
          bound_(bound) {
        for (int n = 1; n <= kResistorCount; ++n) ohms_[n] = r.inputs.ResistorOhms(n), parts_[n] = 1;
        if (plan_.input == DividerInput::Rises)
            maxInput_ = r.maxInput.value_or(kDefaultMaxInputFactor * *std::max_element(r.targets.begin(), r.targets.end()));
        rail_ = RailVoltage(formulas_, plan_, values_);
        for (const SolveStep& s : plan_.steps)
            if (std::find(varied_.begin(), varied_.end(), s.resistor) != varied_.end()) order_.push_back(s.resistor);
    }

    // The least guaranteed error of a design within the limits (proven apart
    // for two points); infinite when none lies below the bound.
    double Best() {
        Assign(0);
        std::sort(designs_.begin(), designs_.end());
        double best = INFINITY;
        for (const Design& d : designs_) {
            if (d.worst >= best) break;
            DesignInputs in = r_.inputs;
            for (int n : varied_) SetResistor(in, n, d.ohms[n]);
            // The points first; the dearer hysteresis only for a design they keep in the running.
            const double error = GuaranteedError(
                ComputeGuaranteed(r_.family, r_.variant, in, r_.tolerances, kProposalBoxBudget, false).points,
                r_.targets);
            if (error >= best) continue;
            const GuaranteedFigures g = ComputeGuaranteed(r_.family, r_.variant, in, r_.tolerances);
            if (g.hysteresis && !(g.hysteresis->minimumProven > 0 && g.hysteresis->minimumReached > 0)) continue;
            best = std::min(best, GuaranteedError(g.points, r_.targets));
        }
        return best;
    }

private:
    struct Design {
        double worst;
        ByResistor<double> ohms;
        bool operator<(const Design& o) const { return worst < o.worst; }
    };

    void Assign(std::size_t i) {
        if (i == order_.size()) return Finish();
        const int n = order_[i];
        const int most = n == plan_.dividerTop ? kMostParts : 1;
        for (int parts = 1; parts <= most; ++parts) {
            for (double each : series_) {
                ohms_[n] = each * parts;
                parts_[n] = parts;
                SetResistorSymbol(values_, n, ohms_[n]);
                if (!Settled(i)) Assign(i + 1);
            }
        }
    }

    // A point read only by resistors set so far already misses by the bound.
    bool Settled(std::size_t i) const {
        for (std::size_t p = 0; p < formulas_.points.size(); ++p) {
            bool later = false;
            for (std::size_t k = i + 1; k < order_.size(); ++k) later = later || Reads(formulas_.points[p], order_[k]);
            if (later) continue;
            const Evaluation e = formulas_.points[p].centre.Evaluate(values_);
            if (!e.ok() || !(std::abs(e.value / r_.targets[p] - 1) < bound_)) return true;
        }
        return false;
    }

    void Finish() {
        std::vector<double> points;
        double worst = 0;
        for (std::size_t p = 0; p < formulas_.points.size(); ++p) {
            const Evaluation e = formulas_.points[p].centre.Evaluate(values_);
            if (!e.ok()) return;
            points.push_back(e.value);
            worst = std::max(worst, std::abs(e.value / r_.targets[p] - 1));
        }
        if (!(worst < bound_) || !WithinLimits(points)) return;
        Design d{worst, {}};
        for (int n : varied_) d.ohms[n] = ohms_[n];
        designs_.push_back(d);
    }

    bool WithinLimits(const std::vector<double>& points) const {
        const double total = ohms_[plan_.dividerTop] + ohms_[plan_.dividerBottom];
        std::vector<double> inputs = points;
        if (maxInput_) inputs.push_back(*maxInput_);
        double stress = 0;
        for (double v : inputs) {
            const double volts = DividerVoltage(plan_, values_, v);
            stress = std::max(stress, volts);
            if (r_.dividerCurrent && !r_.dividerCurrent->Contains(volts / total)) return false;
        }
        for (int n : SolvedResistors(plan_)) {
            const ResistorLoad load = LoadOf(plan_, n, ohms_[n], parts_[n], total, stress, rail_);
            if (load.voltage > r_.maxVoltage || load.power > r_.maxPower) return false;
        }
        return true;
    }

    const SolveRequest& r_;
    const VariantFormulas& formulas_;
    const SolvePlan& plan_;
    const std::vector<int> varied_;
    const std::vector<double> series_;
    SymbolValues values_;
    const double bound_;
    ByResistor<double> ohms_;
    ByResistor<int> parts_;
    std::optional<double> maxInput_;
    double rail_ = 0;
    std::vector<int> order_;
    std::vector<Design> designs_;
};

// The search's best against every design: none better, and the best it
// found is among them. `held`: a solved resistor kept at the search's own
// value, to keep the count of designs down.
void ExpectNoneBetter(const SolveRequest& r, int held = 0) {
    SCOPED_TRACE(testing::Message() << r.family << "-" << r.variant << " " << SeriesName(r.series) << " "
                                    << r.targets[0]);
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_FALSE(out.proposals.empty());
    const Proposal& best = out.proposals[0];
    ASSERT_TRUE(best.guaranteedError);
    std::vector<int> varied;
    SolveRequest brute = r;
    for (const ProposedResistor& p : best.resistors) {
        if (p.resistor == held) SetResistor(brute.inputs, p.resistor, p.ohms);
        else varied.push_back(p.resistor);
    }
    const bool apart = !best.overlap || *best.overlap == Overlap::Apart;
    if (!apart) return;  // no design of the series is proven apart: nothing to compare
    const double found = BruteForce(brute, varied, *best.guaranteedError + 1e-9).Best();
    EXPECT_NEAR(*best.guaranteedError, found, 1e-12);
}

// Three requests whose best proposal is a string longer than its voltage
// needs; once only the fewest parts and one more were tried.
TEST(StringSearch, EveryStringLengthIsTried) {
    struct Case {
        SolveRequest request;
        int parts;
        double error;
    };
    for (const Case& c : {
             Case{Request(1, 3, "T1=1.24 U1=0.5", {181.3}, ESeries::E96), 9, 0.028156},
             Case{Request(7, 1, "T1=2.5 U1=1 T7=1 T8=1", {188.4, 175.8}, ESeries::E24), 9, 0.051157},
             Case{Request(6, 1, "T1=2.5 U1=1 T7=10 T8=10", {109, 184.3}, ESeries::E96), 5, 0.107946},
         }) {
        const SolveOutcome out = Solve(c.request);
        ASSERT_FALSE(out.proposals.empty());
        const Proposal& best = out.proposals[0];
        EXPECT_NEAR(*best.guaranteedError, c.error, 1e-6);
        EXPECT_EQ(best.resistors[0].parts, c.parts);
        // The tool itself accepts the string as given.
        SolveRequest fixed = c.request;
        fixed.fixed.push_back({best.resistors[0].resistor, best.resistors[0].ohms});
        const SolveOutcome again = Solve(fixed);
        ASSERT_FALSE(again.proposals.empty());
        EXPECT_EQ(*again.proposals[0].guaranteedError, *best.guaranteedError);
    }
}

TEST(StringSearch, NoStringDesignBeatsTheBestOfTheThreeRequests) {
    ExpectNoneBetter(Request(1, 3, "T1=1.24 U1=0.5", {181.3}, ESeries::E96));
    ExpectNoneBetter(Request(7, 1, "T1=2.5 U1=1 T7=1 T8=1", {188.4, 175.8}, ESeries::E24));
    // The divider's bottom held, as the search found it.
    ExpectNoneBetter(Request(6, 1, "T1=2.5 U1=1 T7=10 T8=10", {109, 184.3}, ESeries::E96), 2);
}

// Random high-voltage requests, where the divider top is a string: two
// resistors over E96 and E24, three over E24.
TEST(StringSearch, NoStringDesignBeatsTheBestOfRandomRequests) {
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> volts(160, 420);
    const auto v = [&] { return std::round(volts(random) * 10) / 10; };
    ExpectNoneBetter(Request(1, 2, "T1=2.495 U1=1", {v()}, ESeries::E96));
    for (int i = 0; i < 2; ++i) {
        ExpectNoneBetter(Request(1, 2, "T1=2.495 U1=1", {v()}, ESeries::E24));
        const double a = v(), b = v();
        ExpectNoneBetter(Request(6, 1, "T1=2.5 U1=1 T7=10 T8=10", {a, a * 1.04}, ESeries::E24));
        ExpectNoneBetter(Request(7, 1, "T1=2.5 U1=1 T7=1 T8=1", {b * 1.07, b}, ESeries::E24));
    }
}

}  // namespace
}  // namespace zerandi::design
