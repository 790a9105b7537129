#pragma once

#include <cmath>
#include <cstdint>

namespace zerandi::analysis {

// The limits a point (or the hysteresis) must keep to; either may be open.
struct SpecLimits {
    double lower = -INFINITY;
    double upper = INFINITY;
    bool Contains(double x) const { return x >= lower && x <= upper; }

    bool operator==(const SpecLimits&) const = default;
};

// How much of a population meets the limits: the share within them, the parts
// per million outside, and Cpk, the distance from the mean to the nearer
// limit in units of 3 sigma (one-sided when a limit is open).
struct YieldFigures {
    double percentInSpec = 0;
    double ppmOut = 0;
    double cpk = 0;
};

// From counted samples: inSpec of drawn (a sample whose formula faults counts
// as outside the limits), and the samples' mean and sigma for Cpk.
YieldFigures YieldOfSamples(std::uint64_t inSpec, std::uint64_t drawn, double mean, double sigma,
                            const SpecLimits& limits);

// From a normal distribution of this mean and sigma (the RSS estimate).
YieldFigures YieldOfNormal(double mean, double sigma, const SpecLimits& limits);

// The decimals a share within the limits (in percent) is written with: at least
// `minimum`, and while anything is out, enough that it does not read as 100.
int InSpecDecimals(double percent, int minimum);

}  // namespace zerandi::analysis
