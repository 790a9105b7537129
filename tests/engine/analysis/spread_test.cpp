#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/random_source.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// The reference varies by its tolerance alone, not by its drift over temperature.
AnalysisOptions Options(Distribution d, std::size_t samples, std::uint64_t seed = 1) {
    AnalysisOptions o;
    o.tolerances.referenceDriftPpm = 0;
    o.monteCarlo = {.samples = samples, .seed = seed, .distribution = d};
    return o;
}

const char* kEqualDivider = "T1=2.5 U1=1 T5=10 T6=10";

// f = (R1/R2 + 1) × VREF with R1 = R2: contributions VREF·t/3 from each
// resistor and 2·VREF·a/3 from VREF, so the variance shares are 1/6, 1/6, 2/3
// and the normalised sensitivities 0.5, −0.5 and 1.
TEST(Spread, SensitivitiesByHand) {
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs(kEqualDivider), Options(Distribution::Uniform, 0));
    const SpreadEstimate& s = a.functions.at(0).spread;
    ASSERT_EQ(s.sensitivities.size(), 3u);
    EXPECT_EQ(s.Dominant(), "VREF");
    EXPECT_NEAR(s.sensitivities[0].share, 2.0 / 3, 1e-12);
    EXPECT_NEAR(s.sensitivities[0].normalised, 1, 1e-12);
    for (std::size_t i : {1u, 2u}) {
        const QuantitySensitivity& r = s.sensitivities[i];
        EXPECT_NEAR(r.share, 1.0 / 6, 1e-12) << r.quantity;
        EXPECT_NEAR(r.normalised, r.quantity == "R1" ? 0.5 : -0.5, 1e-12) << r.quantity;
    }
    EXPECT_NEAR(s.sigma, 2.5 * 0.01 / 3 * std::sqrt(6.0), 1e-12);
}

// Small symmetric tolerances: the RSS sigma (tolerance = 3 sigma) is what a
// normal Monte Carlo run gives, and √3 times it what a uniform one gives. The
// design keeps D1 well in conduction, so both points are smooth functions.
TEST(Spread, RssAgreesWithMonteCarlo) {
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100");
    for (Distribution d : {Distribution::Normal, Distribution::Uniform}) {
        const DesignAnalysis a = AnalyseDesign(4, 3, in, Options(d, 40000));
        for (const FunctionAnalysis& f : a.functions) {
            if (f.name == "hysteresis") continue;
            const double expected = d == Distribution::Normal ? f.spread.sigma : f.spread.sigmaUniform;
            EXPECT_NEAR(f.monteCarlo->sigma / expected, 1, 0.03) << f.name;
            EXPECT_NEAR(f.monteCarlo->mean, f.spread.nominal, 0.1 * f.spread.sigma) << f.name;
        }
    }
}

// The normal draws are cut at the tolerance (3 sigma), which leaves their
// sigma 1.34 % below tolerance / 3, as the outputs say: one quantity alone
// (VREF ± 1 %) shows it.
TEST(Spread, TruncatedNormalSpreadsAboutOnePointThreePercentLess) {
    const DesignAnalysis a = AnalyseDesign(1, 1, Inputs("T1=2.5 U1=1"), Options(Distribution::Normal, 400000));
    const FunctionAnalysis& f = a.functions.at(0);
    const double cut = std::sqrt(1 - 6 * std::exp(-4.5) / std::sqrt(2 * std::numbers::pi) / std::erf(3 / std::sqrt(2.0)));
    EXPECT_NEAR(cut, 0.9866, 1e-4);
    EXPECT_NEAR(f.monteCarlo->sigma / f.spread.sigma, cut, 0.003);
}

// Every sample lies within the guaranteed corners of a monotonic function, and
// the normal run's 0.135 % and 99.865 % points sit near mean ∓ 3 sigma.
TEST(Spread, MonteCarloStaysWithinTheCorners) {
    const DesignAnalysis a = AnalyseDesign(6, 1, Inputs("T1=2.5 U1=1 T5=300 T6=10 T7=10 T8=10 T9=100"),
                                           Options(Distribution::Normal, 20000));
    for (const FunctionAnalysis& f : a.functions) {
        const SampleStatistics& m = *f.monteCarlo;
        EXPECT_GE(m.minimum, f.corners.minimum) << f.name;
        EXPECT_LE(m.maximum, f.corners.maximum) << f.name;
        EXPECT_NEAR(m.p00135, m.mean - 3 * m.sigma, 0.3 * m.sigma) << f.name;
        EXPECT_NEAR(m.p99865, m.mean + 3 * m.sigma, 0.3 * m.sigma) << f.name;
        std::uint64_t counted = 0;
        for (std::uint64_t c : m.histogram.counts) counted += c;
        EXPECT_EQ(counted, m.Valid()) << f.name;
    }
}

