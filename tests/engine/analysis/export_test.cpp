#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// Brackets balance outside strings: the text is at least well nested.
bool Balanced(const std::string& json) {
    std::string open;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            open += c;
        } else if (c == '}' || c == ']') {
            if (open.empty() || open.back() != (c == '}' ? '{' : '[')) return false;
            open.pop_back();
        }
    }
    return open.empty() && !inString;
}

class ExportTest : public testing::Test {
protected:
    ExportTest() : inputs(Inputs("T1=2.5 U1=1 T5=10 T6=2 T7=100")) {
        AnalysisOptions o;
        o.monteCarlo.samples = 500;
        o.tolerances.referenceDriftPpm = 0;  // VREF by its tolerance alone
        analysis = AnalyseDesign(4, 1, inputs, o);
    }
    DesignInputs inputs;
    DesignAnalysis analysis;
};

TEST_F(ExportTest, JsonCarriesInputsReportAndAnalysis) {
    const std::string json = ExportJson(4, 1, inputs, &analysis);
    EXPECT_TRUE(Balanced(json));
    EXPECT_NE(json.find(R"("inputs":{"VREF":2.5,"a":0.01,"R1":10000,"R2":2000,"R3":1e+05,"VD1":0.4})"),
              std::string::npos);
    EXPECT_NE(json.find(R"("report":"恢复点：\n  中心值：15.00V\n)"), std::string::npos);
    EXPECT_NE(json.find(R"("points":[{"name":"recovery","unit":"V","specified":{"centre":15,)"), std::string::npos);
    EXPECT_NE(json.find(R"("hysteresis":{"name":"hysteresis")"), std::string::npos);

    const std::string without = ExportJson(4, 1, inputs, nullptr);
    EXPECT_TRUE(Balanced(without));
    EXPECT_NE(without.find(R"("analysis":null)"), std::string::npos);
}

// The line of a rendered table that starts with the cell, without the indent.
std::string LineOf(const std::string& text, const std::string& start) {
    const std::size_t at = text.find("\n  " + start);
    if (at == std::string::npos) return {};
    return text.substr(at + 3, text.find('\n', at + 1) - at - 3);
}

TEST_F(ExportTest, TextReadsLikeTheWindowWithUnitsOnEveryNumber) {
    const std::string text = ExportText(4, 1, inputs, &analysis);
    EXPECT_EQ(text.rfind("输入过压电路-1 — 设计分析报告\n电路 4-1 输入过压电路\n", 0), 0u) << text;
    EXPECT_EQ(LineOf(text, "a "), "a      1.000 %");  // the fraction 0.01 in percent
    EXPECT_EQ(LineOf(text, "R3 "), "R3    100.0 kΩ");
    EXPECT_EQ(LineOf(text, "VD1 "), "VD1   0.4000 V");
    EXPECT_NE(text.find("  中心值：15.00V\n"), std::string::npos);
    EXPECT_NE(text.find("\n  保证最大        15.41 V  R1+ R2- VREF+\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  说明：规定最大值不是真实最大值"), std::string::npos);
    EXPECT_NE(text.find("\n    VREF   41."), std::string::npos);
    EXPECT_NE(text.find(" V/Ω\n"), std::string::npos);  // ∂f/∂x of a resistor
    EXPECT_NE(text.find("\n  主导元件：VREF\n"), std::string::npos);
    EXPECT_NE(text.find("\n回差（关断点 − 恢复点，过压检测正常工作时为正）\n"), std::string::npos);
    // The variant reads VD1 but no VBE: only the spread it reads is listed.
    EXPECT_NE(text.find("\n  VD1 偏差 ±0.1000 V\n"), std::string::npos);
    EXPECT_EQ(text.find("VBE"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (const char* english : {"Circuit", "Inputs", "Guaranteed", "Dominant", "Monte Carlo"})
        EXPECT_EQ(text.find(english), std::string::npos) << english;

    // More digits when asked for.
    EXPECT_NE(ExportText(4, 1, inputs, &analysis, 6).find(" 15.4051 V  R1+ R2- VREF+"), std::string::npos);
}

TEST_F(ExportTest, CsvGivesEveryValueItsUnit) {
    const std::string csv = ExportCsv(4, 1, inputs, &analysis);
    EXPECT_EQ(csv.rfind("section,function,item,value,unit,detail\n", 0), 0u);
    EXPECT_NE(csv.find("\ninput,,a,1,%,\n"), std::string::npos);
    EXPECT_NE(csv.find("\ninput,,R2,2000,Ω,\n"), std::string::npos);
    EXPECT_NE(csv.find("\nspecified,shutdown,centre,"), std::string::npos);
    EXPECT_NE(csv.find("\ncorners,recovery,max,15.4"), std::string::npos);
    EXPECT_NE(csv.find(",V/Ω,derivative\n"), std::string::npos);
    EXPECT_NE(csv.find("\nmonte_carlo,hysteresis,mean,"), std::string::npos);

    EXPECT_NE(ExportCsv(4, 1, inputs, nullptr).find("\nspecified,recovery,max,15.40249"), std::string::npos);
}

// The hysteresis is the positive distance of a working detector, and its
// heading says which difference it is: shutdown − recovery above an
// over-voltage detector, recovery − shutdown for under-voltage, and for the
// over-temperature circuit the thermistor's resistance at recovery less that
// at shutdown (it shuts down hotter, at a lower resistance).
TEST(Hysteresis, IsTheDistanceOfAWorkingDetectorAndSaysWhich) {
    struct Case {
        int family, variant;
        const char* inputs;
        double recoveryMinusShutdownSign;
        const char* heading;
    };
    const Case cases[] = {
        {4, 1, "T1=2.5 U1=1 T5=10 T6=2 T7=100", -1, "回差（关断点 − 恢复点，过压检测正常工作时为正）"},
        {6, 1, "T1=2.5 T7=10 T8=10", -1, "回差（关断点 − 恢复点，过压检测正常工作时为正）"},
        {5, 1, "", 1, "回差（恢复点 − 关断点，欠压检测正常工作时为正）"},
        {8, 1, "T1=2.5 U1=1 T5=20 T6=10 T7=10 T8=100 T12=12", 1,
         "回差（恢复点 − 关断点的热敏电阻阻值：关断温度高于恢复温度，正常工作时为正）"},
    };
    for (const Case& c : cases) {
        AnalysisOptions o;
        o.runMonteCarlo = false;
        const DesignAnalysis a = AnalyseDesign(c.family, c.variant, Inputs(c.inputs), o);
        const FunctionAnalysis* h = a.Hysteresis();
        ASSERT_TRUE(h && a.specified.ok()) << c.family;
        const double difference = a.specified.points[0].centre - a.specified.points[1].centre;
        EXPECT_DOUBLE_EQ(h->spread.nominal, c.recoveryMinusShutdownSign * difference) << c.family;
        EXPECT_NE(ExportText(c.family, c.variant, Inputs(c.inputs), &a).find("\n" + std::string(c.heading) + "\n"),
                  std::string::npos)
            << c.family;
    }
}

// What JSON writes as null (the Cpk of one sample, an open limit) is an empty
// cell, never "nan" or "inf".
TEST(ExportCsv, WritesAnEmptyCellWhereJsonWritesNull) {
    const DesignInputs in = Inputs("T1=2.5");
    AnalysisOptions o;
    o.monteCarlo.samples = 1;
    o.limits = {{"", {0.4, INFINITY}}};
    const DesignAnalysis a = AnalyseDesign(1, 1, in, o);
    const std::string csv = ExportCsv(1, 1, in, &a);
    EXPECT_EQ(csv.find("nan"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("inf"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nyield,,cpk,,,monte_carlo\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nyield,,upper,,V,\n"), std::string::npos) << csv;
    const std::string json = AnalysisJson(a);
    EXPECT_NE(json.find(R"("upper":null,"percent_in_spec":100,"ppm_out":0,"cpk":null)"), std::string::npos) << json;
}

// Figures the user typed, and bounds worked out from them, are written as
// the decimals they are rather than with the rounding of binary arithmetic:
// the diode drop of 0.4 V ± 0.1 V runs from 0.3 V (not 0.30000000000000004),
// a typed 7 % reads 7 (not 7.000000000000001).
TEST(ExportCsv, WritesTypedFiguresAsTheirDecimals) {
    const DesignInputs in = Inputs("T1=2.5 U1=7 T5=10 T6=2 T7=100");
    AnalysisOptions o;
    o.monteCarlo.samples = 10;
    const DesignAnalysis a = AnalyseDesign(4, 1, in, o);
    const std::string csv = ExportCsv(4, 1, in, &a);
    for (const char* row : {"\nquantity,,VD1,0.3,V,low\n", "\nquantity,,VD1,0.5,V,high\n", "\ninput,,a,7,%,\n",
                            "\nquantity,,VREF,2.325,V,low\n", "\nquantity,,VREF,2.675,V,high\n"})
        EXPECT_NE(csv.find(row), std::string::npos) << row << csv;
}

// Each σ says what it is: the RSS σ of normal parts (tolerance = 3σ), the
// RSS σ of parts uniform over their tolerance, and the sample σ of the draws.
TEST_F(ExportTest, EverySigmaNamesItsConvention) {
    const std::string text = ExportText(4, 1, inputs, &analysis);
    for (const char* line : {"RSS σ 正态", "RSS σ 均匀", "样本 σ"})
        EXPECT_NE(LineOf(text, line), "") << line << "\n" << text;
    EXPECT_NE(LineOf(text, "RSS σ 正态").find("元件正态分布，公差 = 3σ（抽样截于公差处，σ 约低 1.3 %）"), std::string::npos) << text;
    EXPECT_NE(LineOf(text, "RSS σ 均匀").find("元件在公差内均匀分布，σ = 公差/√3"), std::string::npos) << text;
    EXPECT_NE(LineOf(text, "样本 σ").find("抽样标准差，对照 RSS σ 均匀"), std::string::npos) << text;
    const std::string csv = ExportCsv(4, 1, inputs, &analysis);
    EXPECT_NE(csv.find(",V,\"parts normal, tolerance = 3 sigma (the draws cut there have a sigma about 1.3 % below)\"\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nrss,recovery,sigma_uniform,"), std::string::npos);
    EXPECT_NE(csv.find(",V,sample sigma of the uniform draws\n"), std::string::npos);
}

}  // namespace
}  // namespace zerandi::analysis
