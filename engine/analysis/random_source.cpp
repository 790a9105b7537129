#include "random_source.h"

#include <algorithm>

namespace zerandi::analysis {

namespace {

constexpr std::size_t kShift = 156;  // the generator's middle word
constexpr std::uint64_t kUpper = 0xFFFFFFFF80000000ULL, kLower = 0x7FFFFFFFULL;
constexpr std::uint64_t kTwist = 0xB5026F5AA96619E9ULL;

std::uint64_t Twisted(std::uint64_t from, std::uint64_t next, std::uint64_t far) {
    const std::uint64_t y = (from & kUpper) | (next & kLower);
    return far ^ (y >> 1) ^ ((0 - (y & 1)) & kTwist);  // no branch: the loops vectorise
}

std::uint64_t Tempered(std::uint64_t y) {
    y ^= (y >> 29) & 0x5555555555555555ULL;
    y ^= (y << 17) & 0x71D67FFFEDA60000ULL;
    y ^= (y << 37) & 0xFFF7EEE000000000ULL;
    return y ^ (y >> 43);
}

// The exponential and the logarithm from the four basic operations alone,
// which IEEE arithmetic rounds the same everywhere: the library's versions
// may differ by a unit in the last place between versions and processors,
// and a value that lands on the other side of a test changes every draw
// after it. Accurate to a few units in the last place over the ranges used
// here (arguments of Exp within ±700, of Log positive and normal).
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2 in two parts, the first
constexpr double kLn2Lo = 1.90821492927058770002e-10;  // exact times any exponent

constexpr double TimesPowerOfTwo(double v, long long n) {
    return v * std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

constexpr std::array<double, 14> kExpSeries = [] {
    std::array<double, 14> c{};  // 1 / k!
    double factorial = 1;
    for (std::size_t k = 0; k < c.size(); ++k) {
        if (k > 0) factorial *= static_cast<double>(k);  // exact up to 18!
        c[k] = 1 / factorial;
    }
    return c;
}();

constexpr double Exp(double x) {
    // x = n ln 2 + r with |r| ≤ ln 2 / 2, e^r by its series to the 13th power.
    const double scaled = x * 1.44269504088896338700;
    const auto n = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const double r = (x - static_cast<double>(n) * kLn2Hi) - static_cast<double>(n) * kLn2Lo;
    double sum = kExpSeries[13];
    for (int k = 12; k >= 0; --k) sum = sum * r + kExpSeries[static_cast<std::size_t>(k)];
    return TimesPowerOfTwo(sum, n);
}

constexpr double Log(double x) {
    // x = m 2^e with m within [√½, √2); ln m = 2 atanh s, s = (m − 1)/(m + 1).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    auto e = static_cast<long long>(bits >> 52) - 1023;
    double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
    if (m > 1.41421356237309504880) {
        m *= 0.5;
        ++e;
    }
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double series = 0;  // |s| ≤ 0.172: the terms to s^23 suffice
    for (int k = 23; k >= 3; k -= 2) series = (series + 1.0 / k) * s2;
    const double lnM = 2 * s + 2 * s * series;
    return static_cast<double>(e) * kLn2Hi + (static_cast<double>(e) * kLn2Lo + lnM);
}

constexpr double Sqrt(double x) {  // for the tables only: Newton's steps until they stop
    double y = x > 1 ? x : 1;
    for (int i = 0; i < 200; ++i) {
        const double next = 0.5 * (y + x / y);
        if (next >= y) break;
        y = next;
    }
    return y;
}

constexpr double Density(double x) { return Exp(-0.5 * x * x); }

// 256 layers: the edge of the tail R and the area of each layer V (with the
// tail's under the base layer), as published for this method.
constexpr double kTailEdge = 3.6541528853610088;
constexpr double kLayerArea = 0.00492867323399;

constexpr ZigguratTables MakeTables() {
    ZigguratTables t{};
    t.x[0] = kLayerArea / Density(kTailEdge);
    t.x[1] = kTailEdge;
    for (std::size_t i = 1; i < 255; ++i) t.x[i + 1] = Sqrt(-2 * Log(kLayerArea / t.x[i] + Density(t.x[i])));
    t.x[256] = 0;
    for (std::size_t i = 0; i < 257; ++i) t.f[i] = Density(t.x[i]);
    for (std::size_t i = 0; i < 256; ++i) t.scale[i] = t.x[i] * 0x1.0p-53;
    return t;
}

constexpr ZigguratTables kNormalZiggurat = MakeTables();
static_assert(kNormalZiggurat.x[255] > 0.2 && kNormalZiggurat.x[255] < 0.3, "the layers reach the top");

}  // namespace

const ZigguratTables& NormalZiggurat() { return kNormalZiggurat; }

MersenneTwister64::MersenneTwister64(std::uint64_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kStateSize; ++i)
        state_[i] = 6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
}

// Whole words only, so the same bits whichever instructions run it.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
[[gnu::target_clones("avx2", "default")]]
#endif
void MersenneTwister64::Regenerate() {
    std::uint64_t* x = state_.data();
    for (std::size_t k = 0; k < kStateSize - kShift; ++k) x[k] = Twisted(x[k], x[k + 1], x[k + kShift]);
    for (std::size_t k = kStateSize - kShift; k < kStateSize - 1; ++k)
        x[k] = Twisted(x[k], x[k + 1], x[k - (kStateSize - kShift)]);
    x[kStateSize - 1] = Twisted(x[kStateSize - 1], x[0], x[kShift - 1]);
    for (std::size_t k = 0; k < kStateSize; ++k) output_[k] = Tempered(x[k]);
    index_ = 0;
}

double RandomSource::OutsideCore(std::size_t layer, double z) {
    if (layer == 0) {
        // Beyond R (Marsaglia's tail method): R + t, t exponential at rate R,
        // kept with probability e^(−t²/2). Fractions in (0, 1] for the logs.
        double t, y;
        do {
            t = -Log(static_cast<double>((engine_() >> 11) + 1) * 0x1.0p-53) / kTailEdge;
            y = -Log(static_cast<double>((engine_() >> 11) + 1) * 0x1.0p-53);
        } while (y + y < t * t);
        return kTailEdge + t;
    }
    // Between the curve and the box's inner edge: a uniform height in the
    // layer, kept under the curve. The chord through the layer's corners and
    // the tangent at its outer corner bound the curve from either side (which
    // side, depends on whether it bends up or down there, either side of
    // x = 1), so most points are settled without the exponential: the same
    // way as by it, as the margin dwarfs every rounding error.
    const double fOuter = zig_.f[layer], rise = zig_.f[layer + 1] - fOuter;
    const double height = fOuter + rise * Uniform01();
    const double outer = zig_.x[layer], inner = zig_.x[layer + 1];
    const double chord = fOuter + rise * ((outer - z) / (outer - inner));
    const double tangent = fOuter * (1 + outer * (outer - z));
    constexpr double kMargin = 1e-12;
    if (inner >= 1) {  // bends up: the tangent below, the chord above
        if (height < tangent - kMargin) return z;
        if (height > chord + kMargin) return -1;
    } else if (outer <= 1) {  // bends down: the chord below, the tangent above
        if (height < chord - kMargin) return z;
        if (height > tangent + kMargin) return -1;
    }
    return height < Density(z) ? z : -1;
}

void RandomSource::StandardNormals(double* out, std::size_t count) {
    // Runs of numbers that fall inside the core, read straight from the
    // generator's store; a number outside it is read again by StandardNormal,
    // which goes on as it would have.
    const double* scale = zig_.scale.data();
    const double* edge = zig_.x.data() + 1;
    std::size_t done = 0;
    while (done < count) {
        const std::span<const std::uint64_t> pending = engine_.Pending();
        const std::size_t n = std::min(pending.size(), count - done);
        std::size_t k = 0;
        for (; k < n; ++k) {
            const std::uint64_t r = pending[k];
            const std::size_t layer = r & 0xFF;
            const double z = static_cast<double>(r >> 11) * scale[layer];
            if (!(z < edge[layer])) break;
            out[done + k] = Signed(z, r);
        }
        engine_.Advance(k);
        done += k;
        if (k < n) out[done++] = StandardNormal();
    }
}

}  // namespace zerandi::analysis