// The histogram spans the guaranteed bounds (every sample lies within them)
// and the marks close to them, so a window can draw them on it; its bins are
// fixed before the samples stream past, and every sample is counted once.
TEST(Spread, HistogramTakesInTheMarkedBounds) {
    for (std::size_t samples : {std::size_t{2000}, std::size_t{50000}}) {
        const DesignAnalysis a = AnalyseDesign(1, 2, Inputs(kEqualDivider), Options(Distribution::Normal, samples));
        const FunctionAnalysis& f = a.functions.at(0);
        const Histogram& h = f.monteCarlo->histogram;
        EXPECT_EQ(h.marks.size(), 4u);
        EXPECT_NEAR(h.low, std::min(f.corners.minimum, f.specified->minimum), 1e-12);
        EXPECT_NEAR(h.high, std::max(f.corners.maximum, f.specified->maximum), 1e-12);
        std::uint64_t counted = h.below + h.above;
        for (std::uint64_t c : h.counts) counted += c;
        EXPECT_EQ(counted, samples);
        EXPECT_EQ(h.below + h.above, 0u);
    }
}

// Without a proven range (a pole inside the tolerances) the first samples set
// the bins; later ones beyond them are counted below or above.
TEST(Spread, HistogramWithoutBoundsCountsWhatFallsOutside) {
    AnalysisOptions o = Options(Distribution::Uniform, 30000);
    o.tolerances.resistorTolerancePercent = 5;
    const DesignAnalysis a = AnalyseDesign(8, 1, Inputs("T1=2 U1=0 T5=1 T6=1024 U6=R T7=1 T8=1024 U8=R T12=2"), o);
    const FunctionAnalysis& recovery = a.functions.at(0);
    ASSERT_TRUE(recovery.guaranteed.unbounded);
    const Histogram& h = recovery.monteCarlo->histogram;
    std::uint64_t counted = h.below + h.above;
    for (std::uint64_t c : h.counts) counted += c;
    EXPECT_EQ(counted, recovery.monteCarlo->Valid());
    EXPECT_GT(h.below + h.above, 0u);  // near a pole the tails reach far
}

// A point with a pole inside its tolerances, or one that latches, gets no
// mean, sigma or percentiles: only the share of samples that latch or lie
// beyond the pole. The balanced bridge has its pole at the nominal design, so
// about half the samples lie beyond it; the latching design (−1109 ohm at the
// centre) has all of them there.
TEST(Spread, UnboundedOrLatchingPointsReportOnlyTheShareBeyond) {
    struct Case {
        const char* inputs;
        double lowestShare, highestShare;
    };
    for (const Case& c : {Case{"T1=2 U1=0 T5=1 T6=1024 U6=R T7=1 T8=1024 U8=R T12=2", 0.45, 0.55},
                          Case{"T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12", 1, 1}}) {
        AnalysisOptions o = Options(Distribution::Uniform, 20000);
        o.limits = {{"recovery", {0, 1e6}}};
        const DesignAnalysis a = AnalyseDesign(8, 1, Inputs(c.inputs), o);
        const SampleStatistics& recovery = *a.functions.at(0).monteCarlo;
        EXPECT_TRUE(recovery.withheld) << c.inputs;
        EXPECT_FALSE(recovery.HasFigures()) << c.inputs;
        EXPECT_GE(recovery.BeyondShare(), c.lowestShare) << c.inputs;
        EXPECT_LE(recovery.BeyondShare(), c.highestShare) << c.inputs;
        EXPECT_TRUE(std::isnan(a.functions.at(0).yield->monteCarlo->cpk)) << c.inputs;  // no spread to rate

        const SampleStatistics& shutdown = *a.functions.at(1).monteCarlo;
        EXPECT_FALSE(shutdown.withheld) << c.inputs;
        EXPECT_EQ(shutdown.notPositive, 0u) << c.inputs;

        const std::string json = AnalysisJson(a);
        EXPECT_NE(json.find(R"("mean":null,"sigma":null,"min":null,"max":null,"p00135":null,"p99865":null,)"
                            R"("withheld":true,"beyond_share":)"),
                  std::string::npos)
            << json;
        const std::string text = ExportText(8, 1, Inputs(c.inputs), &a);
        EXPECT_NE(text.find("锁存或越过极点"), std::string::npos);
        EXPECT_EQ(ExportCsv(8, 1, Inputs(c.inputs), &a).find("monte_carlo,recovery,mean"), std::string::npos);
    }
}

