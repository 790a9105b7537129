/*
 * Checks that `Solve`, given a `GuaranteedCornerSearch` with resistors at ±1 %, attaches true
 * extremes to each proposal. For the one-point 1-2 variant, the best proposal's bounds must equal
 * the closed-form corners, and no overlap flag is set. For the two-point 4-1 variant, two bounds
 * come back and the overlap of their windows is reported.
 */
#include <gtest/gtest.h>

#include "engine/design/guaranteed_corners.h"

namespace zerandi::design {
namespace {

TEST(GuaranteedCorners, EveryProposalCarriesTheTrueExtremes) {
    SolveRequest r;
    r.family = 1;
    r.variant = 2;
    r.inputs.Set(NumField::T1, 2.5);
    r.inputs.Set(NumField::U1, 1);
    r.targets = {5.0};
    r.top = 2;
    r.cornerSearch = GuaranteedCornerSearch();  // resistors ±1 %
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok());
    const Proposal& best = out.proposals.at(0);  // 10 k / 10 k gives exactly 5 V
    ASSERT_TRUE(best.guaranteed.has_value());
    ASSERT_EQ(best.guaranteed->size(), 1u);
    const GuaranteedBounds& g = best.guaranteed->front();
    EXPECT_TRUE(g.bounded);
    // (1.01 R1 / (0.99 R2) + 1) × 1.01 × VREF: a little above the specified
    // (1.02 × R1 / R2 + 1) × 1.01 × VREF = 5.1005.
    EXPECT_NEAR(g.maximum, (1.01 / 0.99 + 1) * 1.01 * 2.5, 1e-12);
    // The mirror corner has R1 low, R2 high and VREF low: (0.99 / 1.01 + 1) × 0.99 × 2.5 ≈ 4.901,
    // against the maximum of about 5.101.
    EXPECT_NEAR(g.minimum, (0.99 / 1.01 + 1) * 0.99 * 2.5, 1e-12);
    EXPECT_FALSE(best.guaranteedOverlap.has_value());
}

TEST(GuaranteedCorners, TwoPointVariantsReportWhetherTheTrueWindowsOverlap) {
    SolveRequest r;
    r.family = 4;
    r.variant = 1;
    r.inputs.Set(NumField::T1, 2.5);
    r.inputs.Set(NumField::U1, 1);
    r.targets = {15.0, 15.2};
    r.top = 1;
    r.cornerSearch = GuaranteedCornerSearch();
    const SolveOutcome out = Solve(r);
    ASSERT_TRUE(out.ok());
    const Proposal& p = out.proposals.at(0);
    ASSERT_EQ(p.guaranteed->size(), 2u);
    // The targets are only 0.2 V apart, so the true windows of recovery and shutdown are expected
    // to overlap, and the flag is set to true rather than left empty.
    EXPECT_EQ(p.guaranteedOverlap, true);
}

}  // namespace
}  // namespace zerandi::design
