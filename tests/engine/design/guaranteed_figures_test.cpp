#include <gtest/gtest.h>

#include "engine/design/guaranteed_figures.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::design {
namespace {

TEST(GuaranteedFigures, TheTrueExtremesOfEveryPoint) {
    analysis::ToleranceSettings t;  // resistors ±1 %
    t.referenceDriftPpm = 0;
    const GuaranteedFigures g = ComputeGuaranteed(1, 2, Inputs("T1=2.5 U1=1 T5=10 T6=10"), t);
    ASSERT_EQ(g.points.size(), 1u);
    EXPECT_FALSE(g.hysteresis.has_value());
    EXPECT_TRUE(g.points[0].bounded);
    // (1.01 R1 / (0.99 R2) + 1) × 1.01 × VREF: a little above the specified
    // (1.02 × R1 / R2 + 1) × 1.01 × VREF = 5.1005.
    EXPECT_NEAR(g.points[0].maximum, (1.01 / 0.99 + 1) * 1.01 * 2.5, 1e-12);
    EXPECT_NEAR(g.points[0].minimum, (0.99 / 1.01 + 1) * 0.99 * 2.5, 1e-12);

    // Over −40 … 85 ℃ the reference's 50 ppm/K and R1's 100 ppm/K widen it.
    t.referenceDriftPpm = 50;
    t.temperatureCoefficientPpm[0] = 100;
    const GuaranteedFigures warm = ComputeGuaranteed(1, 2, Inputs("T1=2.5 U1=1 T5=10 T6=10"), t);
    EXPECT_NEAR(warm.points[0].maximum, (1.01 * 1.0065 / 0.99 + 1) * 1.01 * 1.00325 * 2.5, 1e-12);
}

// Input over-voltage 4-1 recovers at 15 V and shuts down at 15.2 V: the
// windows of the two points overlap, yet both move with R1 and R2, so the
// hysteresis (shutdown − recovery) stays positive in every combination.
TEST(GuaranteedFigures, TheHysteresisOfTheSamePartsIsNotTheGapBetweenTheWindows) {
    analysis::ToleranceSettings t;
    const GuaranteedFigures g = ComputeGuaranteed(4, 1, Inputs("T1=2.5 U1=1 T5=120 T6=24 T7=1300"), t);
    ASSERT_EQ(g.points.size(), 2u);
    ASSERT_TRUE(g.hysteresis.has_value());
    EXPECT_LT(g.points[1].minimum, g.points[0].maximum);
    EXPECT_GT(g.hysteresis->minimum, 0.15);
    EXPECT_LT(g.hysteresis->minimum, g.hysteresis->maximum);
}

}  // namespace
}  // namespace zerandi::design