// One temperature per board: the divider 2.5 V × (1 + R1 / R2) with exact
// parts of 100 ppm/K each. On a board both coefficients act at the same
// temperature, each with its own sign: where the signs agree (half the
// boards) the ratio holds exactly; a tracked network always holds it. The
// corners still take every factor in the box.
TEST(MonteCarlo, OneTemperatureABoardWithEachPartsOwnSign) {
    AnalysisOptions o = Options(Distribution::Uniform, 40000);
    o.tolerances.resistorTolerancePercent = 0;
    o.tolerances.temperatureCoefficientPpm[0] = o.tolerances.temperatureCoefficientPpm[1] = 100;
    o.limits = {{"", {5, 5}}};
    const DesignInputs in = Inputs("T1=2.5 U1=0 T5=10 T6=10");
    const DesignAnalysis own = AnalyseDesign(1, 2, in, o);
    const FunctionAnalysis& f = own.functions.at(0);
    const double held = static_cast<double>(f.monteCarlo->inSpec) / static_cast<double>(f.monteCarlo->samples);
    EXPECT_NEAR(held, 0.5, 0.02);
    // −40 ℃ is the farthest from 25 ℃: 1.0065 against 0.9935 at most.
    EXPECT_NEAR(f.monteCarlo->maximum, 2.5 * (1 + 1.0065 / 0.9935), 1e-4);
    EXPECT_NEAR(f.corners.maximum, f.monteCarlo->maximum, 1e-4);

    o.tolerances.network[0] = o.tolerances.network[1] = 1;
    const DesignAnalysis tracked = AnalyseDesign(1, 2, in, o);
    const SampleStatistics& t = *tracked.functions.at(0).monteCarlo;
    EXPECT_EQ(t.inSpec, t.samples);
    EXPECT_EQ(tracked.functions.at(0).corners.maximum, f.corners.maximum);
}

// VBE follows the board's temperature from its typed value at 25 ℃, about
// −2 mV/K, within ± the VBE spread: (R2 / R3 + 1) × VBE + Vz with exact parts
// is 2 × VBE + 5. Over −40 … 85 ℃ VBE spans 0.65 + 0.13 … 0.65 − 0.12 V; over
// −40 … 150 ℃ the hot end stops at 0.65 − 0.16 V. The corners keep ± 0.16 V.
TEST(MonteCarlo, VbeFollowsTheBoardsTemperature) {
    for (const auto& [hottest, lowestVbe] : {std::pair{85.0, 0.53}, {150.0, 0.49}}) {
        AnalysisOptions o = Options(Distribution::Uniform, 20000);
        o.tolerances.resistorTolerancePercent = 0;
        o.tolerances.temperature = {-40, hottest};
        const DesignAnalysis a = AnalyseDesign(2, 3, Inputs("T2=5 U2=5 G2=5 T3=0.65 T6=1 T7=1"), o);
        const FunctionAnalysis& f = a.functions.at(0);
        EXPECT_NEAR(f.monteCarlo->maximum, 2 * 0.78 + 5, 1e-3) << hottest;
        EXPECT_NEAR(f.monteCarlo->minimum, 2 * lowestVbe + 5, 1e-3) << hottest;
        EXPECT_NEAR(f.corners.maximum, 2 * 0.81 + 5, 1e-9) << hottest;
        EXPECT_NEAR(f.corners.minimum, 2 * 0.49 + 5, 1e-9) << hottest;
    }
}

// The streaming percentiles are exactly the sorted data's, for any run length.
TEST(Spread, StreamedPercentilesAreTheOrderStatistics) {
    for (std::size_t samples : {std::size_t{1}, std::size_t{3}, std::size_t{700}, std::size_t{100001}}) {
        const DesignAnalysis a = AnalyseDesign(4, 3, Inputs("T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=47 T9=100"),
                                               Options(Distribution::Normal, samples));
        // The same draws, one sample at a time, kept and sorted.
        const ToleranceModel model = BuildToleranceModel(4, 3, Inputs("T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=47 T9=100"),
                                                         Options(Distribution::Normal, 0).tolerances);
        RandomSource random(1);
        std::vector<double> values;
        std::vector<double> slots = model.nominalSlots;
        for (std::size_t i = 0; i < samples; ++i) {
            for (const Quantity& q : model.quantities) {
                double v;
                do v = q.mean + q.sigma * random.StandardNormal();
                while (v < q.low || v > q.high);
                slots[static_cast<std::size_t>(q.slot)] = v;
            }
            values.push_back(model.points[1].program.Evaluate(slots.data()).value);
        }
        const SampleStatistics& m = *a.functions.at(1).monteCarlo;
        EXPECT_EQ(m.p00135, Quantile(values, 0.00135)) << samples;
        EXPECT_EQ(m.p99865, Quantile(values, 0.99865)) << samples;
        EXPECT_EQ(m.minimum, *std::min_element(values.begin(), values.end()));
        EXPECT_EQ(m.maximum, *std::max_element(values.begin(), values.end()));
    }
}

