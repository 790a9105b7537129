/*
 * Turns the engine's result tables into the TableData the window shows. Each public builder asks
 * analysis for one table, and Shown copies headers, header tips and cells into Qt strings, maps
 * each cell's mark, and lines up figures per column using the given digits.
 */
#include "analysis_tables.h"

#include "analysis_texts.h"
#include "engine/analysis/result_tables.h"

namespace zerandi {

namespace {

// Any mark other than Warning or Note becomes None.
TableCell::Mark MarkOf(analysis::ResultCell::Mark mark) {
    switch (mark) {
    case analysis::ResultCell::Mark::Warning: return TableCell::Mark::Warning;
    case analysis::ResultCell::Mark::Note: return TableCell::Mark::Note;
    default: return TableCell::Mark::None;
    }
}

// The engine's table as the window shows it, its figures lined up per column.
TableData Shown(const analysis::ResultTable& table, int digits) {
    TableData t;
    for (const std::string& header : table.headers) t.headers << Utf8(header);
    for (const std::string& tip : table.headerTips) t.headerTips << Utf8(tip);
    for (const std::vector<analysis::ResultCell>& row : table.rows) {
        std::vector<TableCell>& shown = t.rows.emplace_back();
        for (const analysis::ResultCell& c : row)
            shown.push_back({Utf8(c.text), MarkOf(c.mark), c.figure, c.tip.empty() ? QString() : Utf8(c.tip)});
    }
    // Runs after every row is in, so each column's decimals can take all of its rows into account.
    LineUpFigures(t, digits);
    return t;
}

}  // namespace

TableData SummaryTable(const analysis::DesignAnalysis& a, int digits) {
    return Shown(analysis::SummaryResults(a, digits), digits);
}

TableData StatisticsTable(const analysis::DesignAnalysis& a, int digits) {
    // This engine table takes no digits, so digits only affects how the figures are lined up.
    return Shown(analysis::StatisticsResults(a), digits);
}

TableData SensitivityTable(const analysis::FunctionAnalysis& f, ResultUnit unit, int digits) {
    return Shown(analysis::SensitivityResults(f, unit, digits), digits);
}

TableData TemperatureTable(const analysis::DesignAnalysis& a, int digits) {
    return Shown(analysis::TemperatureResults(a), digits);
}

TableData FanCurveTable(const analysis::DesignAnalysis& a, int digits) {
    return Shown(analysis::FanCurveResults(a, digits), digits);
}

TableData YieldTable(const analysis::DesignAnalysis& a, int digits) {
    return Shown(analysis::YieldResults(a), digits);
}

}  // namespace zerandi
