#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design_analysis.h"
#include "text_table.h"

namespace zerandi::analysis {

// The result tables as data: what each cell says and why it is marked. The
// analysis window renders them (tints, number style); nothing here is Qt.
struct ResultCell {
    enum class Mark { None, Warning, Note };
    std::string text;
    Mark mark = Mark::None;
    // A number of the quantity its column shows, written by the front end with
    // its column's decimals; `text` then follows it (a unit, " %").
    std::optional<double> figure = std::nullopt;
    std::string tip = {};  // why the cell is marked
};

struct ResultTable {
    std::vector<std::string> headers;
    std::vector<std::vector<ResultCell>> rows;
    std::vector<std::string> headerTips = {};  // what each column is, in the order of the headers
};

// Cells written in words (a guaranteed bound not pinned down, a corner's
// place, a derivative with its unit) take the given significant digits.

// Per function: the specified window beside the guaranteed corners, the RSS
// spread and the dominant part, with a plain note where the specified bound
// is not the true extreme.
ResultTable SummaryResults(const DesignAnalysis& a, int digits = kReportDigits);
// Per function with limits: the share within them, ppm out and Cpk from the
// samples and from the RSS estimate.
ResultTable YieldResults(const DesignAnalysis& a);
// Per function: the Monte Carlo statistics.
ResultTable StatisticsResults(const DesignAnalysis& a);
// One function's quantities, largest share of the variance first; ∂f/∂x in
// the output's unit per the quantity's unit.
ResultTable SensitivityResults(const FunctionAnalysis& f, ResultUnit unit, int digits = kReportDigits);
// Over-temperature family: trip temperatures of both points.
ResultTable TemperatureResults(const DesignAnalysis& a);
// Fan-control family: VFAN over temperature.
ResultTable FanCurveResults(const DesignAnalysis& a, int digits = kReportDigits);

}  // namespace zerandi::analysis
