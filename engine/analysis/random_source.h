#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zerandi::analysis {

// The 64-bit Mersenne Twister, bit for bit the std::mt19937_64 whose output
// the C++ standard fixes, written so that the compiler can vectorise the
// regeneration of its state (which takes most of its time).
class MersenneTwister64 {
public:
    explicit MersenneTwister64(std::uint64_t seed);
    std::uint64_t operator()() {
        if (index_ == kStateSize) Regenerate();
        std::uint64_t y = state_[index_++];
        y ^= (y >> 29) & 0x5555555555555555ULL;
        y ^= (y << 17) & 0x71D67FFFEDA60000ULL;
        y ^= (y << 37) & 0xFFF7EEE000000000ULL;
        return y ^ (y >> 43);
    }

private:
    static constexpr std::size_t kStateSize = 312;
    void Regenerate();

    std::array<std::uint64_t, kStateSize> state_;
    std::size_t index_ = kStateSize;
};

// Reproducible random numbers: the 64-bit Mersenne Twister with our own
// transforms (the standard distributions may differ between library
// versions). Uniform: the top 53 bits as a fraction. Normal: the polar
// Box–Muller method, both values of each pair used, u's first.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

    double Uniform01() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Uniform(double low, double high) { return low + (high - low) * Uniform01(); }
    double StandardNormal() {
        if (hasSpare_) {
            hasSpare_ = false;
            return spare_;
        }
        return NewPair();
    }

    // The next count values StandardNormal would give, made in one go (the
    // logarithms of many pairs side by side run faster than one by one).
    void StandardNormals(double* out, std::size_t count);

private:
    double NewPair();

    MersenneTwister64 engine_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

}  // namespace zerandi::analysis
