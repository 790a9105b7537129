// The analysis reads a hysteresis that runs through a diode as the report
// does: the point set through the diode never passes the other point, so the
// circuit has one threshold where the diode is off and the hysteresis is then
// zero, never negative.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/analysis/analysis_words.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/verdict.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

AnalysisOptions Options(double rtol, std::size_t samples) {
    AnalysisOptions o;
    o.tolerances.referenceDriftPpm = 0;
    o.tolerances.resistorTolerancePercent = rtol;
    o.runMonteCarlo = samples > 0;
    o.monteCarlo.samples = samples;
    return o;
}

const FunctionAnalysis& Named(const DesignAnalysis& a, const std::string& name) {
    const auto f = std::find_if(a.functions.begin(), a.functions.end(),
                                [&](const FunctionAnalysis& x) { return x.name == name; });
    if (f == a.functions.end()) throw std::out_of_range(name);
    return *f;
}

// PFC over-voltage with the plain reference node (VREF × R4 / (R3 + R4)) near
// the diode's drop: across the tolerances D1 conducts for some parts and not
// for others, so the limit runs through the middle of the box.
TEST(OneThreshold, AcrossTheDiodesEdgeTheRangesHoldEverySample) {
    const DesignAnalysis a =
        AnalyseDesign(6, 1, Inputs("T1=2.5 U1=1 T5=300 T6=10 T7=5.1 T8=1 T9=10"), Options(5, 100000));
    ASSERT_TRUE(a.specified.ok());
    const FunctionAnalysis& recovery = Named(a, "recovery");
    const FunctionAnalysis& shutdown = Named(a, "shutdown");
    const FunctionAnalysis& h = *a.Hysteresis();
    for (const FunctionAnalysis* f : {&recovery, &shutdown, &h}) {
        ASSERT_TRUE(f->guaranteed.Bounded()) << f->name;
        EXPECT_LE(f->monteCarlo->maximum, f->guaranteed.maximum.bound) << f->name;
        EXPECT_GE(f->monteCarlo->minimum, f->guaranteed.minimum.bound) << f->name;
        EXPECT_LE(f->corners.maximum, f->guaranteed.maximum.bound) << f->name;
        EXPECT_GE(f->corners.minimum, f->guaranteed.minimum.bound) << f->name;
    }
    // Some parts give hysteresis, the others one threshold; none a negative one.
    EXPECT_GT(h.monteCarlo->maximum, 0);
    EXPECT_EQ(h.monteCarlo->minimum, 0);
    EXPECT_EQ(h.guaranteed.minimum.Extreme(), 0);
    EXPECT_GT(h.guaranteed.maximum.Extreme(), 0);
    // The recovery stays at or below the shutdown point at both ends.
    EXPECT_LE(recovery.guaranteed.maximum.Extreme(), shutdown.guaranteed.maximum.Extreme());
    EXPECT_LE(recovery.guaranteed.minimum.Extreme(), shutdown.guaranteed.minimum.Extreme());
}

// Input over-voltage 4-2 at its initial values: VCC (0 V) lies below VREF, the
// PNP's current would have to flow back through D1. Every analysis sees one
// threshold and says so.
TEST(OneThreshold, AnOffDiodeGivesOneThresholdEverywhere) {
    const DesignAnalysis a = AnalyseDesign(4, 2, Inputs(""), Options(1, 20000));
    ASSERT_TRUE(a.specified.oneThreshold);
    const FunctionAnalysis& recovery = Named(a, "recovery");
    const FunctionAnalysis& shutdown = Named(a, "shutdown");
    const FunctionAnalysis& h = *a.Hysteresis();
    EXPECT_DOUBLE_EQ(recovery.guaranteed.maximum.Extreme(), shutdown.guaranteed.maximum.Extreme());
    EXPECT_DOUBLE_EQ(recovery.guaranteed.minimum.Extreme(), shutdown.guaranteed.minimum.Extreme());
    EXPECT_EQ(recovery.monteCarlo->mean, shutdown.monteCarlo->mean);
    EXPECT_EQ(h.guaranteed.maximum.Extreme(), 0);
    EXPECT_EQ(h.guaranteed.minimum.Extreme(), 0);
    EXPECT_EQ(h.monteCarlo->maximum, 0);
    EXPECT_EQ(h.monteCarlo->minimum, 0);
    EXPECT_EQ(h.spread.sigma, 0);

    EXPECT_TRUE(h.oneThreshold);
    EXPECT_FALSE(recovery.oneThreshold);
    const std::vector<std::string> notes = FunctionNotes(h);
    EXPECT_NE(std::find(notes.begin(), notes.end(), std::string(kOneThresholdText)), notes.end());
    EXPECT_NE(AnalysisJson(a).find(R"("one_threshold":true)"), std::string::npos);
    EXPECT_NE(ExportText(4, 2, {}, &a).find(std::string(kOneThresholdText)), std::string::npos);
}

