#include "decimal_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zerandi {

namespace {

__extension__ typedef unsigned __int128 u128;  // a GCC and Clang type, not ISO C++

constexpr int kDigits = 18;
constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;

constexpr int kLargestScale = 22;

constexpr std::array<std::uint64_t, 20> kSmallPowers = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

u128 PowerOfTen(int n) {
    if (n < 20) return kSmallPowers[static_cast<std::size_t>(n)];
    return static_cast<u128>(kSmallPowers[static_cast<std::size_t>(n - 19)]) * kSmallPowers[19];
}

// round(|x| × 10^s) with halves to even, exactly; s from 0 to 22 keeps the
// product m × 10^s of the 53-bit mantissa within 128 bits.
u128 ScaledRounded(std::uint64_t mantissa, int binaryExponent, int s) {
    const u128 product = static_cast<u128>(mantissa) * PowerOfTen(s);
    if (binaryExponent >= 0) return product << binaryExponent;
    const int shift = -binaryExponent;
    if (shift >= 127) return 0;
    u128 n = product >> shift;
    const u128 rest = product & ((static_cast<u128>(1) << shift) - 1);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    if (rest > half || (rest == half && (n & 1))) ++n;
    return n;
}

}  // namespace

DecimalDigits EighteenDigitsByToChars(double x) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, kDigits - 1);
    DecimalDigits d{};
    d.digits[0] = buf[0];
    std::copy(buf + 2, buf + 1 + kDigits, d.digits + 1);
    const char* exp = std::find(buf, res.ptr, 'e') + 1;
    int e10 = 0;
    std::from_chars(*exp == '+' ? exp + 1 : exp, res.ptr, e10);
    d.E = e10 + 1;
    return d;
}

namespace {

DecimalSignificand SignificandOf(const DecimalDigits& d) {
    std::uint64_t n = 0;
    for (char c : d.digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return {n, d.E};
}

// 10^e as a double for e from -5 to 17, to correct the exponent estimate.
constexpr std::array<double, 23> kDoublePowers = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                                  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
constexpr int kLowestDoublePower = -5;

}  // namespace

// Integer arithmetic on the exact binary value for the magnitudes that
// results take (1e-4 up to 1e17); the standard conversion elsewhere.
DecimalSignificand EighteenDigitSignificand(double x) {
    const double ax = std::fabs(x);
    if (!(ax >= 1e-4 && ax < 1e17)) return SignificandOf(EighteenDigitsByToChars(x));

    const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);  // normal in this range
    const int binaryExponent = biased - 1075;

    // floor(log10 |x|) from the binary exponent (78913 / 2^18 ≈ log10 2),
    // raised by one where |x| reaches the next power; the loop below mends
    // the rare estimate that is still one off.
    int e10 = ((biased - 1023) * 78913) >> 18;
    const int next = e10 + 1 - kLowestDoublePower;
    if (next >= 0 && next < static_cast<int>(kDoublePowers.size()) &&
        ax >= kDoublePowers[static_cast<std::size_t>(next)])
        ++e10;
    u128 n = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = kDigits - 1 - e10;
        if (s < 0 || s > kLargestScale) return SignificandOf(EighteenDigitsByToChars(x));
        n = ScaledRounded(mantissa, binaryExponent, s);
        if (n < kTen17) --e10;
        else if (n > kTen18) ++e10;
        else break;
    }
    // 10^18: rounding carried into a new digit (or the estimate was one low
    // and the value lies within half a unit above 10^18): 1.000… × 10^(e10+1).
    if (n == kTen18) {
        n = kTen17;
        ++e10;
    }
    if (n < kTen17 || n >= kTen18) return SignificandOf(EighteenDigitsByToChars(x));
    return {static_cast<std::uint64_t>(n), e10 + 1};
}

DecimalDigits EighteenDigits(double x) {
    const DecimalSignificand s = EighteenDigitSignificand(x);
    DecimalDigits d{};
    std::uint64_t v = s.significand;
    for (int i = kDigits - 1; i >= 0; --i) {
        d.digits[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    d.E = s.E;
    return d;
}

}  // namespace zerandi
