#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis_settings.h"
#include "trip_function.h"
#include "yield.h"

namespace zerandi::analysis {

// A value to mark on a histogram, such as the specified maximum.
struct HistogramMark {
    std::string label;
    double value;
};

// Equal bins over [low, high], fixed before the samples are counted: the
// range every value is known to lie in (the guaranteed bounds) or else the
// range of the first samples, widened to take in the marks that lie within
// one span of it (farther marks are kept but fall outside the bins). Samples
// beyond it are counted below or above. With no more samples than
// kHistogramPilot the range is the observed one.
struct Histogram {
    double low = 0;
    double high = 0;
    std::vector<std::uint64_t> counts;
    std::uint64_t below = 0;
    std::uint64_t above = 0;
    std::vector<HistogramMark> marks;
    double BinWidth() const { return counts.empty() ? 0 : (high - low) / static_cast<double>(counts.size()); }
};
inline constexpr std::size_t kHistogramPilot = 4096;

// Statistics of the samples that evaluated; sigma is the sample standard
// deviation; the percentiles interpolate linearly between order statistics
// (Quantile), found exactly while the samples stream past.
struct SampleStatistics {
    std::uint64_t samples = 0;  // drawn
    std::uint64_t faults = 0;   // samples where the formula stopped with a fault
    double mean = 0;
    double sigma = 0;
    double minimum = 0;
    double maximum = 0;
    double p00135 = 0;  // 0.135 %, the −3 sigma point of a normal distribution
    double p99865 = 0;  // 99.865 %, the +3 sigma point
    Histogram histogram;
    std::uint64_t inSpec = 0;  // samples within the limits, when limits were given
    // Samples that evaluated to a value that is not positive: no trip point,
    // resistance or hysteresis of a working detector is, so such a sample
    // latches or lies beyond a pole.
    std::uint64_t notPositive = 0;
    // Set for a point that has no bound or latches within the tolerances:
    // its mean, sigma, extremes and percentiles mean nothing and are not
    // reported; the share of samples beyond (BeyondShare) is.
    bool withheld = false;
    std::uint64_t Valid() const { return samples - faults; }
    // The share of the samples that latch, lie beyond a pole or fault.
    double BeyondShare() const {
        return samples == 0 ? 0 : static_cast<double>(notPositive + faults) / static_cast<double>(samples);
    }
    // Whether the figures of kSampleFigures stand for anything.
    bool HasFigures() const { return Valid() > 0 && !withheld; }
};

// The figures of the samples that written results carry, in their order,
// each under its key in JSON and CSV.
struct SampleFigure {
    std::string_view key;
    double SampleStatistics::*value;
};
inline constexpr SampleFigure kSampleFigures[] = {
    {"mean", &SampleStatistics::mean},   {"sigma", &SampleStatistics::sigma},   {"min", &SampleStatistics::minimum},
    {"max", &SampleStatistics::maximum}, {"p00135", &SampleStatistics::p00135}, {"p99865", &SampleStatistics::p99865},
};

struct MonteCarloRun {
    bool cancelled = false;
    std::uint64_t seed = 0;
    Distribution distribution = Distribution::Uniform;
    std::vector<SampleStatistics> functions;  // one per function, in the order given
};

// The value at fraction p (0..1) of the data as if sorted, interpolating
// linearly between the order statistics around position p × (n − 1); the
// data must not be empty. The definition the streaming percentiles follow.
double Quantile(const std::vector<double>& data, double p);

// What a run is told about one function besides its formula.
struct FunctionRunSettings {
    std::vector<HistogramMark> marks;
    // Proven bounds of every value (the guaranteed range), for the histogram.
    std::optional<std::pair<double, double>> range;
    std::optional<SpecLimits> limits;  // count the samples within them
};

// Every sample draws each quantity of the model once, in model order, and
// evaluates all functions on that one draw, so the hysteresis is the
// difference of the same sample's points. settings, when given, holds one
// entry per function. A cancelled run returns the statistics of what it drew.
//
// Memory does not grow with the samples: the moments, extremes and counts
// stream, and the two percentiles come from the 0.135 % smallest and largest
// values, kept in two bounded heaps (0.27 % of the samples, 216 KiB per
// function at 10 million) — exact order statistics, where a fixed-size
// sketch would only approximate the tail that matters most.
MonteCarloRun RunMonteCarlo(const ToleranceModel& model, const std::vector<TripFunction>& functions,
                            const MonteCarloOptions& options, const RunControl& control = {},
                            const std::vector<FunctionRunSettings>* settings = nullptr);

}  // namespace zerandi::analysis