// Designs whose hysteresis diode stays off over the whole tolerance box: the
// hysteresis is exactly zero, proven so on both sides (no denormal below
// zero), and a limit of "at least 0" passes. Where the diode conducts at some
// corner the least is still exactly zero.
TEST(OneThreshold, AnOffDiodeGivesAHysteresisOfExactlyZero) {
    const struct {
        int family, variant;
        const char* design;
        bool offEverywhere;
    } cases[] = {
        {4, 2, "T1=2.5 U1=1 T5=10 T6=2 T9=100 T12=2 T13=1.8", true},
        {4, 3, "T1=2.5 T5=100 T6=10 T7=1 T8=100 T9=10", true},
        {4, 4, "", true},
        {6, 1, "T1=2.5 T5=100 T6=10 T7=10 T8=1 T9=10", true},
        {7, 1, "T1=2.5 T5=1000 T6=6.8 T7=10 T8=1 T9=10", true},
        {8, 1, "", true},
        {4, 1, "T1=0.3 T5=10 T6=2 T7=100", false},
        {5, 2, "T1=0.3 T5=10 T6=47 T7=10 T8=100", false},
    };
    for (const auto& c : cases) {
        const std::string where = std::to_string(c.family) + "-" + std::to_string(c.variant) + " {" + c.design + "}";
        AnalysisOptions o = Options(1, 0);
        o.limits = {{"hysteresis", {0, INFINITY}}};
        const DesignAnalysis a = AnalyseDesign(c.family, c.variant, Inputs(c.design), o);
        const GuaranteedRange& g = a.Hysteresis()->guaranteed;
        ASSERT_TRUE(g.Bounded()) << where;
        EXPECT_FALSE(std::signbit(g.minimum.bound)) << where << ": " << g.minimum.bound;
        EXPECT_FALSE(std::signbit(g.minimum.Extreme())) << where << ": " << g.minimum.Extreme();
        EXPECT_EQ(g.minimum.Extreme(), 0) << where;
        if (c.offEverywhere) {
            EXPECT_TRUE(g.Rigorous()) << where;
            EXPECT_EQ(g.maximum.bound, 0) << where;
            EXPECT_EQ(g.maximum.Extreme(), 0) << where;
        } else {
            EXPECT_GT(g.maximum.Extreme(), 0) << where;
        }
        EXPECT_EQ(JudgeDesign(a).verdict, Verdict::Pass) << where;
    }
}

// With hysteresis the analysis neither marks nor changes anything.
TEST(OneThreshold, ADesignWithHysteresisIsNotMarked) {
    const DesignAnalysis a = AnalyseDesign(4, 2, Inputs("T1=2.5 U1=1 T5=10 T6=2 T9=100 T12=12.6 T13=11.4"),
                                           Options(1, 0));
    EXPECT_FALSE(a.specified.oneThreshold);
    EXPECT_FALSE(a.Hysteresis()->oneThreshold);
    EXPECT_GT(a.Hysteresis()->guaranteed.minimum.Extreme(), 0);
    EXPECT_EQ(AnalysisJson(a).find("one_threshold"), std::string::npos);
}

}  // namespace
}  // namespace zerandi::analysis