TEST(Spread, SameSeedSameResultOtherSeedOtherResult) {
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=47 T7=10 T8=100");
    auto run = [&](Distribution d, std::uint64_t seed) {
        return *AnalyseDesign(5, 2, in, Options(d, 3000, seed)).functions.at(1).monteCarlo;
    };
    for (Distribution d : {Distribution::Uniform, Distribution::Normal}) {
        const SampleStatistics first = run(d, 42), again = run(d, 42), other = run(d, 43);
        EXPECT_EQ(first.mean, again.mean);
        EXPECT_EQ(first.sigma, again.sigma);
        EXPECT_EQ(first.p99865, again.p99865);
        EXPECT_EQ(first.histogram.counts, again.histogram.counts);
        EXPECT_NE(first.mean, other.mean);
    }
}

// The draws are pinned: mt19937_64 with our own uniform and normal
// (ziggurat) transforms. The standard normal values were computed
// independently of this code, from the published generator and the method's
// published constants; a change here breaks every saved seed.
TEST(Spread, PinnedDrawsForSeedOne) {
    RandomSource random(1);
    for (double expected : {-0.2279446468587985, 0.2595597022702393, -0.6140806269526147, 0.030300122721396396,
                            -0.7381050785410509, 1.7726976310874587})
        EXPECT_NEAR(random.StandardNormal(), expected, 1e-14);  // tables computed by other means
    // 2000 values: the edges of the layers and the tail beyond them too.
    RandomSource again(1);
    double sum = 0, low = 0;
    for (int i = 0; i < 2000; ++i) {
        const double z = again.StandardNormal();
        sum += z;
        low = std::min(low, z);
    }
    EXPECT_NEAR(sum, -49.07725642491599, 1e-11);
    EXPECT_NEAR(low, -4.01849007604047, 1e-14);

    const DesignAnalysis uniform = AnalyseDesign(1, 1, Inputs("T1=5 U1=2"), Options(Distribution::Uniform, 4));
    EXPECT_NEAR(uniform.functions[0].monteCarlo->mean, 4.937126140632, 1e-12);
    const DesignAnalysis normal = AnalyseDesign(1, 1, Inputs("T1=5 U1=2"), Options(Distribution::Normal, 4));
    EXPECT_NEAR(normal.functions[0].monteCarlo->mean, 4.9953986212598354, 1e-12);
}

// Two-point variants: the hysteresis is one more distribution, positive for
// the nominal design, from the same samples as the points.
TEST(Spread, HysteresisOfTheSameSamples) {
    const DesignAnalysis a =
        AnalyseDesign(5, 1, Inputs("T1=2.5 U1=1 T5=120 T6=10 T7=47"), Options(Distribution::Uniform, 5000));
    const FunctionAnalysis* h = a.Hysteresis();
    ASSERT_NE(h, nullptr);
    const double nominal = a.specified.points[0].centre - a.specified.points[1].centre;  // recovery above shutdown
    EXPECT_NEAR(h->spread.nominal, nominal, 1e-12);
    EXPECT_NEAR(h->monteCarlo->mean, a.functions[0].monteCarlo->mean - a.functions[1].monteCarlo->mean, 1e-9);
    EXPECT_GT(h->corners.minimum, 0);
    EXPECT_LT(h->corners.minimum, nominal);
    EXPECT_EQ(AnalyseDesign(1, 2, {}, Options(Distribution::Uniform, 10)).Hysteresis(), nullptr);

    // Over-voltage detectors recover below their shutdown point; the sign follows.
    const DesignAnalysis ov =
        AnalyseDesign(4, 1, Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100"), Options(Distribution::Uniform, 10));
    EXPECT_NEAR(ov.Hysteresis()->spread.nominal, ov.specified.points[1].centre - ov.specified.points[0].centre, 1e-12);
}

TEST(Spread, ProgressAndCancel) {
    std::vector<double> seen;
    std::atomic<bool> cancel{false};
    RunControl control{[&](double f) {
                           seen.push_back(f);
                           if (f > 0.3) cancel = true;
                       },
                       &cancel};
    const DesignAnalysis a = AnalyseDesign(4, 4, {}, Options(Distribution::Uniform, 200000), control);
    EXPECT_TRUE(a.cancelled);
    const std::uint64_t drawn = a.functions[0].monteCarlo->samples;
    EXPECT_LT(drawn, 200000u);
    EXPECT_GT(drawn, 0u);
    ASSERT_GE(seen.size(), 2u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 1.0);
}

}  // namespace
}  // namespace zerandi::analysis

