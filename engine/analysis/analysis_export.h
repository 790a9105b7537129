#pragma once

#include <string>
#include <vector>

#include "design_analysis.h"

namespace zerandi::analysis {

// A whole design review for saving or copying: the inputs a variant reads,
// the specified report and, when given, the analysis, with Chinese headings,
// every number in its unit with the given significant digits, and tables in
// aligned columns. Nothing is written anywhere; the caller decides.
std::string ExportText(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis,
                       int digits = 4);
// The same review laid out otherwise: the rows (项目, 值, 角点) of a
// function's table, and the analysis settings one per line, as ExportText
// words them.
std::vector<std::vector<std::string>> FunctionRows(const DesignAnalysis& a, const FunctionAnalysis& f,
                                                   int digits = 4);
std::vector<std::string> SettingsLines(const DesignAnalysis& a, int digits = 4);
// One row per value, at full precision: section,function,item,value,unit,detail.
std::string ExportCsv(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis);

// The symbols a variant's formulas read, in symbol order; none without formulas.
std::vector<Symbol> VariantSymbols(int family, int variant);

// The symbols a variant's formulas read, with their values for these inputs.
struct InputValue {
    std::string name;
    double value;
    std::string unit;
};
std::vector<InputValue> VariantInputs(int family, int variant, const DesignInputs& inputs);

// Report text with its bare carriage returns turned into line feeds.
std::string ReportLines(int family, int variant, const DesignInputs& inputs);

std::string_view DistributionName(Distribution d);  // "uniform" or "normal"

}  // namespace zerandi::analysis
