/*
 * Tests the E-series tables. `SeriesMantissas` gives each series as three-digit integers, and
 * `SeriesValues` spreads them over decades, optionally keeping only a stock list. `CheckPreferred`
 * reports a stock mantissa the series lacks, `MantissaOf` reduces a typed value to its mantissa,
 * and `ParseSeriesName` and `SeriesName` convert between names and series.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/design/resistor_series.h"

namespace zerandi::design {
namespace {

// Copies the mantissas into a vector so that `EXPECT_EQ` can compare whole tables and print them
// on failure.
std::vector<int> Mantissas(ESeries s) {
    const auto m = SeriesMantissas(s);
    return {m.begin(), m.end()};
}

// Keeps indices 0, 2, 4 and so on, so a 12-entry table yields 6 entries, the expected relation
// between a series and the next coarser one.
std::vector<int> EverySecond(const std::vector<int>& v) {
    std::vector<int> out;
    for (std::size_t i = 0; i < v.size(); i += 2) out.push_back(v[i]);
    return out;
}

TEST(ResistorSeries, EachSeriesIsEverySecondValueOfTheNextFiner) {
    // Holds for the typed historical tables and for the computed ones alike;
    // a typo in a table or a wrong rounding breaks it.
    EXPECT_EQ(EverySecond(Mantissas(ESeries::E12)), Mantissas(ESeries::E6));
    EXPECT_EQ(EverySecond(Mantissas(ESeries::E24)), Mantissas(ESeries::E12));
    EXPECT_EQ(EverySecond(Mantissas(ESeries::E96)), Mantissas(ESeries::E48));
    EXPECT_EQ(EverySecond(Mantissas(ESeries::E192)), Mantissas(ESeries::E96));
}

TEST(ResistorSeries, E96MatchesThePublishedTable) {
    const std::vector<int> published{100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
                                     147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
                                     215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                                     316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
                                     464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
                                     681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
    EXPECT_EQ(Mantissas(ESeries::E96), published);
}

// E192 entry k is nominally 10^(k/192) rounded to three digits. Index 185 is the exception the
// table must keep as 920, with 919 absent everywhere.
TEST(ResistorSeries, E192ListsNinePointTwoWhereRoundingGivesNinePointOneNine) {
    const std::vector<int> e192 = Mantissas(ESeries::E192);
    ASSERT_EQ(e192.size(), 192u);
    EXPECT_EQ(e192[184], 909);
    EXPECT_EQ(e192[185], 920);
    EXPECT_EQ(e192[186], 931);
    EXPECT_EQ(std::count(e192.begin(), e192.end(), 919), 0);
}

// These E24 values differ from the rounded powers of ten, so each must be present as listed.
TEST(ResistorSeries, HistoricalValuesOfE24) {
    const std::vector<int> e24 = Mantissas(ESeries::E24);
    for (int irregular : {270, 300, 330, 360, 390, 430, 470, 820, 910})
        EXPECT_NE(std::find(e24.begin(), e24.end(), irregular), e24.end()) << irregular;
}

// 24 × 6 + 1 is six decades from 10 Ω up to 10 MΩ with 24 values each, plus the closing 10 MΩ. The
// `find` checks compare doubles exactly, so 4700 and 9.1e6 must come out as the exact decimal
// doubles.
TEST(ResistorSeries, ValuesSpanSixDecadesAndHitDecimalValuesExactly) {
    const std::vector<double> e24 = SeriesValues(ESeries::E24);
    ASSERT_EQ(e24.size(), 24u * 6 + 1);
    EXPECT_EQ(e24.front(), 10.0);
    EXPECT_EQ(e24.back(), 10e6);
    EXPECT_TRUE(std::is_sorted(e24.begin(), e24.end()));
    EXPECT_NE(std::find(e24.begin(), e24.end(), 4700.0), e24.end());
    EXPECT_NE(std::find(e24.begin(), e24.end(), 9.1e6), e24.end());

    const std::vector<double> e96 = SeriesValues(ESeries::E96);
    EXPECT_EQ(e96[1], 10.2);  // the double nearest 10.2, not 102 × 0.1
    EXPECT_EQ(e96.size(), 96u * 6 + 1);
}

// With three stock mantissas the decades read 10, 22, 47, 100, 220, 470 and so on, so index 5 is
// 470, and the total is 3 × 6 + 1.
TEST(ResistorSeries, PreferredSubsetKeepsOnlyListedMantissas) {
    const std::vector<int> stock{100, 220, 470};
    const std::vector<double> v = SeriesValues(ESeries::E24, stock);
    ASSERT_EQ(v.size(), 3u * 6 + 1);
    EXPECT_EQ(v[0], 10.0);
    EXPECT_EQ(v[1], 22.0);
    EXPECT_EQ(v[5], 470.0);
    EXPECT_EQ(v.back(), 10e6);

    // A stock fully inside the series gives no value. Otherwise the missing mantissa is returned:
    // 510 is an E24 value but not an E12 one.
    EXPECT_FALSE(CheckPreferred(ESeries::E24, stock));
    EXPECT_EQ(CheckPreferred(ESeries::E12, std::vector<int>{100, 470, 510}), 510);
}

// Any positive value scales to three significant digits between 100 and 999, so 0.001 gives 100. A
// value needing a fourth digit (4.753), zero or a negative gives no mantissa.
TEST(ResistorSeries, MantissaOfTypedValues) {
    struct Case {
        double typed;
        std::optional<int> mantissa;
    };
    for (const Case& c : std::vector<Case>{{4.7, 470},
                                           {47, 470},
                                           {0.47, 470},
                                           {4700, 470},
                                           {1, 100},
                                           {10, 100},
                                           {9.1, 910},
                                           {1.02, 102},
                                           {0.001, 100},
                                           {4.753, std::nullopt},
                                           {0, std::nullopt},
                                           {-4.7, std::nullopt}})
        EXPECT_EQ(MantissaOf(c.typed), c.mantissa) << c.typed;
}

// A bare number or a series that does not exist is rejected. The final loop checks that every
// series round-trips through its own name.
TEST(ResistorSeries, ParsesNamesInEitherCase) {
    EXPECT_EQ(ParseSeriesName("E96"), ESeries::E96);
    EXPECT_EQ(ParseSeriesName("e6"), ESeries::E6);
    EXPECT_EQ(ParseSeriesName("E192"), ESeries::E192);
    EXPECT_FALSE(ParseSeriesName("E25"));
    EXPECT_FALSE(ParseSeriesName("96"));
    EXPECT_FALSE(ParseSeriesName(""));
    for (ESeries s : kAllSeries) EXPECT_EQ(ParseSeriesName(SeriesName(s)), s);
}

}  // namespace
}  // namespace zerandi::design
