/*
 * Tests of the design inputs: unit multipliers, the defaults and specs in the field table,
 * resistor values scaled by their unit fields, clamping to each field's range, and the two text
 * parsers. ParseFieldText only turns text into a number, stripping the field's unit text and
 * rejecting malformed or non-finite input. ClampToField bounds that number afterwards, so
 * out-of-range cases are tested through both calls in that order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/design_inputs.h"

namespace zerandi {
namespace {

// Index -1 gives the same factor as index 0, not a fractional power of a thousand.
TEST(UnitMultiplier, PowersOfThousand) {
    EXPECT_EQ(UnitMultiplier(-1), 1);
    EXPECT_EQ(UnitMultiplier(0), 1);
    EXPECT_EQ(UnitMultiplier(1), 1000);
    EXPECT_EQ(UnitMultiplier(2), 1000000);
    EXPECT_EQ(UnitMultiplier(3), 1000000000);
}

// A fresh DesignInputs holds the table's initial values, and SpecOf reads a field's unit text and
// decimals without any instance.
TEST(DesignInputs, InitialValuesFromFieldTable) {
    const DesignInputs in;
    EXPECT_EQ(in[NumField::T1], 5);
    EXPECT_EQ(in[NumField::U1], 2);
    EXPECT_EQ(in[NumField::T3], 0.65);
    EXPECT_EQ(in[NumField::T13], 1);
    EXPECT_EQ(in[UnitField::U11], 1);
    EXPECT_EQ(SpecOf(NumField::T4).unitText, "mV");
    EXPECT_EQ(SpecOf(NumField::T1).decimals, 4);
}

// Resistor 1 reads T5 and resistor 7 reads T11. With the default unit index 1, 4.7 gives 4700, and
// 10000000 at index 3 gives 1e7 × 1e9 = 1e16. SetUnit returns false outside 0..3 and leaves the
// unit as it was, here still 1.
TEST(DesignInputs, ResistorsInOhms) {
    DesignInputs in;
    in.Set(NumField::T5, 4.7);
    EXPECT_EQ(in.ResistorOhms(1), 4700);
    in.Set(NumField::T11, 10000000);
    ASSERT_TRUE(in.SetUnit(UnitField::U11, 3));
    EXPECT_EQ(in.ResistorOhms(7), 1e16);
    EXPECT_FALSE(in.SetUnit(UnitField::U5, 4));
    EXPECT_FALSE(in.SetUnit(UnitField::U5, -1));
    EXPECT_EQ(in[UnitField::U5], 1);
}

// T5's floor is 0.01, T2's ceiling is 200 and U1's floor is 0, so -3 is raised to 0. Set does not
// round to the field's shown decimals.
TEST(DesignInputs, ValuesAreClampedToTheFieldRange) {
    DesignInputs in;
    in.Set(NumField::T5, 0);
    EXPECT_EQ(in[NumField::T5], 0.01);
    in.Set(NumField::T2, 250);
    EXPECT_EQ(in[NumField::T2], 200);
    in.Set(NumField::U1, 0);
    EXPECT_EQ(in[NumField::U1], 0);
    in.Set(NumField::U1, -3);
    EXPECT_EQ(in[NumField::U1], 0);
    in.Set(NumField::T1, 2.345);
    EXPECT_EQ(in[NumField::T1], 2.345);  // every typed digit kept
}

// Unit text matches in any case and with surrounding spaces. A resistor's unit letter is not its
// field's text, so "4.7K" fails, while a minus sign parses and is left for clamping.
TEST(ParseFieldText, StripsUnitTextAndRejectsNonNumbers) {
    EXPECT_EQ(ParseFieldText(NumField::T1, "2.5V"), 2.5);
    EXPECT_EQ(ParseFieldText(NumField::T1, " 2.5 v "), 2.5);
    EXPECT_EQ(ParseFieldText(NumField::T4, "3MV"), 3);
    EXPECT_EQ(ParseFieldText(NumField::U4, "85℃"), 85);
    EXPECT_EQ(ParseFieldText(NumField::U1, "1.5%"), 1.5);
    EXPECT_EQ(ParseFieldText(NumField::T5, "1e3"), 1000);
    EXPECT_EQ(ParseFieldText(NumField::T5, "-4"), -4);
    EXPECT_FALSE(ParseFieldText(NumField::T5, ""));
    EXPECT_FALSE(ParseFieldText(NumField::T5, "abc"));
    EXPECT_FALSE(ParseFieldText(NumField::T5, "4.7K"));
    EXPECT_FALSE(ParseFieldText(NumField::T5, "nan"));
    EXPECT_FALSE(ParseFieldText(NumField::T5, "inf"));
    EXPECT_FALSE(ParseFieldText(NumField::T5, "1..2"));
    EXPECT_EQ(ClampToField(NumField::T5, *ParseFieldText(NumField::T5, "1e999")), 10000000);
    EXPECT_EQ(ClampToField(NumField::T5, *ParseFieldText(NumField::T5, "1e-999")), 0.01);
}

// Beyond a double's range, whether a number is huge or tiny is read from all
// of it: its written digits and its exponent, not the exponent's sign alone.
TEST(ParseFieldText, UnderflowIsTheMinimumAndOverflowTheMaximum) {
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        double clamped;
    };
    // "1" with 400 zeros then "e-10" is still near 1e390, so it clamps to the maximum despite its
    // negative exponent. Any negative number clamps to the minimum 0.01.
    const Case cases[] = {
        {"0." + zeros + "1", 0.01},           {"-0." + zeros + "1", 0.01},
        {"0." + zeros + "1e-5", 0.01},        {"0." + zeros + "1e100", 0.01},
        {"1" + zeros + ".5", 10000000},       {"-1" + zeros, 0.01},
        {"0.0001e-400", 0.01},                {"1" + zeros + "e-10", 10000000},
        {"1e-99999999999999999999999", 0.01}, {"1e+400", 10000000},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseFieldText(NumField::T5, c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(ClampToField(NumField::T5, *parsed), c.clamped) << c.text;
    }
}

// R, k, M and nc name indexes 0 to 3, and a digit string is taken as the index itself only within
// that range.
TEST(ParseUnitChoice, NamesAndIndexes) {
    EXPECT_EQ(ParseUnitChoice("R"), 0);
    EXPECT_EQ(ParseUnitChoice("k"), 1);
    EXPECT_EQ(ParseUnitChoice("M"), 2);
    EXPECT_EQ(ParseUnitChoice("nc"), 3);
    EXPECT_EQ(ParseUnitChoice("3"), 3);
    EXPECT_FALSE(ParseUnitChoice("4"));
    EXPECT_FALSE(ParseUnitChoice("G"));
}

}  // namespace
}  // namespace zerandi
