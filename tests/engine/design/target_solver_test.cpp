#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/design/resistor_series.h"
#include "engine/design/target_solver.h"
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
    ASSERT_TRUE(out.ok()) << out.error;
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
            in.Set(static_cast<NumField>(static_cast<int>(NumField::T5) + solved[i] - 1), series[index[i]]);
            in.SetUnit(static_cast<UnitField>(static_cast<int>(UnitField::U5) + solved[i] - 1), 0);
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
    for (const SolveRequest& r : {Request(1, 2, "T1=2.495", {12.0}, ESeries::E24),
                                  Request(3, 2, "T1=2.5 T7=10 T8=4.7", {1.2}, ESeries::E12),
                                  Request(4, 1, "T1=2.5", {15.0, 16.5}, ESeries::E12),
                                  Request(5, 2, "T1=2.5 T5=10", {12.0, 10.8}, ESeries::E6),
                                  Request(5, 3, "T1=2.5", {10.0, 9.0}, ESeries::E6),
                                  // The recovery resistance has a pole in R4.
                                  Request(8, 1, "T1=2.5 T12=12", {9000.0, 6800.0}, ESeries::E6)}) {
        SCOPED_TRACE(testing::Message() << r.family << "-" << r.variant);
        const SolveOutcome out = Solve(r);
        ASSERT_TRUE(out.ok()) << out.error;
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
    ASSERT_TRUE(out.ok()) << out.error;
    ASSERT_EQ(out.proposals.size(), 10u);
    const std::vector<double> e24 = SeriesValues(ESeries::E24);
    double previous = 0;
    for (const Proposal& p : out.proposals) {
        DesignInputs in = Inputs(c.inputs);
        for (const ProposedResistor& r : p.resistors) {
            EXPECT_NE(std::find(e24.begin(), e24.end(), r.ohms), e24.end()) << r.ohms;
            const int row = static_cast<int>(NumField::T5) + r.resistor - 1;
            in.Set(static_cast<NumField>(row), p.inputs[static_cast<NumField>(row)]);
            in.SetUnit(static_cast<UnitField>(static_cast<int>(UnitField::U5) + r.resistor - 1),
                       p.inputs[static_cast<UnitField>(static_cast<int>(UnitField::U5) + r.resistor - 1)]);
            EXPECT_EQ(in.ResistorOhms(r.resistor), r.ohms);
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
        EXPECT_EQ(p.overlap.has_value(), c.targets.size() == 2);
        EXPECT_GE(p.combinedError, previous);
        previous = p.combinedError;
    }
    // Reached closely: the best is within a few percent of every target.
    EXPECT_LT(out.proposals[0].combinedError, 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    EveryVariant, SolveRoundTrip,
    testing::Values(RoundTrip{1, 2, "T1=2.495", {12}}, RoundTrip{1, 3, "T1=2.495", {3.3}},
                    RoundTrip{2, 2, "T1=2.5", {14}}, RoundTrip{2, 3, "T2=4.8 U2=5.1 G2=5.4", {7}},
                    RoundTrip{2, 4, "T1=2.5", {13.8}}, RoundTrip{3, 1, "T1=2.5", {10.5}},
                    RoundTrip{3, 2, "T1=5", {1.5}}, RoundTrip{3, 3, "T1=2.5", {4.2}},
                    RoundTrip{4, 1, "T1=2.5", {15, 16}}, RoundTrip{4, 2, "T1=2.5 T12=12 T13=11", {14, 15}},
                    RoundTrip{4, 3, "T1=2.5", {9, 10}}, RoundTrip{4, 4, "T1=2.5 T12=12", {10, 12}},
                    RoundTrip{4, 5, "T1=2.5", {15, 17}}, RoundTrip{5, 1, "T1=2.5", {12, 10}},
                    RoundTrip{5, 2, "T1=2.5", {12, 10}}, RoundTrip{5, 3, "T1=2.5", {10, 9}},
                    RoundTrip{6, 1, "T1=2.5", {380, 400}}, RoundTrip{7, 1, "T1=2.5", {400, 380}},
                    RoundTrip{8, 1, "T1=2.5 T12=12", {8000, 6000}}, RoundTrip{9, 1, "T12=12", {10}}));

TEST(TargetSolver, FlagsOverlappingWorstCaseWindows) {
    // 15.0 V and 15.2 V are 1.3 % apart; each window spans about ±2.7 %.
    const SolveOutcome close = Solve(Request(4, 1, "T1=2.5 U1=1", {15.0, 15.2}));
    ASSERT_TRUE(close.ok()) << close.error;
    const Proposal& p = close.proposals.at(0);
    ASSERT_TRUE(p.overlap.has_value());
    EXPECT_TRUE(*p.overlap);
    EXPECT_LE(p.specified[1].minimum, p.specified[0].maximum);

    // 15 V and 18 V lie well apart.
    const SolveOutcome apart = Solve(Request(4, 1, "T1=2.5 U1=1", {15.0, 18.0}));
    ASSERT_TRUE(apart.ok()) << apart.error;
    EXPECT_EQ(apart.proposals.at(0).overlap, false);
    EXPECT_GT(apart.proposals[0].specified[1].minimum, apart.proposals[0].specified[0].maximum);
}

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
    ASSERT_TRUE(out.ok()) << out.error;
    ASSERT_FALSE(out.proposals.empty());
    for (const Proposal& p : out.proposals) EXPECT_EQ(OhmsOf(p, 2), 4990);
    // R1 / R2 = 5 wants 24.95 kΩ: E24 has 24 kΩ and 27 kΩ.
    EXPECT_EQ(OhmsOf(out.proposals[0], 1), 24000);
}

TEST(TargetSolver, PreferredSubsetLimitsTheValues) {
    SolveRequest r = Request(4, 5, "T1=2.5", {15.0, 17.0});
    r.preferredMantissas = {100, 220, 470};
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok()) << out.error;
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

TEST(TargetSolver, CornerSearchIsAskedForEveryProposal) {
    SolveRequest r = Request(1, 2, "T1=2.5", {5.0});
    r.top = 3;
    int calls = 0;
    r.cornerSearch = [&](int family, int variant, const DesignInputs& in) {
        ++calls;
        EXPECT_EQ(family, 1);
        EXPECT_EQ(variant, 2);
        const double c = Calculate(family, variant, in).points.at(0).centre;
        return std::optional<std::vector<GuaranteedBounds>>({{c * 1.1, c * 0.9}});
    };
    const SolveOutcome out = Solve(r);
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(out.proposals.at(0).guaranteed.has_value());
    EXPECT_DOUBLE_EQ(out.proposals[0].guaranteed->at(0).maximum, out.proposals[0].values[0] * 1.1);
}

TEST(TargetSolver, RefusesRequestsItCannotAnswer) {
    struct Case {
        SolveRequest request;
        const char* error;
    };
    SolveRequest fixedUnsolved = Request(1, 2, "", {5.0});
    fixedUnsolved.fixed = {{3, 1000}};
    SolveRequest badRange = Request(1, 2, "", {5.0});
    badRange.dividerCurrent = Bounds{2e-3, 1e-3};
    SolveRequest notInSeries = Request(1, 2, "", {5.0}, ESeries::E12);
    notInSeries.preferredMantissas = {510};
    for (const Case& c : std::vector<Case>{
             {Request(2, 1, "", {6.0}), "family 2 variant 1 has no resistors that set its trip point; there is nothing to solve"},
             {Request(10, 1, "", {12.0}), "family 10 variant 1 has no resistors that set its trip point; there is nothing to solve"},
             {Request(4, 9, "", {1.0, 2.0}), "family 4 variant 9 does not exist"},
             {Request(1, 2, "", {5.0, 6.0}), "family 1 variant 2 takes one target"},
             {Request(4, 1, "", {15.0}), "family 4 variant 1 takes two targets: recovery, then shutdown"},
             {Request(1, 2, "", {0.0}), "a target must be a finite number other than zero"},
             {fixedUnsolved, "R3 is not solved for in family 1 variant 2; set it as an input"},
             {badRange, "the divider current range is empty or negative"},
             {notInSeries, "preferred value 5.1 is not in E12"}}) {
        const SolveOutcome out = Solve(c.request);
        EXPECT_EQ(out.error, c.error);
        EXPECT_TRUE(out.proposals.empty());
    }
}

}  // namespace
}  // namespace zerandi::design
