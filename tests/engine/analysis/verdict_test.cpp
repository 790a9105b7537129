#include <gtest/gtest.h>

#include <cmath>

#include "engine/analysis/verdict.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// As a search leaves it: the value reached, rounded outward, equals it here.
GuaranteedSide Side(double bound, double attained) { return {bound, attained, {}, bound == attained, attained}; }

// One function with limits: its proven bounds (and the values reached) against them.
struct Case {
    const char* what;
    GuaranteedSide minimum, maximum;
    bool unbounded;
    SpecLimits limits;
    bool passes;
};

const Case kCases[] = {
    {"inside", Side(4.95, 4.95), Side(5.05, 5.05), false, {4.9, 5.1}, true},
    {"touching both limits", Side(4.95, 4.95), Side(5.05, 5.05), false, {4.95, 5.05}, true},
    {"below the lower limit", Side(4.95, 4.95), Side(5.05, 5.05), false, {4.97, 5.1}, false},
    {"above the upper limit", Side(4.95, 4.95), Side(5.05, 5.05), false, {4.9, 5.04}, false},
    {"one-sided limit", Side(4.95, 4.95), Side(5.05, 5.05), false, {-INFINITY, 5.1}, true},
    // The proven bound decides, not the value a search happened to reach.
    {"reached inside, proven outside", Side(4.95, 4.95), Side(5.2, 5.05), false, {4.9, 5.1}, false},
    {"not pinned down but proven inside", Side(4.92, 4.95), Side(5.08, 5.05), false, {4.9, 5.1}, true},
    {"no finite bound", Side(-INFINITY, 4.95), Side(5.05, 5.05), false, {4.9, 5.1}, false},
    {"a pole inside the tolerances", Side(4.95, 4.95), Side(5.05, 5.05), true, {4.9, 5.1}, false},
};

TEST(Verdict, AFunctionPassesOnlyWhenItsProvenRangeIsInsideItsLimits) {
    for (const Case& c : kCases) {
        DesignAnalysis a;
        FunctionAnalysis f;
        f.guaranteed.evaluated = true;
        f.guaranteed.unbounded = c.unbounded;
        f.guaranteed.minimum = c.minimum;
        f.guaranteed.maximum = c.maximum;
        f.yield = Yield{c.limits, {}, {}, 0};
        a.functions.push_back(f);
        const DesignVerdict v = JudgeDesign(a);
        ASSERT_EQ(v.functions.size(), 1u) << c.what;
        EXPECT_EQ(v.functions[0].passes, c.passes) << c.what;
        EXPECT_EQ(v.verdict, c.passes ? Verdict::Pass : Verdict::Fail) << c.what;
    }
}

// The output (R1 / R2 + 1) × VREF with exact resistors and VREF 2.5 V ± 1 %
// lies in 4.95 … 5.05 V. One failing point fails the design; a function
// without limits is not judged; the samples are judged apart.
TEST(Verdict, OfAnAnalysedDesign) {
    AnalysisOptions o;
    o.tolerances.resistorTolerancePercent = 0;
    o.tolerances.referenceDriftPpm = 0;
    o.monteCarlo.samples = 20000;
    const DesignInputs inputs = Inputs("T1=2.5 U1=1 T5=10 T6=10");

    EXPECT_EQ(JudgeDesign(AnalyseDesign(1, 2, inputs, o)).verdict, Verdict::NoLimits);

    o.limits = {{"", {4.9, 5.1}}};
    DesignVerdict v = JudgeDesign(AnalyseDesign(1, 2, inputs, o));
    EXPECT_EQ(v.verdict, Verdict::Pass);
    EXPECT_EQ(v.functions.at(0).statisticallyPasses, true);

    // 80 % of the samples lie within 4.97 … 5.05 V: neither passes.
    o.limits = {{"", {4.97, 5.05}}};
    v = JudgeDesign(AnalyseDesign(1, 2, inputs, o));
    EXPECT_EQ(v.verdict, Verdict::Fail);
    EXPECT_EQ(v.functions.at(0).statisticallyPasses, false);

    // Without a Monte Carlo run nothing is said about the samples.
    o.runMonteCarlo = false;
    o.limits = {{"", {4.9, 5.1}}};
    v = JudgeDesign(AnalyseDesign(1, 2, inputs, o));
    EXPECT_EQ(v.verdict, Verdict::Pass);
    EXPECT_FALSE(v.functions.at(0).statisticallyPasses.has_value());
}

// The verdict is taken on the very bounds the report and the JSON print: a
// limit equal to a printed bound passes, one a unit in the last place inside
// it fails, for every point and the hysteresis, with and without a diode that
// conducts.
TEST(Verdict, DecidedOnThePrintedBounds) {
    AnalysisOptions o;
    o.runMonteCarlo = false;
    for (const char* design : {"T1=2.5 U1=1 T5=10 T6=2 T7=100", "T1=2.5 U1=1 T5=10 T6=2 T7=1"}) {
        const DesignAnalysis a = AnalyseDesign(4, 1, Inputs(design), o);
        for (const FunctionAnalysis& f : a.functions) {
            ASSERT_TRUE(f.guaranteed.Bounded()) << design << " " << f.name;
            const double low = f.guaranteed.minimum.Extreme(), high = f.guaranteed.maximum.Extreme();
            const struct {
                SpecLimits limits;
                bool passes;
            } cases[] = {
                {{low, high}, true},
                {{low, INFINITY}, true},
                {{std::nextafter(low, INFINITY), high}, false},
                {{low, std::nextafter(high, -INFINITY)}, false},
            };
            for (const auto& c : cases) {
                DesignAnalysis limited = a;
                for (FunctionAnalysis& g : limited.functions)
                    if (g.name == f.name) g.yield = Yield{c.limits, {}, {}, 0};
                EXPECT_EQ(JudgeDesign(limited).verdict, c.passes ? Verdict::Pass : Verdict::Fail)
                    << design << " " << f.name << " " << c.limits.lower << " … " << c.limits.upper;
            }
        }
    }
}

TEST(Verdict, AnyFailingFunctionFailsTheDesign) {
    DesignAnalysis a;
    for (double upper : {5.1, 5.0}) {
        FunctionAnalysis f;
        f.guaranteed.evaluated = true;
        f.guaranteed.minimum = Side(4.95, 4.95);
        f.guaranteed.maximum = Side(5.05, 5.05);
        f.yield = Yield{{4.9, upper}, {}, {}, 0};
        a.functions.push_back(f);
    }
    a.functions.emplace_back();  // the hysteresis, without limits: not judged
    const DesignVerdict v = JudgeDesign(a);
    EXPECT_EQ(v.verdict, Verdict::Fail);
    ASSERT_EQ(v.functions.size(), 2u);
    EXPECT_TRUE(v.functions[0].passes);
    EXPECT_FALSE(v.functions[1].passes);
}

}  // namespace
}  // namespace zerandi::analysis
