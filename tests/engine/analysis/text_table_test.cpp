/*
 * Checks three text helpers: WithUnit writes a value with a set number of significant digits and a
 * scaled unit, TextTable lines rows up under headers, and UnitOf picks a unit by name.
 */
#include <gtest/gtest.h>

#include "engine/analysis/text_table.h"

namespace zerandi::analysis {
namespace {

TEST(TextTable, NumbersKeepTheirSignificantDigitsAndUnits) {
    struct Case {
        double x;
        const char* unit;
        int digits;
        const char* text;
    };
    // Rounding can carry a value to the next decade: 9.99996 V at four digits becomes 10.00 V.
    // 999.96 Ω gives 1000 Ω, not 1.000 kΩ, and a percent unit scales by 100, so 0.01 reads 1.000
    // %.
    const Case cases[] = {
        {15, "V", 4, "15.00 V"},         {2.495, "V", 4, "2.495 V"},          {0.0123, "V", 4, "0.01230 V"},
        {9.99996, "V", 4, "10.00 V"},    {-0.2, "V", 4, "-0.2000 V"},         {0, "V", 4, "0.000 V"},
        {0.01, "%", 4, "1.000 %"},       {10000, "Ω", 4, "10.00 kΩ"},         {999.96, "Ω", 4, "1000 Ω"},
        {2.2e6, "Ω", 4, "2.200 MΩ"},     {1.5e-5, "V/Ω", 4, "1.500e-05 V/Ω"}, {123456, "", 4, "123456"},
        {1.23456e7, "", 4, "1.235e+07"}, {15.40987, "V", 6, "15.4099 V"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithUnit(c.x, c.unit, c.digits), c.text) << c.x;
}

TEST(TextTable, RightAlignedColumnsEndTogetherWithChineseHeaders) {
    TextTable table({"量", "方差占比", "∂f/∂x"}, {TextTable::Align::Left});
    table.Add({"VREF", "41.86 %", "6.000 V/V"});
    table.Add({"R1", "0.008012 %", "-2.100e-06 V/Ω"});
    // Only the first column is left-aligned. Widths count display columns, so 量 takes two and gets
    // two spaces of padding to match the four of VREF. The argument indents every line.
    const std::string text = table.Render("  ");
    EXPECT_EQ(text,
              "  量      方差占比           ∂f/∂x\n"
              "  VREF     41.86 %       6.000 V/V\n"
              "  R1    0.008012 %  -2.100e-06 V/Ω\n");
}

TEST(TextTable, UnitsOfInputsAndQuantities) {
    EXPECT_EQ(UnitOf("a"), "%");
    EXPECT_EQ(UnitOf("R3"), "Ω");
    EXPECT_EQ(UnitOf("drift"), "mV/℃");
    EXPECT_EQ(UnitOf("Vopto"), "V");
}

}  // namespace
}  // namespace zerandi::analysis
