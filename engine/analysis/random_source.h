#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zerandi::analysis {

// The 64-bit Mersenne Twister, bit for bit the std::mt19937_64 whose output
// the C++ standard fixes, written so that the compiler can vectorise the
// regeneration and the tempering of its state: a whole state's worth of
// numbers is made at once and handed out in turn.
class MersenneTwister64 {
public:
    explicit MersenneTwister64(std::uint64_t seed);
    std::uint64_t operator()() {
        if (index_ == kStateSize) Regenerate();
        return output_[index_++];
    }
    // The numbers to come that are already made (at least one), and taking
    // the first n of them: for callers that read many at a time.
    std::span<const std::uint64_t> Pending() {
        if (index_ == kStateSize) Regenerate();
        return {output_.data() + index_, kStateSize - index_};
    }
    void Advance(std::size_t n) { index_ += n; }

private:
    static constexpr std::size_t kStateSize = 312;
    void Regenerate();

    std::array<std::uint64_t, kStateSize> state_;
    std::array<std::uint64_t, kStateSize> output_;  // the tempered state
    std::size_t index_ = kStateSize;
};

// The layers of the ziggurat for the standard normal density f(x) = e^(−x²/2):
// 256 of equal area, layer i the box [0, x[i]] × [f(x[i]), f(x[i + 1])] with
// x[256] = 0, layer 0 the base box [0, x[0]] with the tail beyond x[1] = R.
struct ZigguratTables {
    std::array<double, 257> x;
    std::array<double, 257> f;      // f(x[i])
    std::array<double, 256> scale;  // x[i] / 2^53: a 53-bit integer to [0, x[i])
};
const ZigguratTables& NormalZiggurat();

// Reproducible random numbers: the 64-bit Mersenne Twister with our own
// transforms (the standard distributions may differ between library
// versions), in arithmetic that gives the same bits on every machine.
// Uniform: the top 53 bits as a fraction. Normal: the ziggurat method
// (Marsaglia and Tsang), exact; one number per value nearly always.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed), zig_(NormalZiggurat()) {}

    double Uniform01() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Uniform(double low, double high) { return low + (high - low) * Uniform01(); }

    // One number: the layer from its low 8 bits, the sign from bit 8, the
    // point across the layer from its top 53 bits. Points short of the next
    // layer's edge lie under the curve and are taken as they are.
    double StandardNormal() {
        for (;;) {
            const std::uint64_t r = engine_();
            const std::size_t layer = r & 0xFF;
            const double z = static_cast<double>(r >> 11) * zig_.scale[layer];
            if (z < zig_.x[layer + 1]) return Signed(z, r);
            const double edge = OutsideCore(layer, z);
            if (edge >= 0) return Signed(edge, r);
        }
    }

    // The next count values StandardNormal would give.
    void StandardNormals(double* out, std::size_t count);

private:
    static double Signed(double magnitude, std::uint64_t r) {
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | ((r & 0x100) << 55));
    }
    // A point past the next layer's edge: from the tail, or kept if under the
    // curve; −1 when rejected.
    double OutsideCore(std::size_t layer, double z);

    MersenneTwister64 engine_;
    const ZigguratTables& zig_;
};

}  // namespace zerandi::analysis
