#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/design/guaranteed_figures.h"
#include "engine/design/resistor_series.h"
#include "engine/design/solve_plan.h"
#include "engine/design/target_solver.h"
#include "engine/design/typed_resistor.h"
#include "engine/report.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::design {
namespace {

SolveRequest Request(int family, int variant, const std::string& inputs, std::vector<double> targets,
                     ESeries series = ESeries::E24) {
    SolveRequest r;
    r.family = family;
    r.variant = variant;
    r.inputs = Inputs(inputs);
    r.targets = std::move(targets);
    r.series = series;
    r.rankByGuaranteedError = false;
    return r;
}

double OhmsOf(const Proposal& p, int n) {
    for (const ProposedResistor& r : p.resistors)
        if (r.resistor == n) return r.ohms;
    ADD_FAILURE() << "R" << n << " not proposed";
    return NAN;
}

// 5.00 V from a 2.495 V reference (variant 1-2): (R1 / R2 + 1) × 2.495 = 5
// needs R1 / R2 = 5 / 2.495 − 1 = 1.00401. E24 has no two values whose ratio
// lies between 1 and 1.008 (neighbouring values are 7 % to 15 % apart), so
// equal resistors are best: 2 × 2.495 = 4.99 V, error 4.99 / 5 − 1 = −0.2 %.
// The next ratios are 16 / 15 = 1.0667, giving 2.495 × 31 / 15 = 5.15633 V
// (+3.13 %), and 15 / 16 = 0.9375, giving 2.495 × 1.9375 = 4.83406 V
// (−3.32 %). Equal values at every scale give the same 4.99 V; the one
// nearest the preferred 10 kΩ is kept.
TEST(TargetSolver, FiveVoltsFromA2495Reference) {
    const SolveOutcome out = Solve(Request(1, 2, "T1=2.495 U1=1", {5.0}));
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    EXPECT_EQ(out.solvedFor, (std::vector<int>{1, 2}));
    ASSERT_GE(out.proposals.size(), 3u);

    const Proposal& best = out.proposals[0];
    EXPECT_EQ(OhmsOf(best, 1), 10000);
    EXPECT_EQ(OhmsOf(best, 2), 10000);
    EXPECT_NEAR(best.values[0], 4.99, 1e-12);
    EXPECT_NEAR(best.errors[0], -0.002, 1e-12);
    EXPECT_FALSE(best.overlap.has_value());

    EXPECT_EQ(OhmsOf(out.proposals[1], 1), 16000);
    EXPECT_EQ(OhmsOf(out.proposals[1], 2), 15000);
    EXPECT_NEAR(out.proposals[1].errors[0], 2.495 * 31 / 15 / 5 - 1, 1e-12);
    EXPECT_NEAR(out.proposals[2].values[0], 2.495 * 1.9375, 1e-12);
}

// Against trying every combination: the neighbour search must not miss the best.
double BestByBruteForce(const SolveRequest& r, const std::vector<int>& solved) {
    const std::vector<double> series = SeriesValues(r.series);
    double best = INFINITY;
    std::vector<std::size_t> index(solved.size(), 0);
    for (;;) {
        DesignInputs in = r.inputs;
        for (std::size_t i = 0; i < solved.size(); ++i) {
            in.Set(ResistorValueField(solved[i]), series[index[i]]);
            in.SetUnit(ResistorUnitField(solved[i]), 0);
        }
        const Calculation c = Calculate(r.family, r.variant, in);
        if (c.ok()) {
            double sum = 0;
            for (std::size_t p = 0; p < c.points.size(); ++p) sum += std::pow(c.points[p].centre / r.targets[p] - 1, 2);
            best = std::min(best, std::sqrt(sum));
        }
        std::size_t i = 0;
        while (i < index.size() && ++index[i] == series.size()) index[i++] = 0;
        if (i == index.size()) return best;
    }
}

TEST(TargetSolver, FindsTheSameBestAsTryingEveryCombination) {
    for (const SolveRequest& r :
         {Request(1, 2, "T1=2.495", {12.0}, ESeries::E24), Request(3, 2, "T1=2.5 T7=10 T8=4.7", {1.2}, ESeries::E12),
          Request(4, 1, "T1=2.5", {15.0, 16.5}, ESeries::E12), Request(5, 2, "T1=2.5 T5=10", {12.0, 10.8}, ESeries::E6),
          Request(5, 3, "T1=2.5", {10.0, 9.0}, ESeries::E6),
          // The recovery resistance has a pole in R4.
          Request(8, 1, "T1=2.5 T12=12", {9000.0, 6800.0}, ESeries::E6)}) {
        SCOPED_TRACE(testing::Message() << r.family << "-" << r.variant);
        SolveRequest unlimited = r;
        unlimited.dividerCurrent.reset();
        unlimited.maxPower = unlimited.maxVoltage = INFINITY;
        const SolveOutcome out = Solve(unlimited);
        ASSERT_TRUE(out.ok()) << int(out.error->refusal);
        ASSERT_FALSE(out.proposals.empty());
        EXPECT_NEAR(out.proposals[0].combinedError, BestByBruteForce(r, out.solvedFor), 1e-12);
    }
}

struct RoundTrip {
    int family;
    int variant;
    const char* inputs;
    std::vector<double> targets;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.family << "-" << c.variant; }

class SolveRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Every proposal, typed into the rows as the window would hold it, gives
// exactly the reported values, errors and worst-case lines.
TEST_P(SolveRoundTrip, ReportedFiguresAreWhatTheCalculatorGives) {
    const RoundTrip& c = GetParam();
    const SolveOutcome out = Solve(Request(c.family, c.variant, c.inputs, c.targets));
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_EQ(out.proposals.size(), 10u);
    const std::vector<double> e24 = SeriesValues(ESeries::E24);
    double previous = 0;
    for (const Proposal& p : out.proposals) {
        DesignInputs in = Inputs(c.inputs);
        for (const ProposedResistor& r : p.resistors) {
            EXPECT_NE(std::find(e24.begin(), e24.end(), r.ohms / r.parts), e24.end()) << r.ohms;
            in.Set(ResistorValueField(r.resistor), p.inputs[ResistorValueField(r.resistor)]);
            in.SetUnit(ResistorUnitField(r.resistor), p.inputs[ResistorUnitField(r.resistor)]);
            EXPECT_NEAR(in.ResistorOhms(r.resistor), r.ohms, 1e-12 * r.ohms);
        }
        const Calculation calc = Calculate(c.family, c.variant, in);
        ASSERT_TRUE(calc.ok());
        ASSERT_EQ(p.values.size(), c.targets.size());
        for (std::size_t i = 0; i < c.targets.size(); ++i) {
            EXPECT_EQ(p.values[i], calc.points[i].centre);
            EXPECT_EQ(p.errors[i], calc.points[i].centre / c.targets[i] - 1);
            EXPECT_EQ(p.specified[i].maximum, calc.points[i].maximum);
            EXPECT_EQ(p.specified[i].minimum, calc.points[i].minimum);
        }
        EXPECT_FALSE(p.overlap.has_value());  // judged only with guaranteed figures
        EXPECT_GE(p.combinedError, previous);
        previous = p.combinedError;
    }
    // Reached closely: the best is within a few percent of every target.
    EXPECT_LT(out.proposals[0].combinedError, 0.03);
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, SolveRoundTrip,
                         testing::Values(RoundTrip{1, 2, "T1=2.495", {12}}, RoundTrip{1, 3, "T1=2.495", {3.3}},
                                         RoundTrip{2, 2, "T1=2.5", {14}}, RoundTrip{2, 3, "T2=4.8 U2=5.1 G2=5.4", {7}},
                                         RoundTrip{2, 4, "T1=2.5", {13.8}}, RoundTrip{3, 1, "T1=2.5", {10.5}},
                                         RoundTrip{3, 2, "T1=5", {1.5}}, RoundTrip{3, 3, "T1=2.5", {4.2}},
                                         RoundTrip{4, 1, "T1=2.5", {15, 16}},
                                         RoundTrip{4, 2, "T1=2.5 T12=12 T13=11", {14, 15}},
                                         RoundTrip{4, 3, "T1=2.5", {9, 10}}, RoundTrip{4, 4, "T1=2.5 T12=12", {10, 12}},
                                         RoundTrip{4, 5, "T1=2.5", {15, 17}}, RoundTrip{5, 1, "T1=2.5", {12, 10}},
                                         RoundTrip{5, 2, "T1=2.5", {12, 10}}, RoundTrip{5, 3, "T1=2.5", {10, 9}},
                                         RoundTrip{6, 1, "T1=2.5", {380, 400}}, RoundTrip{7, 1, "T1=2.5", {400, 380}},
                                         RoundTrip{8, 1, "T1=2.5 T12=12", {8000, 6000}},
                                         RoundTrip{9, 1, "T12=12", {10}}));

TEST(TargetSolver, KeepsToTheDividerCurrentAndTotal) {
    SolveRequest current = Request(1, 2, "T1=2.495", {5.0});
    current.dividerCurrent = Bounds{100e-6, 200e-6};  // 25 kΩ … 50 kΩ at 5 V
    const SolveOutcome byCurrent = Solve(current);
    ASSERT_TRUE(byCurrent.ok());
    ASSERT_FALSE(byCurrent.proposals.empty());
    for (const Proposal& p : byCurrent.proposals) {
        EXPECT_GE(p.dividerOhms, 25e3);
        EXPECT_LE(p.dividerOhms, 50e3);
        EXPECT_EQ(p.dividerOhms, OhmsOf(p, 1) + OhmsOf(p, 2));
    }

    // Over-voltage 4-3 watches VI through R4 over R3.
    SolveRequest total = Request(4, 3, "T1=2.5", {9.0, 10.0});
    total.dividerTotal = Bounds{100e3, 120e3};
    const SolveOutcome byTotal = Solve(total);
    ASSERT_TRUE(byTotal.ok());
    ASSERT_FALSE(byTotal.proposals.empty());
    for (const Proposal& p : byTotal.proposals) {
        EXPECT_GE(OhmsOf(p, 3) + OhmsOf(p, 4), 100e3);
        EXPECT_LE(OhmsOf(p, 3) + OhmsOf(p, 4), 120e3);
    }

    SolveRequest impossible = Request(1, 2, "T1=2.495", {5.0});
    impossible.dividerTotal = Bounds{1, 5};
    const SolveOutcome none = Solve(impossible);
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.proposals.empty());
}

