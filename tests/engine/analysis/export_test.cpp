#include <gtest/gtest.h>

#include <string>

#include "engine/analysis/analysis_export.h"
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
        analysis = AnalyseDesign(4, 1, inputs, o);
    }
    DesignInputs inputs;
    DesignAnalysis analysis;
};

TEST_F(ExportTest, JsonCarriesInputsReportAndAnalysis) {
    const std::string json = ExportJson(4, 1, inputs, &analysis);
    EXPECT_TRUE(Balanced(json));
    EXPECT_NE(json.find(R"("inputs":{"VREF":2.5,"a":0.01,"R1":10000,"R2":2000,"R3":1e+05,"VD1":0.4})"), std::string::npos);
    EXPECT_NE(json.find(R"("report":"恢复点：\n  中心值：15.00V\n)"), std::string::npos);
    EXPECT_NE(json.find(R"("points":[{"name":"recovery","unit":"V","specified":{"centre":15,)"), std::string::npos);
    EXPECT_NE(json.find(R"("hysteresis":{"name":"hysteresis")"), std::string::npos);

    const std::string without = ExportJson(4, 1, inputs, nullptr);
    EXPECT_TRUE(Balanced(without));
    EXPECT_NE(without.find(R"("analysis":null)"), std::string::npos);
}

TEST_F(ExportTest, TextAndCsvNameTheResults) {
    const std::string text = ExportText(4, 1, inputs, &analysis);
    EXPECT_NE(text.find("Circuit 4-1 输入过压电路"), std::string::npos);
    EXPECT_NE(text.find("  R1 = 10000 Ω"), std::string::npos);
    EXPECT_NE(text.find("  中心值：15.00V\n"), std::string::npos);
    EXPECT_NE(text.find("Guaranteed max 15.4"), std::string::npos);
    EXPECT_NE(text.find("Dominant part: VREF"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const std::string csv = ExportCsv(4, 1, inputs, &analysis);
    EXPECT_EQ(csv.rfind("section,function,item,value,detail\n", 0), 0u);
    EXPECT_NE(csv.find("\ninput,,R2,2000,Ω\n"), std::string::npos);
    EXPECT_NE(csv.find("\nspecified,shutdown,centre,"), std::string::npos);
    EXPECT_NE(csv.find("\ncorners,recovery,max,"), std::string::npos);
    EXPECT_NE(csv.find("\nmonte_carlo,hysteresis,mean,"), std::string::npos);

    EXPECT_NE(ExportCsv(4, 1, inputs, nullptr).find("\nspecified,recovery,max,15.4"), std::string::npos);
}

}  // namespace
}  // namespace zerandi::analysis