namespace zerandi::analysis {
namespace {

TEST(Spread, QuantileMatchesTheSortedData) {
    RandomSource random(11);
    for (std::size_t n : {1u, 2u, 3u, 7u, 50u, 2001u}) {
        std::vector<double> data(n);
        for (double& x : data) x = std::floor(random.Uniform(0, 20));  // with ties
        std::vector<double> sorted = data;
        std::sort(sorted.begin(), sorted.end());
        for (double p : {0.0, 0.00135, 0.3, 0.5, 0.7, 0.99865, 1.0}) {
            const double position = p * static_cast<double>(n - 1);
            const auto below = static_cast<std::size_t>(position);
            const double above = sorted[std::min(below + 1, n - 1)];
            const double expected = sorted[below] + (above - sorted[below]) * (position - static_cast<double>(below));
            EXPECT_NEAR(Quantile(data, p), expected, 1e-12) << "n " << n << ", p " << p;
        }
    }
}

}  // namespace
}  // namespace zerandi::analysis

namespace zerandi::analysis {
namespace {

// Normal values made a block at a time are the ones made one at a time, in
// the same order, whatever the block sizes and wherever the generator's
// store of numbers runs out.
TEST(Spread, NormalsInBlocksAreTheNormalsOneByOne) {
    RandomSource single(9), blocks(9);
    std::vector<double> expected(3001), got;
    for (double& x : expected) x = single.StandardNormal();
    for (std::size_t size : {1u, 7u, 256u, 1000u, 1737u}) {
        std::vector<double> block(size);
        blocks.StandardNormals(block.data(), size);
        got.insert(got.end(), block.begin(), block.end());
    }
    got.resize(expected.size());
    EXPECT_EQ(got, expected);
}

// Many standard normal values have the normal's mean, variance and shape:
// counts in bins across the core, the layers' edges and both tails (beyond
// 3.654, drawn by a method of their own) against the exact probabilities.
TEST(Spread, StandardNormalsAreNormal) {
    RandomSource random(2024);
    const std::size_t n = 4000000;
    const double tailEdge = NormalZiggurat().x[1];
    std::vector<double> edges{-tailEdge};
    for (double e = -3.5; e <= 3.5; e += 0.25) edges.push_back(e);
    edges.push_back(tailEdge);
    std::vector<std::uint64_t> counts(edges.size() + 1);
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double z = random.StandardNormal();
        sum += z;
        squares += z * z;
        ++counts[static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), z) - edges.begin())];
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 0, 5 / std::sqrt(n));
    EXPECT_NEAR(squares / n - mean * mean, 1, 5 * std::sqrt(2.0 / n));
    auto below = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
    double chiSquare = 0;
    for (std::size_t b = 0; b < counts.size(); ++b) {
        const double from = b == 0 ? 0 : below(edges[b - 1]), to = b == edges.size() ? 1 : below(edges[b]);
        const double expected = (to - from) * n;
        const auto count = static_cast<double>(counts[b]);
        chiSquare += (count - expected) * (count - expected) / expected;
        EXPECT_NEAR(count, expected, 6 * std::sqrt(expected)) << "bin " << b;
    }
    EXPECT_LT(chiSquare, 90) << counts.size() - 1 << " degrees of freedom";  // p < 1e-6 by chance
}

// Our generator is the standard's, number for number, across many
// regenerations of its state.
TEST(Spread, TheGeneratorIsTheStandardMersenneTwister) {
    for (std::uint64_t seed : {0ULL, 1ULL, 5489ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        MersenneTwister64 ours(seed);
        std::mt19937_64 standard(seed);
        for (int i = 0; i < 100000; ++i) ASSERT_EQ(ours(), standard()) << "seed " << seed << ", number " << i;
    }
}

}  // namespace
}  // namespace zerandi::analysis