TEST(TargetSolver, AFixedResistorIsUsedAsGivenAndTheOthersFollow) {
    SolveRequest r = Request(4, 1, "T1=2.5", {15.0, 16.0});
    r.fixed = {{2, 4990}};  // not an E24 value
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_FALSE(out.proposals.empty());
    for (const Proposal& p : out.proposals) EXPECT_EQ(OhmsOf(p, 2), 4990);
    // R1 / R2 = 5 wants 24.95 kΩ: E24 has 24 kΩ and 27 kΩ.
    EXPECT_EQ(OhmsOf(out.proposals[0], 1), 24000);
}

// A fixed top resistor is a string like any other: 3 MΩ across about
// 650 V (1.5 × 435 V) is 5 parts of 600 kΩ, none over 150 V.
TEST(TargetSolver, AFixedResistorBecomesAStringWhenTheVoltageNeedsIt) {
    SolveRequest r = Request(6, 1, "T1=2.5", {425.0, 435.0});
    r.fixed = {{1, 3e6}};
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_FALSE(out.proposals.empty());
    for (const Proposal& p : out.proposals) {
        const ProposedResistor& top = p.resistors.front();
        EXPECT_EQ(top.ohms, 3e6);
        EXPECT_EQ(top.parts, 5);
        EXPECT_LE(top.load.voltage, 150);
        EXPECT_LE(top.load.power, 0.125);
    }
    EXPECT_EQ(ResistorText(out.proposals[0].resistors.front()), "5 × 600 K");
    for (const SolveNotice& n : out.notices) EXPECT_NE(n.note, SolveNote::FixedBreaksLimit);
}

