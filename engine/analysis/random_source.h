#pragma once

#include <cstdint>
#include <random>

namespace zerandi::analysis {

// Reproducible random numbers: std::mt19937_64, whose output the C++ standard
// fixes, with our own transforms (the standard distributions may differ
// between library versions). Uniform: the top 53 bits as a fraction.
// Normal: the polar Box–Muller method, both values of each pair used, u's
// first.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    double Uniform01() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Uniform(double low, double high) { return low + (high - low) * Uniform01(); }
    double StandardNormal();

private:
    std::mt19937_64 engine_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

}  // namespace zerandi::analysis
