#include <gtest/gtest.h>

#include <cmath>

#include "engine/analysis/design_analysis.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

const char* kDivider = "T1=2.5 U1=1 T5=10 T6=10";  // (R1 / R2 + 1) × VREF = 5 V

AnalysisOptions Options(std::size_t samples = 0) {
    AnalysisOptions o;
    o.runMonteCarlo = samples > 0;
    o.monteCarlo.samples = samples;
    return o;
}

// R1 ± 0.1 % with 100 ppm/K, R2 ± 1 % with 25 ppm/K, VREF ± 1 % drifting
// 50 ppm/K, over −40 … 85 ℃ (65 K from 25 ℃ at the farthest): each factor
// takes its own extreme, independently of the others.
TEST(PartTolerance, EachPartItsOwnToleranceAndCoefficient) {
    AnalysisOptions o = Options(20000);
    o.tolerances.partTolerancePercent[0] = 0.1;
    o.tolerances.temperatureCoefficientPpm[0] = 100;
    o.tolerances.temperatureCoefficientPpm[1] = 25;
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs(kDivider), o);
    const FunctionAnalysis& f = a.functions.at(0);
    ASSERT_TRUE(f.guaranteed.Rigorous());
    const double r1Up = 1.001 * (1 + 100e-6 * 65), r1Down = 0.999 * (1 - 100e-6 * 65);
    const double r2Up = 1.01 * (1 + 25e-6 * 65), r2Down = 0.99 * (1 - 25e-6 * 65);
    const double vrefUp = 1.01 * (1 + 50e-6 * 65), vrefDown = 0.99 * (1 - 50e-6 * 65);
    EXPECT_NEAR(f.guaranteed.maximum.Extreme(), 2.5 * vrefUp * (r1Up / r2Down + 1), 1e-12);
    EXPECT_NEAR(f.guaranteed.minimum.Extreme(), 2.5 * vrefDown * (r1Down / r2Up + 1), 1e-12);
    // The corners and every sample keep within them.
    EXPECT_NEAR(f.corners.maximum, f.guaranteed.maximum.Extreme(), 1e-12);
    EXPECT_LE(f.monteCarlo->maximum, f.guaranteed.maximum.bound);
    EXPECT_GE(f.monteCarlo->minimum, f.guaranteed.minimum.bound);
    EXPECT_GT(f.monteCarlo->maximum, 2.5 * 1.01 * (1.001 / 0.99 + 1) - 0.02);
}

// A coefficient without a tolerance of its own still moves its part; the
// temperature span decides how far.
TEST(PartTolerance, TheTemperatureSpanSetsTheDrift) {
    AnalysisOptions o = Options();
    o.tolerances.resistorTolerancePercent = 0;
    o.tolerances.referenceDriftPpm = 0;
    o.tolerances.temperatureCoefficientPpm[0] = 200;
    o.tolerances.temperature = {0, 50};  // 25 K either way
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=0 T5=10 T6=10"), o);
    ASSERT_EQ(a.quantities.size(), 1u);
    EXPECT_EQ(a.quantities[0].name, "TC(R1)");
    EXPECT_NEAR(a.functions[0].guaranteed.maximum.Extreme(), 2.5 * (1 + 200e-6 * 25 + 1), 1e-12);
}

// f = (R1 / R2 + 1) × VREF with R1 = R2: by hand the variance shares are
// R1 t1² : R2 t2² : 4 VREF a², each over 9, and R1's coefficient adds its
// own (t × the excursion)². Parts rank by the sum of their shares; the
// advice halves the largest contributor.
TEST(PartTolerance, PartsRankByShareAndTheLargestIsToTighten) {
    AnalysisOptions o = Options();
    o.tolerances.referenceDriftPpm = 0;
    o.tolerances.partTolerancePercent[0] = 2;         // R1 ± 2 %
    o.tolerances.temperatureCoefficientPpm[0] = 100;  // ± 0.65 %
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=0.5 T5=10 T6=10"), o);
    const SpreadEstimate& s = a.functions.at(0).spread;
    const double r1 = 0.02 * 0.02, drift = 0.0065 * 0.0065, r2 = 0.01 * 0.01, vref = 4 * 0.005 * 0.005;
    const double total = r1 + drift + r2 + vref;
    ASSERT_EQ(s.parts.size(), 3u);
    EXPECT_EQ(s.parts[0].part, "R1");
    EXPECT_NEAR(s.parts[0].share, (r1 + drift) / total, 1e-9);
    EXPECT_NEAR(s.parts[0].driftShare, drift / total, 1e-9);
    EXPECT_EQ(s.parts[1].part, "R2");
    ASSERT_TRUE(s.tighten.has_value());
    EXPECT_EQ(s.tighten->quantity, "R1");
    EXPECT_FALSE(s.tighten->drift);
    EXPECT_NEAR(s.tighten->sigmaAfter, s.sigma * std::sqrt(1 - 0.75 * r1 / total), 1e-12);

    // A coefficient that outweighs every tolerance is the one to tighten.
    o.tolerances.partTolerancePercent[0] = 0.1;
    o.tolerances.temperatureCoefficientPpm[0] = 500;
    const DesignAnalysis warm = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=0.1 T5=10 T6=10"), o);
    const SpreadEstimate& hot = warm.functions.at(0).spread;
    ASSERT_TRUE(hot.tighten.has_value());
    EXPECT_EQ(hot.tighten->quantity, "TC(R1)");
    EXPECT_EQ(hot.tighten->part, "R1");
    EXPECT_TRUE(hot.tighten->drift);
}

}  // namespace
}  // namespace zerandi::analysis
