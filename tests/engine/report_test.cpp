#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/number_format.h"
#include "engine/report.h"
#include "tests/engine/test_inputs.h"
#include "tests/worked_examples.h"

namespace zerandi {
namespace {

std::string Triple(const PointValues& p) {
    return FormatResultNumber(p.centre) + " / " + FormatResultNumber(p.maximum) + " / " + FormatResultNumber(p.minimum);
}

class WorkedExampleTest : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, GivesTheWorkedResult) {
    const WorkedExample& e = GetParam();
    const Calculation calc = Calculate(e.family, e.variant, Inputs(e.fields));
    ASSERT_TRUE(calc.ok()) << FpFaultMessage(calc.fault);
    ASSERT_EQ(calc.points.size(), e.points.size());
    for (std::size_t i = 0; i < e.points.size(); ++i) EXPECT_EQ(Triple(calc.points[i]), e.points[i]) << "point " << i;
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, WorkedExampleTest, testing::ValuesIn(WorkedExamples()));

const char* kFamily4Variant3 = "T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100";

TEST(ComputeReport, ExactTextOfATriple) {
    const ReportResult r = ComputeReport(1, 1, Inputs("T1=5 U1=2"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(FormatReport(r.lines), "中心值：5.00V\r最大值：5.10V\r最小值：4.90V\r");
}

TEST(ComputeReport, ExactTextOfTwoTripPointsInOhms) {
    const ReportResult r = ComputeReport(8, 1, Inputs("T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(FormatReport(r.lines),
              "恢复点：\r  中心值：-1109.00欧\r  最大值：-1088.00欧\r  最小值：-1131.00欧\r"
              "关断点：\r  中心值：6800.00欧\r  最大值：7004.00欧\r  最小值：6596.00欧\r");
    const ReportResult shutdown = ComputeReport(8, 1, Inputs("T5=20 T6=100 T7=10"));
    EXPECT_NE(FormatReport(shutdown.lines).find("关断点：\r  中心值：5E4欧\r"), std::string::npos)
        << FormatReport(shutdown.lines);
}

TEST(ComputeReport, ExactTextOfTwoTripPointsInVolts) {
    const ReportResult r = ComputeReport(4, 3, Inputs(kFamily4Variant3));
    EXPECT_EQ(FormatReport(r.lines),
              "恢复点：\r  中心值：9.05V\r  最大值：9.47V\r  最小值：8.64V\r"
              "关断点：\r  中心值：9.50V\r  最大值：9.82V\r  最小值：9.19V\r");
}

TEST(ComputeReport, PairsWithoutFormulasGiveAnEmptyReport) {
    const DesignInputs in;
    for (auto [family, variant] :
         {std::pair{1, 0}, {1, 4}, {4, 6}, {5, 4}, {6, 2}, {7, 3}, {8, 2}, {9, 2}, {10, 3}, {0, 1}, {11, 1}, {-1, 1}}) {
        const ReportResult r = ComputeReport(family, variant, in);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(FormatReport(r.lines), "") << family << "-" << variant;
    }
}

TEST(ComputeReport, DivisionByZeroDropsTheReport) {
    // (R3 / R1 + 1) × VOFF / R4 equals (1 / R2 + 1 / R4) × VREF exactly.
    const ReportResult r = ComputeReport(8, 1, Inputs(kFamily8Pole));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.fault, FpFault::DivisionByZero);
    EXPECT_EQ(r.message(), "Floating point division by zero");
    EXPECT_EQ(FormatReport(r.lines), "");
}

TEST(ComputeReport, SameInputsSameTextEveryTime) {
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100");
    EXPECT_EQ(FormatReport(ComputeReport(4, 1, in).lines), FormatReport(ComputeReport(4, 1, in).lines));
}

// The lines are data: a header names its point without a colon, a value line
// holds its label, number and unit apart, and only the text joins them.
TEST(ComputeReport, LinesHoldTheirPartsApart) {
    const ReportResult r = ComputeReport(8, 1, Inputs("T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12"));
    ASSERT_EQ(r.lines.size(), 8u);
    EXPECT_EQ(r.lines[0].header, "恢复点");
    EXPECT_FALSE(r.lines[0].indented);
    const ReportLine& centre = r.lines[5];
    EXPECT_EQ(centre.header, "");
    EXPECT_EQ(centre.label, "中心值");
    EXPECT_EQ(centre.value, "6800.00");
    EXPECT_EQ(centre.unit, "欧");
    EXPECT_TRUE(centre.indented);
    EXPECT_EQ(LineText(r.lines[4]), "关断点：");
    EXPECT_EQ(LineText(centre), "  中心值：6800.00欧");
    std::string plain = FormatReport(r.lines);
    std::replace(plain.begin(), plain.end(), '\r', '\n');
    EXPECT_EQ(PlainReport(r.lines), plain);
}

TEST(FormulaTable, OneEntryPerPictureWithSymbolsTheWindowOffers) {
    ASSERT_EQ(FormulaTable().size(), 23u);
    for (const VariantFormulas& v : FormulaTable()) {
        EXPECT_EQ(FindFormulas(v.family, v.variant), &v);
        EXPECT_EQ(v.points.size(), v.family >= 4 && v.family <= 8 ? 2u : 1u);
    }
    // The VBE sheet of output over-voltage 3 never reads R1.
    for (const Expression* e : {&FindFormulas(2, 3)->points[0].centre, &FindFormulas(2, 3)->points[0].maximum})
        for (Symbol s : e->UsedSymbols()) EXPECT_NE(s, Symbol::R1);
}

}  // namespace
}  // namespace zerandi

namespace zerandi {
namespace {

// Where a hysteresis formula passes the other point, the diode it assumes
// conducting is off: both points print the other point's values, row by row.
struct OneThresholdCase {
    int family, variant;
    const char* fields;
    const char* both;  // centre / maximum / minimum of either point
};

const OneThresholdCase kOneThresholdCases[] = {
    {4, 2, "", "10.00 / 10.30 / 9.70"},
    {4, 4, "", "5.00 / 5.20 / 4.80"},
    {8, 1, "", "1000.00 / 1030.00 / 970.00"},
    {4, 3, "T1=2.5 T5=100 T6=10 T7=1 T8=100 T9=10", "22.95 / 24.32 / 21.66"},
    {7, 1, "T1=2.5 T5=1000 T6=6.8 T7=10 T8=1 T9=10", "33.65 / 35.65 / 31.74"},
    {4, 4, "T1=2.5 T5=10 T6=10 T7=10 T8=100 T9=220 T12=1.5", "13.75 / 14.42 / 13.10"},
};

TEST(OneThreshold, BothPointsTakeTheOtherPointsValues) {
    for (const OneThresholdCase& c : kOneThresholdCases) {
        const Calculation calc = Calculate(c.family, c.variant, Inputs(c.fields));
        const std::string where = std::to_string(c.family) + "-" + std::to_string(c.variant) + " {" + c.fields + "}";
        ASSERT_TRUE(calc.ok()) << where;
        EXPECT_TRUE(calc.oneThreshold) << where;
        ASSERT_EQ(calc.points.size(), 2u) << where;
        EXPECT_EQ(Triple(calc.points[0]), c.both) << where;
        EXPECT_EQ(Triple(calc.points[1]), c.both) << where;
    }
}

// Each row is limited on its own: a maximum that passes the other maximum is
// limited while the centre keeps its hysteresis; a negative recovery
// resistance is the latch and stays as computed.
TEST(OneThreshold, RowsAreLimitedOneByOne) {
    // 4-2 with VCC just above VREF: the recovery maximum (taken at VCCmin)
    // passes the shutdown maximum, the centre (at VCCmax) does not.
    const Calculation rows = Calculate(4, 2, Inputs("T1=2.5 U1=1 T5=10 T6=2 T9=100 T12=2.6 T13=2.4"));
    ASSERT_TRUE(rows.ok());
    EXPECT_FALSE(rows.oneThreshold);
    EXPECT_LT(rows.points[0].centre, rows.points[1].centre);
    EXPECT_EQ(rows.points[0].maximum, rows.points[1].maximum);
    EXPECT_LT(rows.points[0].minimum, rows.points[1].minimum);

    const Calculation latch = Calculate(8, 1, Inputs("T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12"));
    ASSERT_TRUE(latch.ok());
    EXPECT_FALSE(latch.oneThreshold);
    EXPECT_LT(latch.points[0].centre, 0);
}

}  // namespace
}  // namespace zerandi
