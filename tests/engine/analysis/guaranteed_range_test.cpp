#include <gtest/gtest.h>

#include <cmath>

#include "document/json_writer.h"
#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/analysis/analysis_words.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/interval.h"
#include "engine/analysis/random_source.h"
#include "engine/report.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// Resistors and the reference vary; the diode drop and the reference's drift
// over temperature do not.
AnalysisOptions Options(double rtol, std::size_t samples = 0) {
    AnalysisOptions o;
    o.tolerances.referenceDriftPpm = 0;
    o.tolerances.resistorTolerancePercent = rtol;
    o.tolerances.diodeDropSpread = 0;
    o.runMonteCarlo = samples > 0;
    o.monteCarlo.samples = samples;
    return o;
}

// The reported extremes are rounded outward: never inside the exact extreme
// of the formula, which long double gives closer than double does. The
// divider 2.5 V × (1 + R1 / R2) peaks at VREF+ R1+ R2- and dips at the
// opposite corner; in double the corner's value can land an ulp inside.
TEST(GuaranteedRange, ReportedExtremesLieOutsideTheExactOnes) {
    RandomSource random(12);
    for (int i = 0; i < 64; ++i) {
        const double vref = random.Uniform(1, 5), r1 = random.Uniform(0.1, 900), r2 = random.Uniform(0.1, 900);
        const double rtol = random.Uniform(0.1, 5), a = random.Uniform(0.1, 2);
        const DesignInputs in = Inputs("T1=" + ShortestDecimal(vref) + " U1=" + ShortestDecimal(a) +
                                       " T5=" + ShortestDecimal(r1) + " T6=" + ShortestDecimal(r2));
        const DesignAnalysis d = AnalyseDesign(1, 2, in, Options(rtol));
        const GuaranteedRange& g = d.functions.at(0).guaranteed;
        ASSERT_TRUE(g.Rigorous());
        // The corners of the model's own box, whose ends are doubles.
        const auto end = [&](const char* name, bool high) -> long double {
            const Quantity* q = nullptr;
            for (const Quantity& candidate : d.quantities)
                if (candidate.name == name) q = &candidate;
            return q ? (high ? q->high : q->low) : 0;
        };
        const long double exactMax = end("VREF", true) * (1 + end("R1", true) / end("R2", false));
        const long double exactMin = end("VREF", false) * (1 + end("R1", false) / end("R2", true));
        const long double slack = 1e-18L * exactMax;  // long double's own rounding
        EXPECT_GE(static_cast<long double>(g.maximum.Extreme()) + slack, exactMax) << i;
        EXPECT_LE(static_cast<long double>(g.minimum.Extreme()) - slack, exactMin) << i;
        EXPECT_LE(g.maximum.Extreme(), g.maximum.bound);
        EXPECT_GE(g.minimum.Extreme(), g.minimum.bound);
    }
}

