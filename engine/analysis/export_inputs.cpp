/*
 * Lists the symbols a circuit variant's formulas read and pairs each with its value and unit bound
 * from the design inputs. It also renders the plain formula report, or its error message. The text
 * export uses the symbol list both for its input table and to choose which settings to print.
 */
#include <algorithm>

#include "analysis_export.h"

namespace zerandi::analysis {

std::vector<Symbol> VariantSymbols(int family, int variant) {
    std::vector<Symbol> symbols;
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (!formulas) return symbols;
    // Each symbol is kept once across the centre, maximum and minimum formulas of every point. The
    // sort then makes the order depend only on the symbols' values, not on where the formulas
    // first use them.
    for (const PointFormulas& p : formulas->points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (Symbol s : e->UsedSymbols())
                if (std::find(symbols.begin(), symbols.end(), s) == symbols.end()) symbols.push_back(s);
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

std::vector<InputValue> VariantInputs(int family, int variant, const DesignInputs& inputs) {
    std::vector<InputValue> listed;
    const SymbolValues values = BindSymbols(inputs);
    for (Symbol s : VariantSymbols(family, variant)) {
        const SymbolInfo& info = InfoOf(s);
        listed.push_back({std::string(info.name), At(values, s), std::string(info.unit)});
    }
    return listed;
}

std::string_view DistributionName(Distribution d) { return d == Distribution::Normal ? "normal" : "uniform"; }

std::string ReportLines(int family, int variant, const DesignInputs& inputs) {
    const ReportResult report = ComputeReport(family, variant, inputs);
    // A failed report becomes its message on a single line in place of the report lines.
    if (!report.ok()) return std::string(report.message()) + "\n";
    return PlainReport(report.lines);
}

}  // namespace zerandi::analysis
