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
    {"one ulp below the guaranteed maximum", Side(4.95, 4.95), Side(5.05, 5.05), false, {4.9, std::nextafter(5.05, 0.0)}, false},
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

FunctionAnalysis Judged(const char* name, std::optional<SpecLimits> limits, bool oneThreshold = false) {
    FunctionAnalysis f;
    f.name = name;
    f.guaranteed.evaluated = true;
    f.guaranteed.minimum = Side(4.95, 4.95);
    f.guaranteed.maximum = Side(5.05, 5.05);
    if (limits) f.yield = Yield{*limits, {}, {}, 0};
    f.oneThreshold = oneThreshold;
    return f;
}

// A verdict counts only the limited functions and says how many went
// without; a design without any limit is not judged, and never passes.
TEST(Verdict, SaysHowManyFunctionsWentUnjudged) {
    const SpecLimits inside{4.9, 5.1}, tight{4.9, 5.0};
    struct Coverage {
        const char* what;
        std::vector<FunctionAnalysis> functions;
        Verdict verdict;
        int unlimited;
        const char* text;
    };
    const Coverage cases[] = {
        {"no limits", {Judged("recovery", {}), Judged("shutdown", {}), Judged("hysteresis", {})}, Verdict::NoLimits, 3,
         "未判定"},
        {"one of three limited", {Judged("recovery", inside), Judged("shutdown", {}), Judged("hysteresis", {})},
         Verdict::Pass, 2, "通过（2 项未给限值）"},
        {"every point limited", {Judged("recovery", inside), Judged("shutdown", inside), Judged("hysteresis", inside)},
         Verdict::Pass, 0, "通过"},
        {"one of two failing", {Judged("recovery", inside), Judged("shutdown", tight), Judged("hysteresis", {})},
         Verdict::Fail, 1, "不通过（1 项未给限值）"},
        // A design with one threshold has no hysteresis to limit.
        {"hysteresis of a one-threshold design",
         {Judged("recovery", inside), Judged("shutdown", inside), Judged("hysteresis", {}, true)}, Verdict::Pass, 0,
         "通过"},
    };
    for (const Coverage& c : cases) {
        DesignAnalysis a;
        a.functions = c.functions;
        const DesignVerdict v = JudgeDesign(a);
        EXPECT_EQ(v.verdict, c.verdict) << c.what;
        EXPECT_EQ(v.unlimited, c.unlimited) << c.what;
        EXPECT_EQ(VerdictText(v), c.text) << c.what;
    }
}

TEST(Verdict, MarginsAreSignedDistancesFromTheProvenBoundsToTheLimits) {
    DesignAnalysis a;
    a.functions = {Judged("", SpecLimits{4.9, 5.0})};
    const FunctionVerdict v = JudgeDesign(a).functions.at(0);
    EXPECT_NEAR(v.lower.value, 0.05, 1e-12);
    EXPECT_NEAR(v.upper.value, -0.05, 1e-12);
    EXPECT_NEAR(v.upper.Percent(), -1.0, 1e-10);
    a.functions = {Judged("", SpecLimits{-INFINITY, 5.1})};
    EXPECT_FALSE(JudgeDesign(a).functions.at(0).lower.Given());
}

TEST(Verdict, OfSeveralDesignsPassesOnlyWhenEveryDesignPassed) {
    const DesignVerdict pass{Verdict::Pass, {}, 1}, fail{Verdict::Fail, {}, 0}, none{Verdict::NoLimits, {}, 2};
    EXPECT_EQ(JudgeAll({pass, pass}).verdict, Verdict::Pass);
    EXPECT_EQ(VerdictText(JudgeAll({pass, pass})), "通过（2 项未给限值）");
    EXPECT_EQ(JudgeAll({pass, none}).verdict, Verdict::NoLimits);
    EXPECT_EQ(JudgeAll({pass, none, fail}).verdict, Verdict::Fail);
    EXPECT_EQ(JudgeAll({}).verdict, Verdict::NoLimits);
}

}  // namespace
}  // namespace zerandi::analysis