// A reported extreme against a value reached in double arithmetic: the same
// up to its outward rounding (a few dozen ulps), never inside it.
::testing::AssertionResult OutwardOf(double reported, double reached, bool maximum) {
    const double outward = maximum ? reported - reached : reached - reported;
    if (outward >= 0 && outward <= 1e-13 * std::abs(reached)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << reported << " is not " << reached << " rounded outward";
}

// Outward rounding: the enclosure of x op y holds the exact result, which
// long double (64-bit mantissa) gives closer than double does.
TEST(Interval, EnclosesTheExactResultOfEveryOperation) {
    RandomSource random(5);
    for (int i = 0; i < 2000; ++i) {
        const double a = random.Uniform(-10, 10), b = random.Uniform(1, 10) * (i % 2 ? 1 : -1);
        const Interval x = Interval::Point(a), y = Interval::Point(b);
        const long double la = a, lb = b;
        for (const auto& [z, exact] :
             {std::pair{x + y, la + lb}, {x - y, la - lb}, {x * y, la * lb}, {x / y, la / lb}}) {
            EXPECT_LE(static_cast<long double>(z.lo), exact) << a << " " << b;
            EXPECT_GE(static_cast<long double>(z.hi), exact) << a << " " << b;
            EXPECT_LT(z.Width(), 1e-14 * (std::abs(a) + std::abs(b) + 1));
        }
    }
    const Interval product = Interval{-2, 3} * Interval{-5, 4};  // the extremes come from both signs
    EXPECT_LE(product.lo, -15);
    EXPECT_GE(product.hi, 12);
}

// PFC over-voltage at ±20 %: the hysteresis (shutdown − recovery) is not
// monotonic in R3. Every corner stays below 1.12292 V, while R3 = 4.96 k
// inside its range gives 1.13398 V: the true maximum, proven by the interval
// enclosure and never beaten by a dense Monte Carlo run.
TEST(GuaranteedRange, FindsAnExtremeInsideTheToleranceBox) {
    const DesignAnalysis a = AnalyseDesign(6, 1, Inputs("T1=2.5 U1=1 T5=5 T6=10 T7=5 T8=10 T9=5"), Options(20, 200000));
    const FunctionAnalysis& h = *a.Hysteresis();
    const GuaranteedRange& g = h.guaranteed;
    ASSERT_TRUE(g.Rigorous());
    EXPECT_NEAR(h.corners.maximum, 1.122916667, 1e-9);
    EXPECT_NEAR(g.maximum.Extreme(), 1.133980342, 1e-9);
    EXPECT_GE(g.maximum.bound, g.maximum.attained);
    EXPECT_LE(g.maximum.bound - g.maximum.attained, kGuaranteedAgreement * g.maximum.bound);
    const Quantity& r3 = a.quantities.at(2);
    ASSERT_EQ(r3.name, "R3");
    EXPECT_GT(g.maximum.at.at(2), r3.low);
    EXPECT_LT(g.maximum.at.at(2), r3.high);
    // The minimum is a corner, as the corner search has it.
    EXPECT_TRUE(OutwardOf(g.minimum.Extreme(), h.corners.minimum, false));
    // Recomputed with the calculator along R3, the other parts where the
    // maximum has them: the scan peaks there, above every corner.
    double scanned = -INFINITY;
    for (int i = 0; i <= 2000; ++i) {
        DesignInputs in = Inputs("T1=2.5 U1=1 T5=6 T6=8 T8=12 T9=4 T7=" + std::to_string(4 + 2.0 * i / 2000));
        in.Set(NumField::T1, g.maximum.at.at(5));
        const Calculation c = Calculate(6, 1, in);
        scanned = std::max(scanned, c.points[1].centre - c.points[0].centre);
    }
    EXPECT_LE(scanned, g.maximum.bound);
    EXPECT_NEAR(scanned, g.maximum.attained, 1e-6);
    // No sample goes beyond the proven bounds.
    for (const FunctionAnalysis& f : a.functions) {
        EXPECT_LE(f.monteCarlo->maximum, f.guaranteed.maximum.bound) << f.name;
        EXPECT_GE(f.monteCarlo->minimum, f.guaranteed.minimum.bound) << f.name;
    }
}

// The fixed corner formula is judged against the true extreme, not the best corner.
// The transistor detector 2-3 (zener 5.1 V ± 5 %, R2 / R3 = 2.2) varies
// its VBE by default, by the formula sheet's temperature table.
TEST(GuaranteedRange, DefaultSpreadsCoverTheTransistorAndDiodeDrops) {
    AnalysisOptions o;
    o.runMonteCarlo = false;
    const DesignAnalysis a = AnalyseDesign(2, 3, Inputs("T2=4.845 U2=5.1 G2=5.355 T6=2.2 T7=1"), o);
    const GuaranteedRange& g = a.functions.at(0).guaranteed;
    EXPECT_NEAR(g.minimum.Extreme(), 4.845 + (2.2 * 0.99 / 1.01 + 1) * 0.49, 1e-9);
    EXPECT_NEAR(g.maximum.Extreme(), 5.355 + (2.2 * 1.01 / 0.99 + 1) * 0.81, 1e-9);
    const ToleranceModel pfc = BuildToleranceModel(6, 1, {}, {});  // held: Find points into it
    const Quantity* vd1 = pfc.Find("VD1");
    ASSERT_NE(vd1, nullptr);
    EXPECT_DOUBLE_EQ(vd1->low, 0.3);
    EXPECT_DOUBLE_EQ(vd1->high, 0.5);
    const std::string text = ExportText(2, 3, {}, &a);
    EXPECT_NE(text.find("VBE/VQBE 偏差 ±0.1600 V"), std::string::npos) << text;
}

TEST(GuaranteedRange, ChecksTheSpecifiedBoundsAgainstTheTrueExtremes) {
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=1 T5=10 T6=10"), Options(1));
    const FunctionAnalysis& f = a.functions.at(0);
    EXPECT_TRUE(f.guaranteed.Rigorous());
    EXPECT_TRUE(OutwardOf(f.guaranteed.maximum.Extreme(), 2.5 * 1.01 * (1.01 / 0.99 + 1), true));
    EXPECT_EQ(f.maximumCheck, BoundCheck::Inside);
    EXPECT_EQ(f.minimumCheck, BoundCheck::Outside);
}

// The reference and its drift act on one value: where the extreme needs
// more than the reference's tolerance, the drift supplies the rest, and the
// reported combination says so.
TEST(GuaranteedRange, NamesTheCombinationThatReachesTheExtreme) {
    AnalysisOptions o = Options(1);
    o.tolerances.referenceDriftPpm = 50;
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=1 T5=10 T6=10"), o);
    const FunctionAnalysis& f = a.functions.at(0);
    ASSERT_TRUE(f.guaranteed.Rigorous());
    const auto plain = [](double x, std::string_view) { return std::to_string(x); };
    EXPECT_EQ(GuaranteedPlace(a, f, f.guaranteed.maximum, plain), "R1+ R2- VREF+ TC(VREF)+");
    EXPECT_EQ(GuaranteedPlace(a, f, f.guaranteed.minimum, plain), "R1- R2+ VREF- TC(VREF)-");
    EXPECT_TRUE(OutwardOf(f.guaranteed.maximum.Extreme(), f.corners.maximum, true));
}

// Over-temperature recovery whose divisor is zero for the nominal design: a
// pole inside the tolerances. No bound, and nothing says "inside".
const char* kBalancedBridge = "T1=2 U1=0 T5=1 T6=1024 U6=R T7=1 T8=1024 U8=R T12=2";

TEST(GuaranteedRange, APoleInsideTheTolerancesLeavesTheRangeUnbounded) {
    const DesignInputs in = Inputs(kBalancedBridge);
    const DesignAnalysis a = AnalyseDesign(8, 1, in, Options(1));
    const FunctionAnalysis& recovery = a.functions.at(0);
    EXPECT_TRUE(recovery.guaranteed.unbounded);
    EXPECT_FALSE(recovery.guaranteed.Rigorous());
    EXPECT_FALSE(a.functions.at(1).guaranteed.unbounded);  // the shutdown point divides by no difference

    // A design whose divisor only comes near zero at the edge of the box is bounded.
    const DesignAnalysis near =
        AnalyseDesign(8, 1, Inputs("T1=2 U1=0 T5=1 T6=950 U6=R T7=1 T8=1024 U8=R T12=2"), Options(1));
    EXPECT_FALSE(near.functions.at(0).guaranteed.unbounded);
    EXPECT_TRUE(near.functions.at(0).guaranteed.Rigorous());

    const std::string json = AnalysisJson(a);
    EXPECT_NE(json.find(R"("guaranteed":{"min":null,"max":null,"rigorous":false,"unbounded":true})"), std::string::npos)
        << json;
    const std::string text = ExportText(8, 1, in, &a);
    EXPECT_NE(text.find("保证范围  无界  公差范围内除数经过零"), std::string::npos) << text;
    EXPECT_NE(text.find("说明：公差范围内除数经过零：保证范围无界"), std::string::npos) << text;
    EXPECT_EQ(text.find("不是真实最大值"), std::string::npos) << text;
}

TEST(GuaranteedRange, JsonCarriesTheContract) {
    const DesignAnalysis a = AnalyseDesign(4, 1, Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100"), Options(1));
    const std::string json = AnalysisJson(a);
    for (const char* key : {R"("guaranteed":{"min":)", R"("rigorous":true,"unbounded":false)", R"("nominal":)",
                            R"("guaranteed_min":)", R"("guaranteed_max":)", R"("max_at":{"R1":)"})
        EXPECT_NE(json.find(key), std::string::npos) << key << "\n" << json;
}

}  // namespace
}  // namespace zerandi::analysis
