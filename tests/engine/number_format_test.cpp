#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/decimal_digits.h"
#include "engine/number_format.h"

namespace zerandi {
namespace {

struct FormatCase {
    double x;
    const char* text;
};

class FormatResultNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatResultNumberTest, GivesText) {
    EXPECT_EQ(FormatResultNumber(GetParam().x), GetParam().text) << "x = " << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatResultNumberTest,
    testing::Values(
        // Worked examples of the number format.
        FormatCase{0.0, "0.00"}, FormatCase{-0.0, "0.00"}, FormatCase{5.0, "5.00"}, FormatCase{5.1, "5.10"},
        FormatCase{0.125, "0.13"}, FormatCase{2.675, "2.67"}, FormatCase{1234.567, "1235.00"},
        FormatCase{123.456, "123.50"}, FormatCase{12345.678, "1.235E4"}, FormatCase{100000.0, "1E5"},
        FormatCase{9999.995, "1E4"}, FormatCase{9999.4, "9999.00"}, FormatCase{9999.6, "1E4"},
        FormatCase{-0.004, "0.00"}, FormatCase{-0.006, "-0.01"}, FormatCase{0.0049, "0.00"}, FormatCase{0.005, "0.01"},
        FormatCase{50000.0, "5E4"}, FormatCase{2.5e9, "2.5E9"},
        // Trailing zeros go after a round-up too.
        FormatCase{12995.0, "1.3E4"}, FormatCase{19996.0, "2E4"}, FormatCase{-12345.678, "-1.235E4"},
        // Round-ups across a power of ten in fixed form.
        FormatCase{0.9951, "1.00"}, FormatCase{9.996, "10.00"}, FormatCase{99.996, "100.00"}, FormatCase{0.995, "0.99"},
        FormatCase{999.95, "1000.00"}, FormatCase{-0.9951, "-1.00"},
        // Small values and the four-digit limit.
        FormatCase{0.05, "0.05"}, FormatCase{0.0951, "0.10"}, FormatCase{0.09449, "0.09"}, FormatCase{1.005, "1.00"},
        FormatCase{21.5, "21.50"}, FormatCase{6800.0, "6800.00"}, FormatCase{7004.0, "7004.00"},
        FormatCase{-35.5, "-35.50"}, FormatCase{-1.666, "-1.67"}, FormatCase{10000.0, "1E4"}, FormatCase{1e16, "1E16"},
        // Extremes of the double range.
        FormatCase{DBL_MAX, "1.798E308"}, FormatCase{-DBL_MAX, "-1.798E308"}, FormatCase{DBL_MIN, "0.00"},
        FormatCase{std::numeric_limits<double>::denorm_min(), "0.00"},
        FormatCase{-std::numeric_limits<double>::denorm_min(), "0.00"}));

TEST(FormatResultNumber, NonFiniteValuesHaveAText) {
    EXPECT_EQ(FormatResultNumber(HUGE_VAL), "INF");
    EXPECT_EQ(FormatResultNumber(-HUGE_VAL), "-INF");
    EXPECT_EQ(FormatResultNumber(std::nan("")), "NAN");
}

// The rule read straight off the 18 digits, character by character: keep
// min(4, E + 2) digits, round on the next one, drop trailing zeros, then
// fixed form with two decimals below 10000 and exponent form from there.
std::string ByTheDigits(double x) {
    if (x == 0) return "0.00";
    const DecimalDigits d = EighteenDigits(x);
    int E = d.E;
    const int K = std::min(4, E + 2);
    if (K < 0) return "0.00";
    std::string kept(d.digits, static_cast<std::size_t>(K));
    if (d.digits[K] >= '5') {
        int i = K - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) ++kept[static_cast<std::size_t>(i)];
        else kept = "1", ++E;
    }
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    if (kept.empty()) return "0.00";
    std::string out = x < 0 ? "-" : "";
    if (E >= 5) return out + kept[0] + (kept.size() > 1 ? "." + kept.substr(1) : "") + "E" + std::to_string(E - 1);
    const auto digit = [&](int q) {
        return q >= 1 && q <= static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(q - 1)] : '0';
    };
    if (E <= 0) out += '0';
    for (int q = 1; q <= E; ++q) out += digit(q);
    return out + '.' + digit(E + 1) + digit(E + 2);
}

TEST(FormatResultNumber, AgreesWithTheDigitByDigitRuleOnRandomValuesAndHalves) {
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> exponent(-5, 18), mantissa(1, 10);
    for (int i = 0; i < 200000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
        ASSERT_EQ(FormatResultNumber(i % 2 ? x : -x), ByTheDigits(i % 2 ? x : -x)) << x;
    }
    // Values written with a 5 in the rounding place, and their neighbours.
    for (int e = -4; e <= 12; ++e)
        for (int m = 1; m < 2000; m += 7) {
            double x = (m + 0.5) * std::pow(10.0, e);
            for (int k = 0; k < 3; ++k, x = std::nextafter(x, 1e300))
                ASSERT_EQ(FormatResultNumber(x), ByTheDigits(x)) << x;
        }
}

}  // namespace
}  // namespace zerandi