// A fixed resistor that no string of ten parts keeps within a limit is
// named with the limit, what it takes in the design nearest the targets and
// its string.
TEST(TargetSolver, AFixedResistorOverALimitIsNamed) {
    struct Case {
        double ohms;
        double maxVoltage;
        LoadQuantity quantity;
        double least;  // in each part
        double limit;
    };
    // At 435 V (the highest input) R1 takes about 432.5 V: 10 parts of
    // 300 kΩ 43.25 V each; 10 parts of 10 kΩ 0.187 W each.
    for (const Case& c :
         {Case{3e6, 40, LoadQuantity::Voltage, 43.25, 40}, Case{100e3, 150, LoadQuantity::Power, 0.187, 0.125}}) {
        SolveRequest r = Request(6, 1, "T1=2.5", {425.0, 435.0});
        r.fixed = {{1, c.ohms}};
        r.maxInput = 435;
        r.maxVoltage = c.maxVoltage;
        r.dividerCurrent.reset();
        const SolveOutcome out = Solve(r);
        ASSERT_TRUE(out.ok()) << int(out.error->refusal);
        const auto named = std::find_if(out.notices.begin(), out.notices.end(),
                                        [](const SolveNotice& n) { return n.note == SolveNote::FixedBreaksLimit; });
        ASSERT_NE(named, out.notices.end());
        EXPECT_EQ(named->resistor, 1);
        EXPECT_EQ(named->ohms, c.ohms);
        EXPECT_EQ(named->parts, kMostParts);
        EXPECT_EQ(named->quantity, c.quantity);
        EXPECT_NEAR(named->value, c.least, 0.02 * c.least);
        EXPECT_EQ(named->limit, c.limit);
        // What keeps to the limits lies far off.
        EXPECT_EQ(out.notices.back().note,
                  out.proposals.empty() ? SolveNote::NothingWithinLimits : SolveNote::BestMissesTarget);
    }
}

// Loads hold at the highest operating input too: 5-1 for 90 / 80 V put
// 620 kΩ at 87 V and 0.012 W when only the trip points counted, but a
// 375 V input puts 363 V and 0.21 W across it. Variants whose divider sits
// across a voltage the circuit holds keep to their trip points.
TEST(TargetSolver, LoadsHoldAtTheHighestInput) {
    SolveRequest r = Request(5, 1, "T1=2.5", {90.0, 80.0});
    r.maxInput = 375;
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    EXPECT_EQ(out.maxInput, 375);
    EXPECT_FALSE(out.maxInputDefaulted);
    ASSERT_FALSE(out.proposals.empty());
    for (const Proposal& p : out.proposals) {
        EXPECT_LE(375 / p.dividerOhms, kDefaultDividerCurrent.high);
        for (const ProposedResistor& pr : p.resistors) {
            EXPECT_LE(pr.load.voltage, 150) << pr.resistor;
            EXPECT_LE(pr.load.power, 0.125) << pr.resistor;
        }
        const ProposedResistor& top = p.resistors.at(2);  // R3 over R2
        ASSERT_EQ(top.resistor, 3);
        EXPECT_NEAR(top.load.voltage * top.parts, 375 * top.ohms / p.dividerOhms, 1e-9);
    }

    r.maxInput.reset();
    const SolveOutcome byDefault = Solve(r);
    EXPECT_EQ(byDefault.maxInput, 90 * kDefaultMaxInputFactor);
    EXPECT_TRUE(byDefault.maxInputDefaulted);

    const SolveOutcome held = Solve(Request(1, 2, "T1=2.5", {12.0}));
    EXPECT_FALSE(held.maxInput.has_value());
    EXPECT_FALSE(HasHighestInput(1, 2));
    EXPECT_FALSE(HasHighestInput(8, 1));
    EXPECT_TRUE(HasHighestInput(5, 1));
}

TEST(TargetSolver, PreferredSubsetLimitsTheValues) {
    SolveRequest r = Request(4, 5, "T1=2.5", {15.0, 17.0});
    r.preferredMantissas = {100, 220, 470};
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_FALSE(out.proposals.empty());
    for (const Proposal& p : out.proposals)
        for (const ProposedResistor& pr : p.resistors) {
            const auto m = MantissaOf(pr.ohms);
            EXPECT_TRUE(m == 100 || m == 220 || m == 470) << pr.ohms;
        }
}

TEST(TargetSolver, ProposalsAreDistinctDesignsAndTopIsHonoured) {
    SolveRequest r = Request(4, 3, "T1=2.5", {9.0, 10.0});
    r.top = 4;
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.proposals.size(), 4u);
    for (std::size_t i = 1; i < out.proposals.size(); ++i)
        EXPECT_NE(out.proposals[i].values, out.proposals[i - 1].values);
}

// The same design at another scale is one design, however the candidates
// interleave: 4-1's recovery point depends on R1 / R2 alone, so designs with
// the same ratio and other R3 give recovery values one rounding apart.
TEST(TargetSolver, EachDesignAppearsOnceAtOneScale) {
    SolveRequest r = Request(4, 1, "T1=2.5 U1=1", {15.0, 16.0}, ESeries::E96);
    r.top = 60;
    r.dividerCurrent.reset();
    r.maxPower = INFINITY;
    const SolveOutcome out = Solve(r);
    ASSERT_EQ(out.proposals.size(), 60u);
    for (std::size_t i = 0; i < out.proposals.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const Proposal &a = out.proposals[i], &b = out.proposals[j];
            const bool same =
                std::abs(a.values[0] / b.values[0] - 1) < 1e-12 && std::abs(a.values[1] / b.values[1] - 1) < 1e-12;
            EXPECT_FALSE(same) << i << " and " << j << ": R1 " << OhmsOf(a, 1) << " / " << OhmsOf(b, 1);
        }
}

