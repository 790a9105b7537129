#include <gtest/gtest.h>

#include <cmath>

#include "engine/design/resistor_series.h"
#include "engine/design/typed_resistor.h"

namespace zerandi::design {
namespace {

// The typed value is the resistance's own decimal digits in the largest unit
// that keeps it at 1 or more: E192's 2.03 K is not "2030 R" or "2.0299… K".
TEST(TypedResistor, TypesTheDecimalDigitsInTheLargestUnit) {
    struct Case {
        double ohms;
        double value;
        int unit;
    };
    for (const Case& c : {Case{4700, 4.7, 1}, Case{10, 10, 0}, Case{999, 999, 0}, Case{1000, 1, 1}, Case{10.2, 10.2, 0},
                          Case{1e6, 1, 2}, Case{1e7, 10, 2}, Case{330000, 330, 1}, Case{0.5, 0.5, 0},
                          Case{4020, 4.02, 1}, Case{2030, 2.03, 1}, Case{64900, 64.9, 1}, Case{2.03e6, 2.03, 2},
                          Case{8.2e6, 8.2, 2}, Case{6.6e6, 6.6, 2}, Case{519067.0779889293, 519.0670779889293, 1}}) {
        const TypedResistor t = ToTypedResistor(c.ohms);
        EXPECT_EQ(t.value, c.value) << c.ohms;
        EXPECT_EQ(t.unitIndex, c.unit) << c.ohms;
    }
}

TEST(TypedResistor, EveryStandardValueIsTypedAsItsSeriesPrintsIt) {
    for (ESeries s : kAllSeries) {
        for (double ohms : SeriesValues(s)) {
            const TypedResistor t = ToTypedResistor(ohms);
            EXPECT_TRUE(MantissaOf(t.value).has_value()) << ohms;  // at most three digits
            EXPECT_TRUE(t.unitIndex == 0 || (t.value >= 1 && t.value < 1000)) << ohms;
            DesignInputs in;
            SetResistor(in, 3, ohms);
            EXPECT_NEAR(in.ResistorOhms(3), ohms, 1e-15 * ohms) << SeriesName(s);
        }
    }
}

}  // namespace
}  // namespace zerandi::design
