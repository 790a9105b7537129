// The integer path of the 18-digit expansion against the standard library's
// scientific conversion: every digit and the exponent, including the halves
// (exact binary fractions), the carries into a new power of ten and the edges
// of the range where the two paths meet.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/decimal_digits.h"

namespace zerandi {
namespace {

std::string Text(const DecimalDigits& d) { return std::string(d.digits, 18) + "e" + std::to_string(d.E); }

void ExpectSame(double x) {
    const DecimalDigits fast = EighteenDigits(x), reference = EighteenDigitsByToChars(x);
    ASSERT_EQ(Text(fast), Text(reference)) << std::hexfloat << x;
}

TEST(DecimalDigits, AgreesWithTheStandardConversionOnRandomValues) {
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> exponent(-6, 19), mantissa(1, 10);
    for (int i = 0; i < 400000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
        ExpectSame(i % 2 ? x : -x);
    }
    std::uniform_int_distribution<std::uint64_t> bits(0, 0x7FEFFFFFFFFFFFFFULL);
    for (int i = 0; i < 100000; ++i) {
        double x;
        const std::uint64_t b = bits(random);
        std::memcpy(&x, &b, sizeof x);
        if (x != 0) ExpectSame(x);
    }
}

TEST(DecimalDigits, AgreesOnHalvesCarriesAndTheEdgesOfTheFastRange) {
    // m × 2^−n are exact binary fractions: their expansions end in 5 and
    // some fall exactly halfway at the 19th digit.
    for (int n = 0; n <= 90; ++n)
        for (int m = 1; m <= 3000; ++m) ExpectSame(std::ldexp(m, -n));
    // Around every power of ten, where the exponent estimate can be one off
    // and rounding can carry into a new digit.
    for (int e = -8; e <= 20; ++e) {
        double x = std::pow(10.0, e);
        for (int k = 0; k < 40; ++k) x = std::nextafter(x, 0.0);
        for (int k = 0; k < 80; ++k, x = std::nextafter(x, 1e300)) ExpectSame(x);
        ExpectSame(9.9999999999999999e0 * std::pow(10.0, e));
    }
    for (double x : {1e-4, 1e17, 2.675, 9.995, 12995.0, 19996.0, 0.125, 4.9e-324, 1.7976931348623157e308})
        ExpectSame(x);
}

}  // namespace
}  // namespace zerandi