// PFC over-voltage from 425 V to 435 V with E96: without limits the best
// divider was 16.9 kΩ / 48.7 Ω, 25.7 mA and 11 W in R1 with 435 V across
// it. By default the divider current stays within 10 µA … 1 mA, each
// resistor within 0.125 W and 150 V: R1 becomes a string of equal parts.
TEST(TargetSolver, ProposalsKeepToCurrentPowerAndVoltageLimits) {
    SolveRequest r = Request(6, 1, "T1=2.5 U1=1", {425.0, 435.0}, ESeries::E96);
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_EQ(out.proposals.size(), 10u);
    for (const Proposal& p : out.proposals) {
        for (double v : p.values) {
            EXPECT_GE(v / p.dividerOhms, 10e-6);
            EXPECT_LE(v / p.dividerOhms, 1e-3);
        }
        for (const ProposedResistor& pr : p.resistors) {
            EXPECT_LE(pr.load.voltage, 150) << pr.resistor;
            EXPECT_LE(pr.load.power, 0.125) << pr.resistor;
        }
        const ProposedResistor& top = p.resistors.front();
        ASSERT_EQ(top.resistor, 1);
        EXPECT_GE(top.parts, 3);
        // Each part carries its share of the highest input, 1.5 × 435 V.
        EXPECT_NEAR(top.load.voltage * top.parts, 652.5 * OhmsOf(p, 1) / p.dividerOhms, 1e-9);
        EXPECT_LE(652.5 / p.dividerOhms, 1e-3);
        EXPECT_EQ(ResistorText(top).rfind(std::to_string(top.parts) + " × ", 0), 0u) << ResistorText(top);
        const double each = top.ohms / top.parts;
        EXPECT_TRUE(MantissaOf(each).has_value()) << each;
    }
    // The limits can be moved: parts of 1 W and 1000 V, far more current.
    r.maxVoltage = 1000;
    r.maxPower = 1;
    r.dividerCurrent = Bounds{0, 0.1};
    const SolveOutcome loose = Solve(r);
    ASSERT_FALSE(loose.proposals.empty());
    for (const Proposal& p : loose.proposals)
        for (const ProposedResistor& pr : p.resistors) EXPECT_LE(pr.load.power, 1) << pr.resistor;
    const ResistorLoad best = loose.proposals[0].resistors[0].load;
    EXPECT_TRUE(best.voltage > 150 || best.power > 0.125) << best.voltage << " V " << best.power << " W";
}

// Ranked by guaranteed error: the proposal whose worst combination of
// tolerances lies nearest the target comes first, and no design of the
// series does better (checked on every E12 pair of 1-2).
TEST(TargetSolver, RanksByTheGuaranteedErrorOverEveryTolerance) {
    SolveRequest r = Request(1, 2, "T1=2.495 U1=1", {5.0}, ESeries::E12);
    r.rankByGuaranteedError = true;
    r.top = 5;
    const SolveOutcome out = Solve(r);
    ASSERT_EQ(out.proposals.size(), 5u);
    for (std::size_t i = 0; i < out.proposals.size(); ++i) {
        const Proposal& p = out.proposals[i];
        ASSERT_TRUE(p.guaranteedError.has_value());
        EXPECT_GE(*p.guaranteedError, std::abs(p.errors[0]));
        const GuaranteedBounds& g = p.guaranteed->points.at(0);
        EXPECT_DOUBLE_EQ(*p.guaranteedError, std::max(std::abs(g.maximum / 5 - 1), std::abs(g.minimum / 5 - 1)));
        if (i > 0) {
            EXPECT_GE(*p.guaranteedError, *out.proposals[i - 1].guaranteedError);
        }
    }
    double best = INFINITY;
    const std::vector<double> e12 = SeriesValues(ESeries::E12);
    for (double r1 : e12)
        for (double r2 : e12) {
            if (5 / (r1 + r2) > 1e-3 || 5 / (r1 + r2) < 10e-6) continue;
            DesignInputs in = r.inputs;
            SetResistor(in, 1, r1);
            SetResistor(in, 2, r2);
            const GuaranteedBounds g = ComputeGuaranteed(1, 2, in, r.tolerances).points.at(0);
            best = std::min(best, std::max(std::abs(g.maximum / 5 - 1), std::abs(g.minimum / 5 - 1)));
        }
    EXPECT_NEAR(*out.proposals[0].guaranteedError, best, 1e-12);
}

// The two points move with the same resistors: their windows may overlap
// while the hysteresis stays well above zero in every combination.
TEST(TargetSolver, OverlapIsJudgedByTheGuaranteedHysteresis) {
    SolveRequest pfc = Request(6, 1, "T1=2.5 U1=1", {425.0, 435.0}, ESeries::E96);
    pfc.rankByGuaranteedError = true;
    pfc.top = 3;
    const SolveOutcome apart = Solve(pfc);
    ASSERT_FALSE(apart.proposals.empty());
    for (const Proposal& p : apart.proposals) {
        EXPECT_LE(p.specified[1].minimum, p.specified[0].maximum);  // the windows overlap
        ASSERT_TRUE(p.guaranteed->hysteresis.has_value());
        EXPECT_GT(p.guaranteed->hysteresis->minimum, 5);
        EXPECT_EQ(p.overlap, Overlap::Apart);
    }
    // The PFC detector's hysteresis comes through R5 and its diode, from the
    // diode drop less the threshold node's voltage. With the node at 0.45 V
    // (R3 = 4.5 K, R4 = 1 K) the drop's spread of 0.3 … 0.5 V can cancel it.
    SolveRequest close = Request(6, 1, "T1=2.5 U1=1 T7=4.5 T8=1", {400.0, 401.0});
    close.rankByGuaranteedError = true;
    close.top = 1;
    const SolveOutcome meet = Solve(close);
    ASSERT_FALSE(meet.proposals.empty());
    EXPECT_LE(meet.proposals[0].guaranteed->hysteresis->minimum, 0);
    EXPECT_EQ(meet.proposals[0].overlap, Overlap::Overlapping);
}

