#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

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
        FormatCase{-0.004, "0.00"}, FormatCase{-0.006, "-0.01"}, FormatCase{0.0049, "0.00"},
        FormatCase{0.005, "0.01"}, FormatCase{50000.0, "5E4"}, FormatCase{2.5e9, "2.5E9"},
        // Trailing zeros go after a round-up too.
        FormatCase{12995.0, "1.3E4"}, FormatCase{19996.0, "2E4"}, FormatCase{-12345.678, "-1.235E4"},
        // Round-ups across a power of ten in fixed form.
        FormatCase{0.9951, "1.00"}, FormatCase{9.996, "10.00"}, FormatCase{99.996, "100.00"}, FormatCase{0.995, "0.99"},
        FormatCase{999.95, "1000.00"}, FormatCase{-0.9951, "-1.00"},
        // Small values and the four-digit limit.
        FormatCase{0.05, "0.05"}, FormatCase{0.0951, "0.10"}, FormatCase{0.09449, "0.09"},
        FormatCase{1.005, "1.00"}, FormatCase{21.5, "21.50"}, FormatCase{6800.0, "6800.00"},
        FormatCase{7004.0, "7004.00"}, FormatCase{-35.5, "-35.50"}, FormatCase{-1.666, "-1.67"},
        FormatCase{10000.0, "1E4"}, FormatCase{1e16, "1E16"},
        // Extremes of the double range.
        FormatCase{DBL_MAX, "1.798E308"}, FormatCase{-DBL_MAX, "-1.798E308"},
        FormatCase{DBL_MIN, "0.00"}, FormatCase{std::numeric_limits<double>::denorm_min(), "0.00"},
        FormatCase{-std::numeric_limits<double>::denorm_min(), "0.00"}));

TEST(FormatResultNumber, NonFiniteValuesHaveAText) {
    EXPECT_EQ(FormatResultNumber(HUGE_VAL), "INF");
    EXPECT_EQ(FormatResultNumber(-HUGE_VAL), "-INF");
    EXPECT_EQ(FormatResultNumber(std::nan("")), "NAN");
}

}  // namespace
}  // namespace zerandi
