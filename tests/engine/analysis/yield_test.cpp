#include <gtest/gtest.h>

#include <cmath>

#include "document/json_writer.h"
#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/analysis/design_analysis.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// (R1 / R2 + 1) × VREF with exact resistors and VREF 2.5 V ± 1 %: the output
// is uniform over 4.95 … 5.05 V, sigma 0.05 / √3. Limits 4.97 … 5.05 V hold
// 80 % of it; the nearer limit is 0.03 V from the mean.
TEST(Yield, ByHandForAUniformOutput) {
    AnalysisOptions o;
    o.tolerances.resistorTolerancePercent = 0;
    o.tolerances.referenceDriftPpm = 0;
    o.monteCarlo.samples = 200000;
    o.limits = {{"", {4.97, 5.05}}};
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=1 T5=10 T6=10"), o);
    const FunctionAnalysis& f = a.functions.at(0);
    ASSERT_TRUE(f.yield && f.yield->monteCarlo && f.yield->rss);
    const double sigma = 0.05 / std::sqrt(3.0);
    EXPECT_NEAR(f.yield->monteCarlo->percentInSpec, 80, 0.3);
    EXPECT_NEAR(f.yield->monteCarlo->ppmOut, 200000, 3000);
    EXPECT_DOUBLE_EQ(f.yield->monteCarlo->percentInSpec + f.yield->monteCarlo->ppmOut / 1e4, 100);
    EXPECT_NEAR(f.yield->monteCarlo->cpk, 0.03 / (3 * sigma), 0.01);
    // RSS: normal with the uniform-equivalent sigma, each tail on its own.
    EXPECT_NEAR(f.yield->rssSigma, sigma, 1e-12);
    const double out = 0.5 * std::erfc(0.05 / sigma / std::sqrt(2.0)) + 0.5 * std::erfc(0.03 / sigma / std::sqrt(2.0));
    EXPECT_NEAR(f.yield->rss->ppmOut, 1e6 * out, 1e-6);
    EXPECT_NEAR(f.yield->rss->cpk, 0.03 / (3 * sigma), 1e-12);
    // The limits are marked on the histogram.
    std::vector<std::string> labels;
    for (const HistogramMark& m : f.monteCarlo->histogram.marks) labels.push_back(m.label);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "lower limit"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "upper limit"), labels.end());
}

// One-sided limits, the hysteresis, and the figures in every export.
// The supply VCC ranges over 10 … 15 V while the centre formula reads VCCmax:
// the RSS estimate is centred where the inputs' means put the point (VCC at
// 12.5 V), as the samples are, not at the nominal evaluation, and so agrees
// with the Monte Carlo share within the limits.
TEST(Yield, RssIsCentredOnTheInputsMeans) {
    AnalysisOptions o;
    o.monteCarlo.samples = 200000;
    o.limits = {{"recovery", {26.5, 27.5}}};
    const DesignInputs in = Inputs("T1=2.5 T5=100 T6=10 T9=1 U9=M T12=15 T13=10");
    const DesignAnalysis a = AnalyseDesign(4, 2, in, o);
    const FunctionAnalysis& f = a.functions.at(0);
    const Quantity* vcc = nullptr;
    for (const Quantity& q : a.quantities)
        if (q.name == "VCC") vcc = &q;
    ASSERT_TRUE(vcc);
    EXPECT_EQ(vcc->nominal, 15);
    EXPECT_EQ(vcc->mean, 12.5);
    EXPECT_NE(f.spread.mean, f.spread.nominal);
    ASSERT_TRUE(f.yield && f.yield->monteCarlo && f.yield->rss);
    EXPECT_NEAR(f.monteCarlo->mean, f.spread.mean, 0.05 * f.spread.sigmaUniform);
    EXPECT_NEAR(f.yield->rss->percentInSpec, f.yield->monteCarlo->percentInSpec, 3);
    EXPECT_NE(AnalysisJson(a).find(R"("nominal":)" + ShortestDecimal(f.spread.nominal) + R"(,"mean":)" +
                                   ShortestDecimal(f.spread.mean)),
              std::string::npos);
}

TEST(Yield, OneSidedLimitsAndTheHysteresis) {
    AnalysisOptions o;
    o.monteCarlo.samples = 20000;
    o.limits = {{"hysteresis", {0.1, INFINITY}}, {"shutdown", {-INFINITY, 15.3}}};
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100");
    const DesignAnalysis a = AnalyseDesign(4, 1, in, o);
    EXPECT_FALSE(a.functions.at(0).yield.has_value());  // recovery: no limits given
    const Yield& shutdown = *a.functions.at(1).yield;
    const Yield& hysteresis = *a.Hysteresis()->yield;
    EXPECT_GT(shutdown.monteCarlo->ppmOut, 0);
    EXPECT_LT(shutdown.monteCarlo->percentInSpec, 100);
    // The guaranteed hysteresis stays above the lower limit: nothing is out.
    ASSERT_GT(a.Hysteresis()->guaranteed.minimum.Extreme(), 0.1);
    EXPECT_EQ(hysteresis.monteCarlo->percentInSpec, 100);
    EXPECT_GT(hysteresis.monteCarlo->cpk, 0);
    const std::string json = AnalysisJson(a);
    EXPECT_NE(json.find(R"("yield":{"lower":null,"upper":15.3,"percent_in_spec":)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("yield":{"lower":0.1,"upper":null,"percent_in_spec":100,"ppm_out":0,)"), std::string::npos)
        << json;
    EXPECT_NE(ExportText(4, 1, in, &a).find("合格率 蒙特卡罗"), std::string::npos);
    EXPECT_NE(ExportCsv(4, 1, in, &a).find("\nyield,hysteresis,percent_in_spec,100,,monte_carlo\n"), std::string::npos);
}

// One sample in 20 000 above the limit: the text reads 99.995 %, not a
// rounded 100.0 % beside 50 ppm out.
TEST(Yield, TextNeverRoundsASampleOutToAFullYield) {
    AnalysisOptions o;
    o.monteCarlo.samples = 20000;
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100");
    const double highest = AnalyseDesign(4, 1, in, o).functions.at(1).monteCarlo->maximum;
    o.limits = {{"shutdown", {-INFINITY, std::nextafter(highest, 0.0)}}};
    const DesignAnalysis a = AnalyseDesign(4, 1, in, o);
    ASSERT_EQ(a.functions.at(1).yield->monteCarlo->ppmOut, 50);
    const std::string text = ExportText(4, 1, in, &a);
    EXPECT_NE(text.find("99.995 %"), std::string::npos) << text;
    EXPECT_EQ(text.find("100.0 %"), std::string::npos) << text;
}

}  // namespace
}  // namespace zerandi::analysis