// The hysteresis of 6-1 is bounded as --analyze bounds it: 4 × 120 K /
// 1.5 K / 220 K at ±5 % keeps 4.052 … 8.623 V (a cruder bound once read
// −0.285 and called it overlapping). Overlap is claimed only on a proven
// bound; every proposal says which way it was proven, or that it was not.
TEST(TargetSolver, OverlapIsClaimedOnlyOnAProvenBound) {
    SolveRequest r = Request(6, 1, "T1=2.5 T7=10 T8=10", {395.0, 400.0});
    r.rankByGuaranteedError = true;
    r.tolerances.resistorTolerancePercent = 5;
    r.top = 3;
    DesignInputs design = r.inputs;
    SetResistor(design, 1, 480e3);
    SetResistor(design, 2, 1.5e3);
    SetResistor(design, 5, 220e3);
    const GuaranteedBounds h = *ComputeGuaranteed(6, 1, design, r.tolerances).hysteresis;
    EXPECT_TRUE(h.rigorous);
    EXPECT_NEAR(h.minimum, 4.052, 1e-3);
    EXPECT_NEAR(h.maximum, 8.623, 1e-3);
    EXPECT_GT(h.minimumProven, 0);

    const SolveOutcome out = Solve(r);
    ASSERT_EQ(out.proposals.size(), 3u);
    for (const Proposal& p : out.proposals) {
        ASSERT_TRUE(p.overlap.has_value());
        const GuaranteedBounds& g = *p.guaranteed->hysteresis;
        switch (*p.overlap) {
        case Overlap::Apart: EXPECT_GT(g.minimumProven, 0); break;
        case Overlap::Overlapping: EXPECT_LE(g.minimumReached, 0); break;
        case Overlap::Unproven: EXPECT_TRUE(g.minimumProven <= 0 && g.minimumReached > 0); break;
        }
    }
}

int RankOf(const Proposal& p) {
    return !p.overlap || *p.overlap == Overlap::Apart ? 0 : *p.overlap == Overlap::Overlapping ? 1 : 2;
}

// A design proven apart ranks above every other, whatever their errors:
// at ±10 % the closest designs for 200.8 / 207.5 V keep only 0.07 V of
// hysteresis nominally, while 2 × 750 K / 9.1 K / 100 K keeps 3.5 V or more.
TEST(TargetSolver, ProvenApartRanksFirst) {
    SolveRequest r = Request(6, 1, "T1=2.5 T7=10 T8=10", {200.8, 207.5});
    r.rankByGuaranteedError = true;
    r.tolerances.resistorTolerancePercent = 10;
    const SolveOutcome out = Solve(r);
    ASSERT_EQ(out.proposals.size(), 10u);
    EXPECT_EQ(out.proposals[0].overlap, Overlap::Apart);
    for (std::size_t i = 1; i < out.proposals.size(); ++i) {
        const Proposal &before = out.proposals[i - 1], &p = out.proposals[i];
        EXPECT_LE(RankOf(before), RankOf(p)) << i;
        if (RankOf(before) == RankOf(p)) {
            EXPECT_LE(*before.guaranteedError, *p.guaranteedError) << i;
        }
    }
    DesignInputs known = r.inputs;
    SetResistor(known, 1, 1.5e6);
    SetResistor(known, 2, 9.1e3);
    SetResistor(known, 5, 100e3);
    EXPECT_GE(ComputeGuaranteed(6, 1, known, r.tolerances).hysteresis->minimumProven, 3.5);
}

// The least guaranteed error of any design of the series proven apart (any
// design for one point), every combination tried: nominal errors first, the
// guaranteed figures worked out in that order until none can do better.
double BestGuaranteedByBruteForce(const SolveRequest& r, const std::vector<int>& solved) {
    const std::vector<double> series = SeriesValues(r.series);
    const VariantFormulas& formulas = *FindFormulas(r.family, r.variant);
    SymbolValues values = BindSymbols(r.inputs);
    std::vector<std::pair<double, std::vector<double>>> designs;  // worst nominal error, ohms per solved
    std::vector<std::size_t> index(solved.size(), 0);
    for (;;) {
        std::vector<double> ohms;
        for (std::size_t i = 0; i < solved.size(); ++i) {
            ohms.push_back(series[index[i]]);
            SetResistorSymbol(values, solved[i], ohms.back());
        }
        double worst = 0;
        for (std::size_t p = 0; p < formulas.points.size(); ++p) {
            const Evaluation e = formulas.points[p].centre.Evaluate(values);
            worst = e.ok() ? std::max(worst, std::abs(e.value / r.targets[p] - 1)) : INFINITY;
        }
        if (std::isfinite(worst)) designs.emplace_back(worst, ohms);
        std::size_t i = 0;
        while (i < index.size() && ++index[i] == series.size()) index[i++] = 0;
        if (i == index.size()) break;
    }
    std::sort(designs.begin(), designs.end());
    double best = INFINITY;
    for (const auto& [worst, ohms] : designs) {
        if (worst >= best) break;
        DesignInputs in = r.inputs;
        for (std::size_t i = 0; i < solved.size(); ++i) SetResistor(in, solved[i], ohms[i]);
        const GuaranteedFigures g = ComputeGuaranteed(r.family, r.variant, in, r.tolerances);
        if (g.hysteresis && !(g.hysteresis->minimumProven > 0 && g.hysteresis->minimumReached > 0)) continue;
        best = std::min(best, GuaranteedError(g.points, r.targets));
    }
    return best;
}

