#include <algorithm>
#include <cmath>
#include <cstdint>

#include "yield.h"

namespace zerandi::analysis {

namespace {

double Cpk(double mean, double sigma, const SpecLimits& limits) {
    const double upper = (limits.upper - mean) / (3 * sigma), lower = (mean - limits.lower) / (3 * sigma);
    return std::min(upper, lower);  // an open limit is infinitely far
}

// P(X > x) of a standard normal, accurate far out in the tail.
double UpperTail(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }

}  // namespace

YieldFigures YieldOfSamples(std::uint64_t inSpec, std::uint64_t drawn, double mean, double sigma,
                            const SpecLimits& limits) {
    YieldFigures y;
    if (drawn == 0) return {NAN, NAN, NAN};
    const double share = static_cast<double>(inSpec) / static_cast<double>(drawn);
    y.percentInSpec = 100 * share;
    y.ppmOut = 1e6 * static_cast<double>(drawn - inSpec) / static_cast<double>(drawn);
    y.cpk = sigma > 0 ? Cpk(mean, sigma, limits) : NAN;
    return y;
}

YieldFigures YieldOfNormal(double mean, double sigma, const SpecLimits& limits) {
    YieldFigures y;
    if (!(sigma > 0)) {
        const bool in = limits.Contains(mean);
        return {in ? 100.0 : 0.0, in ? 0.0 : 1e6, NAN};
    }
    // Each tail on its own, so that a few ppm are not lost to 1 − 0.99999….
    const double out = UpperTail((limits.upper - mean) / sigma) + UpperTail((mean - limits.lower) / sigma);
    y.ppmOut = 1e6 * out;
    y.percentInSpec = 100 * (1 - out);
    y.cpk = Cpk(mean, sigma, limits);
    return y;
}

int InSpecDecimals(double percent, int minimum) {
    constexpr int kMostDecimals = 12;
    int decimals = minimum;
    while (percent < 100 && decimals < kMostDecimals && 100 - percent < 0.999999 * std::pow(10.0, -decimals))
        ++decimals;
    return decimals;
}

}  // namespace zerandi::analysis
