#include "random_source.h"

#include <algorithm>
#include <cmath>

namespace zerandi::analysis {

namespace {

constexpr std::size_t kShift = 156;  // the generator's middle word
constexpr std::uint64_t kUpper = 0xFFFFFFFF80000000ULL, kLower = 0x7FFFFFFFULL;
constexpr std::uint64_t kTwist = 0xB5026F5AA96619E9ULL;

std::uint64_t Twisted(std::uint64_t from, std::uint64_t next, std::uint64_t far) {
    const std::uint64_t y = (from & kUpper) | (next & kLower);
    return far ^ (y >> 1) ^ ((0 - (y & 1)) & kTwist);  // no branch: the loops vectorise
}

}  // namespace

MersenneTwister64::MersenneTwister64(std::uint64_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kStateSize; ++i)
        state_[i] = 6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
}

void MersenneTwister64::Regenerate() {
    std::uint64_t* x = state_.data();
    for (std::size_t k = 0; k < kStateSize - kShift; ++k) x[k] = Twisted(x[k], x[k + 1], x[k + kShift]);
    for (std::size_t k = kStateSize - kShift; k < kStateSize - 1; ++k)
        x[k] = Twisted(x[k], x[k + 1], x[k - (kStateSize - kShift)]);
    x[kStateSize - 1] = Twisted(x[kStateSize - 1], x[0], x[kShift - 1]);
    index_ = 0;
}

void RandomSource::StandardNormals(double* out, std::size_t count) {
    std::size_t done = 0;
    if (count > 0 && hasSpare_) out[done++] = StandardNormal();
    constexpr std::size_t kPairs = 128;
    double u[kPairs], v[kPairs], s[kPairs];
    while (done < count) {
        const std::size_t pairs = std::min(kPairs, (count - done + 1) / 2);
        // The points in turn, each kept when it lies in the disc: counted
        // rather than branched on, as a fifth of them miss it at random.
        for (std::size_t kept = 0; kept < pairs;) {
            for (std::size_t p = kept, missing = pairs - kept; missing > 0; --missing) {
                const double a = 2 * Uniform01() - 1, b = 2 * Uniform01() - 1, r = a * a + b * b;
                u[p] = a, v[p] = b, s[p] = r;
                p += static_cast<std::size_t>(r < 1 && r != 0);
                kept = p;
            }
        }
        for (std::size_t p = 0; p < pairs; ++p) s[p] = std::sqrt(-2 * std::log(s[p]) / s[p]);
        for (std::size_t p = 0; p < pairs; ++p) {
            out[done++] = u[p] * s[p];
            if (done == count) {  // the pair's second value waits for the next call
                spare_ = v[p] * s[p];
                hasSpare_ = true;
                return;
            }
            out[done++] = v[p] * s[p];
        }
    }
}

double RandomSource::NewPair() {
    // Marsaglia's polar form of Box–Muller: a point drawn uniformly in the
    // unit disc gives two independent standard normal values.
    double u, v, s;
    do {
        u = 2 * Uniform01() - 1;
        v = 2 * Uniform01() - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double factor = std::sqrt(-2 * std::log(s) / s);
    spare_ = v * factor;
    hasSpare_ = true;
    return u * factor;
}

}  // namespace zerandi::analysis