// Exhaustive in its own ranking: the best proposal is the best of every
// combination of the series, for two- and three-resistor variants over E24
// and E96 (the third resistor of 6-1 held for E96, to keep the count down).
TEST(TargetSolver, BestGuaranteedIsTheBestOfEveryCombination) {
    SolveRequest pfc96 = Request(6, 1, "T1=2.5", {425.0, 435.0}, ESeries::E96);
    pfc96.fixed = {{2, 2.21e3}};
    SolveRequest pfc96Held = pfc96;
    pfc96Held.inputs = Inputs("T1=2.5 T6=2.21");
    for (auto [r, held] : {std::pair{Request(1, 2, "T1=2.495 U1=1", {12.0}), Request(1, 2, "T1=2.495 U1=1", {12.0})},
                           std::pair{Request(3, 1, "T1=2.5", {5.0}, ESeries::E96),
                                     Request(3, 1, "T1=2.5", {5.0}, ESeries::E96)},
                           std::pair{Request(4, 1, "T1=2.5 U1=1", {15.0, 16.5}),
                                     Request(4, 1, "T1=2.5 U1=1", {15.0, 16.5})},
                           std::pair{pfc96, pfc96Held}}) {
        SCOPED_TRACE(testing::Message() << r.family << "-" << r.variant << " " << SeriesName(r.series));
        r.rankByGuaranteedError = true;
        r.top = 1;
        r.dividerCurrent.reset();
        r.maxPower = r.maxVoltage = INFINITY;
        held.fixed.clear();
        const SolveOutcome out = Solve(r);
        ASSERT_TRUE(out.ok()) << int(out.error->refusal);
        ASSERT_FALSE(out.proposals.empty());
        std::vector<int> varied;
        for (int n : out.solvedFor)
            if (r.fixed.empty() || n != r.fixed[0].resistor) varied.push_back(n);
        held.tolerances = r.tolerances;
        EXPECT_NEAR(*out.proposals[0].guaranteedError, BestGuaranteedByBruteForce(held, varied), 1e-12);
    }
}

// 4 × 191 K / 2.21 K / 16.2 K (guaranteed error 0.0556086) was once left
// out of a list pre-filtered by nominal error that began at 0.0557387.
TEST(TargetSolver, NoBetterDesignIsLeftOutOfTheList) {
    SolveRequest r = Request(6, 1, "T1=2.5", {425.0, 435.0}, ESeries::E96);
    r.rankByGuaranteedError = true;
    r.top = 1;
    const SolveOutcome out = Solve(r);
    ASSERT_FALSE(out.proposals.empty());
    EXPECT_LE(*out.proposals[0].guaranteedError, 0.0556087);
}

// With the default inputs the two points of 4-4 coincide for every design:
// each overlaps, and every design of one divider ties at its guaranteed
// error whatever its R5. The tied designs keep the order of their values,
// and only those listed need their hysteresis searched (about a second a
// design); every tied design was once figured in full.
TEST(TargetSolver, DesignsTiedWhereThePointsMeetAreNotAllSearchedInFull) {
    SolveRequest r = Request(4, 4, "T1=2.5", {10.0, 12.0}, ESeries::E6);
    r.rankByGuaranteedError = true;
    r.top = 3;
    const SolveOutcome out = Solve(r);
    ASSERT_EQ(out.proposals.size(), 3u);
    for (const Proposal& p : out.proposals) {
        EXPECT_EQ(p.overlap, Overlap::Overlapping);
        EXPECT_EQ(*p.guaranteedError, *out.proposals[0].guaranteedError);
    }
    EXPECT_LT(OhmsOf(out.proposals[0], 5), OhmsOf(out.proposals[1], 5));
    EXPECT_LT(OhmsOf(out.proposals[1], 5), OhmsOf(out.proposals[2], 5));
    EXPECT_LE(out.fullyFigured, 2u * out.proposals.size());
}

// One ratio at several scales is one design: over E192, 4 × 223 K / 2.58 K,
// 3 × 189 K / 1.64 K, 4 × 1.02 M / 11.8 K and 4 × 121 K / 1.4 K (R1 / R2 =
// 345.7, R5 = 16 K) once filled the first, second, third and fifth places;
// over E96 4 × 191 K / 2.21 K, 4 × 140 K / 1.62 K and 4 × 121 K / 1.4 K (R5 =
// 16.2 K) three of the first four. Every distinct ratio comes first, further
// scales of one only after them; the best stays first.
TEST(TargetSolver, DistinctRatiosComeFirst) {
    for (const auto& [series, top, best] :
         {std::tuple{ESeries::E192, 10u, 0.0554972}, std::tuple{ESeries::E96, 30u, 0.0556087}}) {
        SCOPED_TRACE(SeriesName(series));
        SolveRequest r = Request(6, 1, "T1=2.5", {425.0, 435.0}, series);
        r.rankByGuaranteedError = true;
        r.top = static_cast<int>(top);
        const SolveOutcome out = Solve(r);
        ASSERT_EQ(out.proposals.size(), top);
        EXPECT_LE(*out.proposals[0].guaranteedError, best);
        const auto sameRatio = [](const Proposal& a, const Proposal& b) {
            const double scale = OhmsOf(b, 2) / OhmsOf(a, 2), r5 = OhmsOf(b, 5) / OhmsOf(a, 5);
            const bool pair = std::abs(OhmsOf(b, 1) / OhmsOf(b, 2) / (OhmsOf(a, 1) / OhmsOf(a, 2)) - 1) <= 1e-3;
            return pair && (std::abs(r5 - 1) <= 1e-3 || std::abs(r5 / scale - 1) <= 1e-3);
        };
        std::size_t distinct = 0;
        bool seenFurther = false;
        for (std::size_t i = 0; i < out.proposals.size(); ++i) {
            bool further = false;
            for (std::size_t j = 0; j < i; ++j) further = further || sameRatio(out.proposals[j], out.proposals[i]);
            EXPECT_FALSE(seenFurther && !further) << i << ": a distinct ratio after a further scale";
            // Each part of the list by its guaranteed error.
            if (i > 0 && further == seenFurther) {
                EXPECT_GE(*out.proposals[i].guaranteedError, *out.proposals[i - 1].guaranteedError) << i;
            }
            seenFurther = seenFurther || further;
            distinct += further ? 0 : 1;
        }
        EXPECT_GE(distinct, 10u);
    }
}

