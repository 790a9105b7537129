#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/number_format.h"
#include "engine/report.h"
#include "tests/engine/test_inputs.h"

namespace zerandi {
namespace {

std::string Triple(const PointValues& p) {
    return FormatResultNumber(p.centre) + " / " + FormatResultNumber(p.maximum) + " / " +
           FormatResultNumber(p.minimum);
}

struct WorkedExample {
    int family;
    int variant;
    const char* inputs;
    std::vector<const char*> points;  // "centre / max / min", recovery first
};

void PrintTo(const WorkedExample& e, std::ostream* os) {
    *os << e.family << "-" << e.variant << " {" << e.inputs << "}";
}

class WorkedExampleTest : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, GivesTheWorkedResult) {
    const WorkedExample& e = GetParam();
    const Calculation calc = Calculate(e.family, e.variant, Inputs(e.inputs));
    ASSERT_TRUE(calc.ok()) << FpFaultMessage(calc.fault);
    ASSERT_EQ(calc.points.size(), e.points.size());
    for (std::size_t i = 0; i < e.points.size(); ++i) EXPECT_EQ(Triple(calc.points[i]), e.points[i]) << "point " << i;
}

const char* kFamily4Variant3 = "T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100";
const char* kPfc = "T1=2.5 U1=1 T5=300 T6=10 T7=10 T8=10 T9=100";

INSTANTIATE_TEST_SUITE_P(
    AllFamilies, WorkedExampleTest,
    testing::Values(
        // Reference circuits.
        WorkedExample{1, 1, "T1=5 U1=2", {"5.00 / 5.10 / 4.90"}},
        WorkedExample{1, 1, "T1=5 U1=0", {"5.00 / 5.00 / 5.00"}},
        WorkedExample{1, 2, "T1=2.5 U1=1 T5=10 T6=10", {"5.00 / 5.10 / 4.90"}},
        WorkedExample{1, 3, "T1=2.5 U1=1 T5=10 T6=10", {"5.00 / 5.10 / 4.90"}},
        WorkedExample{1, 2, "T1=2.495 U1=1 T5=4.7 T6=2.2", {"7.83 / 8.01 / 7.64"}},
        WorkedExample{1, 3, "T1=2.495 U1=1 T5=4.7 T6=2.2", {"7.83 / 8.01 / 7.64"}},
        WorkedExample{1, 2, "T1=2.5 U1=1 T5=1 U5=NC T6=1 U6=R", {"2.5E9 / 2.576E9 / 2.426E9"}},
        WorkedExample{1, 2, "T1=2.5 U1=1 T5=1000 U5=R T6=1000 U6=R", {"5.00 / 5.10 / 4.90"}},
        // Output over-voltage.
        WorkedExample{2, 1, "T2=4.8 U2=5.1 G2=5.4", {"6.20 / 6.70 / 5.70"}},
        WorkedExample{2, 1, "T2=5.4 U2=5.1 G2=4.8", {"6.20 / 6.10 / 6.30"}},
        WorkedExample{2, 2, "T1=5 U1=5 T5=3.3 T6=1", {"21.50 / 22.92 / 20.11"}},
        WorkedExample{2, 3, "T2=4.8 U2=5.1 G2=5.4 T3=0.65 T6=1 T7=1", {"6.40 / 6.71 / 6.09"}},
        WorkedExample{2, 3, "T2=4.8 U2=5.1 G2=5.4 T3=0.65 T5=470 T6=1 T7=1", {"6.40 / 6.71 / 6.09"}},
        WorkedExample{2, 4, "T1=2.5 U1=1 T5=10 T6=2.5", {"12.50 / 12.83 / 12.18"}},
        // Output under-voltage.
        WorkedExample{3, 1, "T1=2.5 U1=1 T5=15 T6=10", {"6.25 / 6.39 / 6.11"}},
        WorkedExample{3, 3, "T1=2.5 U1=1 T5=15 T6=10", {"6.25 / 6.39 / 6.11"}},
        WorkedExample{3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=5", {"1.67 / 1.87 / 1.48"}},
        WorkedExample{3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=20", {"-1.67 / -1.67 / -1.66"}},
        WorkedExample{3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=5 T9=33 U9=M", {"1.67 / 1.87 / 1.48"}},
        // Input over-voltage.
        WorkedExample{4, 1, "T1=2.5 U1=1 T5=10 T6=2 T7=100", {"15.00 / 15.40 / 14.60", "15.21 / 15.62 / 14.81"}},
        WorkedExample{4, 1, "T1=2.5 U1=1 T5=10 T6=2 T7=1 U7=NC",
                      {"15.00 / 15.40 / 14.60", "15.00 / 15.40 / 14.60"}},
        WorkedExample{4, 2, "T1=2.5 U1=1 T5=10 T6=2 T9=100 T12=12.6 T13=11.4",
                      {"13.99 / 14.50 / 13.61", "15.00 / 15.40 / 14.60"}},
        WorkedExample{4, 2, "T1=2.5 U1=1 T5=10 T6=2 T9=2 T12=12.6 T13=11.4",
                      {"-35.50 / -29.86 / -35.01", "15.00 / 15.40 / 14.60"}},
        WorkedExample{4, 3, kFamily4Variant3, {"9.05 / 9.47 / 8.64", "9.50 / 9.82 / 9.19"}},
        WorkedExample{4, 4, "T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100 T12=12",
                      {"9.50 / 9.82 / 9.19", "13.04 / 13.43 / 12.66"}},
        WorkedExample{4, 5, "T1=2.5 U1=1 T7=120 T8=10 T9=47", {"14.25 / 14.63 / 13.87", "15.23 / 15.64 / 14.82"}},
        // Input under-voltage.
        WorkedExample{5, 1, "T1=2.5 U1=1 T5=120 T6=10 T7=47", {"15.23 / 15.64 / 14.82", "14.25 / 14.63 / 13.87"}},
        WorkedExample{5, 1, "T1=2.5 U1=1 T5=1 U5=NC T6=10 T7=47",
                      {"14.25 / 14.63 / 13.87", "14.25 / 14.63 / 13.87"}},
        WorkedExample{5, 2, "T1=2.5 U1=1 T5=10 T6=47 T7=10 T8=100", {"14.25 / 14.63 / 13.87", "13.16 / 13.53 / 12.80"}},
        WorkedExample{5, 3, "T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2",
                      {"6.79 / 7.05 / 6.54", "8.47 / 8.96 / 7.99"}},
        WorkedExample{5, 3, "T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2 T2=1 U2=2 G2=3",
                      {"6.79 / 7.05 / 6.54", "8.47 / 8.96 / 7.99"}},
        // PFC over- and under-voltage.
        WorkedExample{6, 1, kPfc, {"37.50 / 38.99 / 36.04", "38.75 / 40.29 / 37.24"}},
        WorkedExample{7, 1, kPfc, {"37.50 / 39.37 / 35.68", "38.75 / 40.29 / 37.24"}},
        // Over-temperature (ohms), fan control, auxiliary supply.
        WorkedExample{8, 1, "T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12",
                      {"21.12 / 33.82 / 15.22", "6800.00 / 7004.00 / 6596.00"}},
        WorkedExample{8, 1, "T1=2.5 U1=1 T5=20 T6=10 T7=10 T8=100 T12=12",
                      {"-0.35 / -0.35 / -0.36", "5000.00 / 5150.00 / 4850.00"}},
        WorkedExample{9, 1, "T5=10 T6=10 T7=10 T8=10 T9=5 T12=12", {"9.60 / 9.79 / 9.41"}},
        // Drift in mV/℃ times the temperature span, scaled to volts.
        WorkedExample{10, 1, "T2=14.4 U2=15 G2=15.6 T3=0.65 T4=1 U4=1", {"14.35 / 14.95 / 13.75"}},
        WorkedExample{10, 1, "T2=14.4 U2=15 G2=15.6 T3=0.65 T4=10 U4=100", {"14.35 / 15.95 / 12.75"}}));

TEST(ComputeReport, ExactTextOfATriple) {
    const ReportResult r = ComputeReport(1, 1, Inputs("T1=5 U1=2"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text, "中心值：5.00V\r最大值：5.10V\r最小值：4.90V\r");
}

TEST(ComputeReport, ExactTextOfTwoTripPointsInOhms) {
    const ReportResult r = ComputeReport(8, 1, Inputs("T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text,
              "恢复点：\r  中心值：21.12欧\r  最大值：33.82欧\r  最小值：15.22欧\r"
              "关断点：\r  中心值：6800.00欧\r  最大值：7004.00欧\r  最小值：6596.00欧\r");
    const ReportResult shutdown = ComputeReport(8, 1, Inputs("T5=20 T6=100 T7=10"));
    EXPECT_NE(shutdown.text.find("关断点：\r  中心值：5E4欧\r"), std::string::npos) << shutdown.text;
}

TEST(ComputeReport, ExactTextOfTwoTripPointsInVolts) {
    const ReportResult r = ComputeReport(4, 3, Inputs(kFamily4Variant3));
    EXPECT_EQ(r.text,
              "恢复点：\r  中心值：9.05V\r  最大值：9.47V\r  最小值：8.64V\r"
              "关断点：\r  中心值：9.50V\r  最大值：9.82V\r  最小值：9.19V\r");
}

TEST(ComputeReport, PairsWithoutFormulasGiveAnEmptyReport) {
    const DesignInputs in;
    for (auto [family, variant] : {std::pair{1, 0}, {1, 4}, {4, 6}, {5, 4}, {6, 2}, {7, 3}, {8, 2}, {9, 2},
                                   {10, 3}, {0, 1}, {11, 1}, {-1, 1}}) {
        const ReportResult r = ComputeReport(family, variant, in);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.text, "") << family << "-" << variant;
    }
}

TEST(ComputeReport, DivisionByZeroDropsTheReport) {
    // VOFF / R4 equals (1 / R2 + 1 / R4) × (R1 / R3 + 1) × VREF exactly.
    const ReportResult r = ComputeReport(8, 1, Inputs("T1=2 U1=0 T5=1 T6=1024 U6=R T7=1 T8=1024 U8=R T12=8"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.fault, FpFault::DivisionByZero);
    EXPECT_EQ(r.message(), "Floating point division by zero");
    EXPECT_EQ(r.text, "");
}

TEST(ComputeReport, SameInputsSameTextEveryTime) {
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100");
    EXPECT_EQ(ComputeReport(4, 1, in).text, ComputeReport(4, 1, in).text);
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
