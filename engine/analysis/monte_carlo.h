#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis_settings.h"
#include "trip_function.h"

namespace zerandi::analysis {

// A value to mark on a histogram, such as the specified maximum.
struct HistogramMark {
    std::string label;
    double value;
};

// Equal bins over [low, high]: the observed range, widened to take in the
// marks that lie within one observed span of it (farther marks are kept but
// fall outside the bins).
struct Histogram {
    double low = 0;
    double high = 0;
    std::vector<std::uint64_t> counts;
    std::vector<HistogramMark> marks;
    double BinWidth() const { return counts.empty() ? 0 : (high - low) / static_cast<double>(counts.size()); }
};

// Statistics of the samples that evaluated; sigma is the sample standard
// deviation; the percentiles interpolate linearly between order statistics.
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
    std::uint64_t Valid() const { return samples - faults; }
};

struct MonteCarloRun {
    bool cancelled = false;
    std::uint64_t seed = 0;
    Distribution distribution = Distribution::Uniform;
    std::vector<SampleStatistics> functions;  // one per function, in the order given
};

// The value at fraction p (0..1) of the data as if sorted, interpolating
// linearly between the order statistics around position p × (n − 1); the
// data must not be empty.
double Quantile(const std::vector<double>& data, double p);

// Every sample draws each quantity of the model once, in model order, and
// evaluates all functions on that one draw, so the hysteresis is the
// difference of the same sample's points. marks, when given, holds one list
// per function. A cancelled run returns the statistics of what it drew.
MonteCarloRun RunMonteCarlo(const ToleranceModel& model, const std::vector<TripFunction>& functions,
                            const MonteCarloOptions& options, const RunControl& control = {},
                            const std::vector<std::vector<HistogramMark>>* marks = nullptr);

}  // namespace zerandi::analysis