// An over-voltage detector recovers below its shutdown point: recovery
// 16.5 V above shutdown 15 V is said, with the swap that would do.
TEST(TargetSolver, SaysWhenTheTargetsAreInTheWrongOrder) {
    const SolveOutcome wrong = Solve(Request(4, 1, "T1=2.5 U1=1", {16.5, 15.0}));
    ASSERT_TRUE(wrong.ok()) << int(wrong.error->refusal);
    ASSERT_FALSE(wrong.notices.empty());
    const SolveNotice& n = wrong.notices[0];
    EXPECT_EQ(n.note, SolveNote::TargetsInWrongOrder);
    EXPECT_EQ(n.target, 16.5);
    EXPECT_EQ(n.otherTarget, 15.0);
    EXPECT_EQ(n.hysteresisSign, -1);
    for (const SolveNotice& swapped : Solve(Request(4, 1, "T1=2.5 U1=1", {15.0, 16.5})).notices)
        EXPECT_NE(swapped.note, SolveNote::TargetsInWrongOrder);
    // An under-voltage detector the other way round.
    EXPECT_EQ(Solve(Request(5, 1, "T1=2.5", {10.0, 12.0})).notices.at(0).note, SolveNote::TargetsInWrongOrder);
}

// 3-2 trips at ((R2 / R1 + 1) / (R4 / R3 + 1) − R2 / R1) × VREF, below zero
// for large R2 / R1: only the range above zero is offered as reachable, and
// a design whose point lies at zero or below is marked and ranked last.
TEST(TargetSolver, TripPointsAtZeroOrBelowNeverTrip) {
    SolveRequest r = Request(3, 2, "T1=2.5 T7=10 T8=4.7", {0.01}, ESeries::E6);
    r.top = 40;
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    EXPECT_EQ(out.reachable.at(0).low, 0);
    bool seenNever = false;
    for (const Proposal& p : out.proposals) {
        EXPECT_EQ(p.neverTrips, p.values[0] <= 0);
        if (seenNever) {
            EXPECT_TRUE(p.neverTrips);
        }
        seenNever = seenNever || p.neverTrips;
    }
    EXPECT_TRUE(seenNever);
}

TEST(TargetSolver, SaysWhenATargetCannotBeReached) {
    const SolveOutcome out = Solve(Request(1, 2, "T1=2.5", {2.0}));
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.reachable.size(), 1u);
    EXPECT_NEAR(out.reachable[0].low, 2.5, 1e-3);
    ASSERT_FALSE(out.notices.empty());
    const SolveNotice& n = out.notices[0];
    EXPECT_EQ(n.note, SolveNote::TargetOutOfReach);
    EXPECT_EQ(n.point, 0);
    EXPECT_EQ(n.target, 2.0);
    EXPECT_NEAR(n.reach.low, 2.5, 1e-3);
    EXPECT_TRUE(Solve(Request(1, 2, "T1=2.5", {5.0})).notices.empty());
}

// Only the mantissa 1 of E24: 2.5 × (1 + 10^k) gives 5 V, 27.5 V, 252.5 V …
// A 6 V target is met at best by 5 V, 16.7 % low; a 30 V one by 27.5 V.
TEST(TargetSolver, SaysWhenTheBestProposalMissesItsTarget) {
    SolveRequest six = Request(1, 2, "T1=2.5", {6.0});
    six.preferredMantissas = {100};
    six.rankByGuaranteedError = true;
    const SolveOutcome out = Solve(six);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    ASSERT_FALSE(out.proposals.empty());
    ASSERT_EQ(out.notices.size(), 1u);
    EXPECT_EQ(out.notices[0].note, SolveNote::BestMissesTarget);
    EXPECT_NEAR(out.notices[0].error, 5.0 / 6 - 1, 1e-12);

    // The loads are those of the design's own trip point, 27.5 V, not of
    // the 30 V target: R1 takes 25 V.
    SolveRequest thirty = six;
    thirty.targets = {30.0};
    thirty.dividerCurrent.reset();
    const SolveOutcome off = Solve(thirty);
    ASSERT_FALSE(off.proposals.empty());
    EXPECT_NEAR(off.proposals[0].values[0], 27.5, 1e-9);
    EXPECT_NEAR(off.proposals[0].resistors[0].load.voltage, 25, 1e-9);

    // Within 1 % and inside its guaranteed window, nothing to say.
    SolveRequest near = Request(1, 2, "T1=2.495 U1=1", {5.0});
    near.rankByGuaranteedError = true;
    EXPECT_TRUE(Solve(near).notices.empty());
}

// A string has at most kMostParts parts: 97.5 V across R1 with 9.5 V a part
// would take 11, so what keeps to the limit trips well below the target,
// and says so.
TEST(TargetSolver, AStringHasAtMostTenParts) {
    SolveRequest r = Request(1, 2, "T1=2.5", {100.0});
    r.dividerCurrent.reset();
    r.maxVoltage = 9.5;
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << int(out.error->refusal);
    for (const Proposal& p : out.proposals) {
        EXPECT_LE(p.resistors[0].parts, kMostParts);
        EXPECT_LE(p.resistors[0].load.voltage, 9.5);
    }
    ASSERT_FALSE(out.notices.empty());
    EXPECT_TRUE(out.notices.back().note == SolveNote::BestMissesTarget ||
                out.notices.back().note == SolveNote::NothingWithinLimits);
}

// A search reports the share done, ending at all of it, and stops when
// told to, proposing nothing.
TEST(TargetSolver, ReportsProgressAndCanBeCancelled) {
    SolveRequest r = Request(6, 1, "T1=2.5 U1=1", {425.0, 435.0}, ESeries::E24);
    r.rankByGuaranteedError = true;
    std::vector<double> shares;
    analysis::RunControl control;
    control.progress = [&](double share) { shares.push_back(share); };
    const SolveOutcome whole = Solve(r, control);
    ASSERT_FALSE(whole.proposals.empty());
    EXPECT_FALSE(whole.cancelled);
    ASSERT_FALSE(shares.empty());
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1);

    std::atomic<bool> cancel{false};
    control.cancel = &cancel;
    control.progress = [&](double share) {
        if (share > 0.1) cancel = true;
    };
    const SolveOutcome stopped = Solve(r, control);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.proposals.empty());
    EXPECT_TRUE(stopped.notices.empty());
}

