#include <gtest/gtest.h>

#include <random>

#include "engine/analysis/trip_function.h"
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

// A reduced hysteresis is the same function as the difference of the two
// points, everywhere in the tolerance box (±10 %, VD1 and VREF spread), the
// diode's off state aside.
TEST(GuaranteedFigures, ReducedHysteresisIsTheDifferenceOfThePoints) {
    struct Case {
        int family, variant;
        const char* inputs;
    };
    analysis::ToleranceSettings t;
    t.resistorTolerancePercent = 10;
    std::mt19937_64 random(7);
    for (const Case& c : {Case{4, 1, "T1=2.5 T5=120 T6=24 T7=1300"}, Case{4, 2, "T1=2.5 T9=100 T12=15 T13=10"},
                          Case{4, 5, "T1=2.5 T7=200 T8=10 T9=50"}, Case{5, 1, "T1=2.5 T5=300 T6=10 T7=40"},
                          Case{6, 1, "T1=2.5 T5=480 T6=1.5 T7=10 T8=10 T9=220"},
                          Case{7, 1, "T1=2.5 T5=480 T6=1.5 T7=10 T8=10 T9=220"}}) {
        SCOPED_TRACE(testing::Message() << c.family << "-" << c.variant);
        ASSERT_NE(analysis::HysteresisForm(c.family, c.variant), nullptr);
        const analysis::ToleranceModel model = analysis::BuildToleranceModel(c.family, c.variant, Inputs(c.inputs), t);
        const auto reduced = analysis::TripFunction::ReducedHysteresis(model);
        ASSERT_TRUE(reduced.has_value());
        const analysis::TripFunction difference = analysis::TripFunction::All(model).back();
        ASSERT_TRUE(difference.IsHysteresis());
        for (int sample = 0; sample < 200; ++sample) {
            std::vector<double> slots = model.nominalSlots;
            for (const analysis::Quantity& q : model.quantities)
                analysis::ApplyQuantity(q, std::uniform_real_distribution<double>(q.low, q.high)(random), slots.data());
            const Evaluation a = reduced->Evaluate(slots.data()), b = difference.Evaluate(slots.data());
            ASSERT_TRUE(a.ok() && b.ok());
            // With a diode, the hysteresis is zero while it is off.
            const double reducedValue = model.diode ? std::max(0.0, a.value) : a.value;
            EXPECT_NEAR(reducedValue, b.value, 1e-9 * std::max(1.0, std::abs(b.value)));
        }
    }
}

}  // namespace
}  // namespace zerandi::design
