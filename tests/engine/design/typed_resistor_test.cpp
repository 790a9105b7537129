#include <gtest/gtest.h>

#include "engine/design/resistor_series.h"
#include "engine/design/typed_resistor.h"

namespace zerandi::design {
namespace {

TEST(TypedResistor, PicksTheLargestUnitThatKeepsAValueOfOneOrMore) {
    struct Case {
        double ohms;
        double value;
        int unit;
    };
    for (const Case& c : {Case{4700, 4.7, 1}, Case{10, 10, 0}, Case{999, 999, 0}, Case{1000, 1, 1},
                          Case{10.2, 10.2, 0}, Case{1e6, 1, 2}, Case{1e7, 10, 2}, Case{330000, 330, 1},
                          Case{0.5, 0.5, 0},
                          // 4.02 × 1000 is 4019.9999999999995 in double: a row typed
                          // 4.02 "K" is not 4020 ohms, 4020 "R" is.
                          Case{4020, 4020, 0}, Case{64900, 64900, 0}, Case{8.2e6, 8200, 1}}) {
        const TypedResistor t = ToTypedResistor(c.ohms);
        EXPECT_EQ(t.value, c.value) << c.ohms;
        EXPECT_EQ(t.unitIndex, c.unit) << c.ohms;
    }
}

TEST(TypedResistor, EveryStandardValueComesBackExactlyFromItsRow) {
    for (ESeries s : kAllSeries) {
        for (double ohms : SeriesValues(s)) {
            DesignInputs in;
            SetResistor(in, 3, ohms);
            ASSERT_EQ(in.ResistorOhms(3), ohms) << SeriesName(s);
            const TypedResistor t = ToTypedResistor(ohms);
            EXPECT_TRUE(t.unitIndex == 0 || t.value >= 1) << ohms;
        }
    }
}

TEST(TypedResistor, AValueThatDoesNotDivideExactlyStaysInOhms) {
    const double ohms = 519067.0779889293;  // ohms / 1000 × 1000 is not ohms again
    ASSERT_NE(ohms / 1000 * 1000, ohms);
    const TypedResistor t = ToTypedResistor(ohms);
    EXPECT_EQ(t.unitIndex, 0);
    EXPECT_EQ(t.value, ohms);
}

}  // namespace
}  // namespace zerandi::design