// Refused with a code and the data a front end words it from.
TEST(TargetSolver, RefusesRequestsItCannotAnswer) {
    using enum SolveRefusal;
    struct Case {
        SolveRequest request;
        SolveRequestError error;
    };
    SolveRequest fixedUnsolved = Request(1, 2, "", {5.0});
    fixedUnsolved.fixed = {{3, 1000}};
    SolveRequest badRange = Request(1, 2, "", {5.0});
    badRange.dividerCurrent = Bounds{2e-3, 1e-3};
    SolveRequest badTotal = Request(1, 2, "", {5.0});
    badTotal.dividerTotal = Bounds{-1, 1e3};
    SolveRequest notInSeries = Request(1, 2, "", {5.0}, ESeries::E12);
    notInSeries.preferredMantissas = {100, 510};
    SolveRequest tooMany = Request(1, 2, "", {5.0});
    tooMany.top = kMostProposals + 1;
    // A voltage limit this small once overflowed the part count.
    SolveRequest tinyVoltage = Request(1, 2, "T1=2.5 U1=0", {5.0});
    tinyVoltage.maxVoltage = 1.1641532190824998e-09;
    SolveRequest tinyPower = Request(4, 2, "T1=2.5 T12=15", {12.0, 10.0});
    tinyPower.maxPower = 1e-15;
    SolveRequest railVoltage = Request(4, 2, "T1=2.5 T12=15", {12.0, 10.0});
    railVoltage.maxVoltage = 10;
    SolveRequest highCurrent = Request(1, 2, "T1=2.5", {5.0});
    highCurrent.dividerCurrent = Bounds{1, 2};
    SolveRequest hugeFixed = Request(1, 2, "", {5.0});
    hugeFixed.fixed = {{2, 1e306}};
    SolveRequest tinyFixed = Request(1, 2, "", {5.0});
    tinyFixed.fixed = {{2, 1e-320}};
    SolveRequest noPower = Request(1, 2, "", {5.0});
    noPower.maxPower = 0;
    SolveRequest heldInput = Request(1, 2, "", {5.0});
    heldInput.maxInput = 10;
    SolveRequest zeroInput = Request(4, 1, "", {15.0, 16.0});
    zeroInput.maxInput = 0;
    SolveRequest lowInput = Request(4, 4, "T1=2.5", {10.0, 12.0});
    lowInput.maxInput = 5;
    SolveRequest noVoltage = Request(1, 2, "", {5.0});
    noVoltage.maxVoltage = NAN;
    for (const Case& c : std::vector<Case>{
             {Request(2, 1, "", {6.0}), SolveRequestError::Of(NothingToSolve)},
             {Request(10, 1, "", {12.0}), SolveRequestError::Of(NothingToSolve)},
             {Request(4, 9, "", {1.0, 2.0}), SolveRequestError::Of(NoSuchVariant)},
             {Request(1, 2, "", {5.0, 6.0}), SolveRequestError::Of(WrongTargetCount).WithCount(1)},
             {Request(4, 1, "", {15.0}), SolveRequestError::Of(WrongTargetCount).WithCount(2)},
             {Request(1, 2, "", {0.0}), SolveRequestError::Of(TargetNotPositive).WithValue(0)},
             {Request(3, 2, "T1=2.5 T7=10 T8=4.7", {-1.0}), SolveRequestError::Of(TargetNotPositive).WithValue(-1)},
             {fixedUnsolved, SolveRequestError::Of(FixedNotSolved).WithResistor(3)},
             {badRange, SolveRequestError::Of(DividerCurrentRangeEmpty).WithRange(Bounds{2e-3, 1e-3})},
             {badTotal, SolveRequestError::Of(DividerTotalRangeEmpty).WithRange(Bounds{-1, 1e3})},
             {notInSeries, SolveRequestError::Of(PreferredNotInSeries).WithCount(510)},
             {tooMany, SolveRequestError::Of(ProposalCountOutOfRange).WithCount(kMostProposals + 1)},
             {tinyVoltage, SolveRequestError::Of(VoltageLimitUnmet)
                               .WithCount(kMostParts)
                               .WithValue(5)
                               .WithLimit(1.1641532190824998e-09)},
             {tinyPower, SolveRequestError::Of(PowerLimitUnmet).WithResistor(5).WithValue(2.25e-05).WithLimit(1e-15)},
             {railVoltage, SolveRequestError::Of(RailVoltageOverLimit).WithResistor(5).WithValue(15).WithLimit(10)},
             {highCurrent,
              SolveRequestError::Of(DividerCurrentUnmet).WithValue(5).WithRange(Bounds{5 / 110e6, 5 / 20.0})},
             {hugeFixed,
              SolveRequestError::Of(FixedOutOfRange).WithResistor(2).WithValue(1e306).WithRange(kFixedResistorOhms)},
             {tinyFixed,
              SolveRequestError::Of(FixedOutOfRange).WithResistor(2).WithValue(1e-320).WithRange(kFixedResistorOhms)},
             {noPower, SolveRequestError::Of(PowerLimitNotPositive).WithValue(0)},
             {heldInput, SolveRequestError::Of(MaxInputNotApplicable)},
             {zeroInput, SolveRequestError::Of(MaxInputNotPositive).WithValue(0)},
             {lowInput, SolveRequestError::Of(MaxInputBelowTarget).WithValue(5).WithLimit(12)},
         }) {
        const SolveOutcome out = Solve(c.request);
        ASSERT_TRUE(out.error.has_value()) << int(c.error.refusal);
        EXPECT_EQ(out.error->refusal, c.error.refusal);
        EXPECT_EQ(*out.error, c.error) << int(c.error.refusal) << " " << out.error->value << " " << out.error->range.low
                                       << " " << out.error->range.high;
        EXPECT_TRUE(out.proposals.empty());
    }
    const SolveOutcome nan = Solve(noVoltage);
    ASSERT_TRUE(nan.error.has_value());
    EXPECT_EQ(nan.error->refusal, VoltageLimitNotPositive);
}

}  // namespace
}  // namespace zerandi::design
