#include <gtest/gtest.h>

#include <cmath>

#include "engine/design/ideal_value.h"

namespace zerandi::design {
namespace {

TEST(IdealValue, FindsTheZeroOfAMonotoneGoal) {
    // (R1 / 10k + 1) × 2.5 = 12  →  R1 = 38 kΩ.
    const auto ratio = [](double r1) { return (r1 / 10e3 + 1) * 2.5 / 12; };
    const auto zeros = IdealValues(ratio, 10, 10e6);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_NEAR(zeros[0], 38e3, 38e3 * 1e-9);
}

TEST(IdealValue, LeavesOutThePoleWhereTheSignFlips) {
    // 1 / (1 − x / 1000) reaches 2 at x = 500 and changes sign across the
    // pole at x = 1000; only 500 is a zero.
    const auto ratio = [](double x) { return 1 / (1 - x / 1000) / 2; };
    const auto zeros = IdealValues(ratio, 10, 10e6);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_NEAR(zeros[0], 500, 1e-6);
}

TEST(IdealValue, FindsAZeroRightNextToAPole) {
    // The over-temperature recovery point: 2.5e-3 / (7 / x − 7.35e-4) is 21 at
    // x = 8197 and has its pole at 9524, both between the grid points 4642
    // and 10000.
    const auto ratio = [](double x) { return 2.5e-3 / (7 / x - 7.35e-4) / 21; };
    const auto zeros = IdealValues(ratio, 10, 10e6);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_NEAR(ratio(zeros[0]), 1, 1e-9);
}

TEST(IdealValue, WithoutAZeroGivesTheClosestEnd) {
    const auto tooHigh = [](double x) { return x / 1e9; };  // would need 1 GΩ
    const auto zeros = IdealValues(tooHigh, 10, 10e6);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_DOUBLE_EQ(zeros[0], 10e6);
}

TEST(IdealValue, UnevaluablePointsAreSkipped) {
    const auto ratio = [](double x) { return x < 100 ? NAN : x / 5000; };
    const auto zeros = IdealValues(ratio, 10, 10e6);
    ASSERT_EQ(zeros.size(), 1u);
    EXPECT_NEAR(zeros[0], 5000, 1e-6);
}

}  // namespace
}  // namespace zerandi::design
