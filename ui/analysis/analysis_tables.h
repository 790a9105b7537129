#pragma once

#include "engine/analysis/design_analysis.h"
#include "engine/analysis/text_table.h"
#include "table_view.h"

namespace zerandi {

// The tables write their numbers with the report's significant digits unless
// asked for more, each column with one number of decimals (LineUpFigures).

// Per function: the specified window beside the guaranteed corners, the RSS
// spread and the dominant part, with a plain note where the specified bound
// is not the true extreme.
TableData SummaryTable(const analysis::DesignAnalysis& a, int digits = analysis::kReportDigits);
// Per function with limits: the share within them, ppm out and Cpk from the
// samples and from the RSS estimate.
TableData YieldTable(const analysis::DesignAnalysis& a, int digits = analysis::kReportDigits);
// Per function: the Monte Carlo statistics.
TableData StatisticsTable(const analysis::DesignAnalysis& a, int digits = analysis::kReportDigits);
// One function's quantities, largest share of the variance first; ∂f/∂x in
// the output's unit per the quantity's unit.
TableData SensitivityTable(const analysis::FunctionAnalysis& f, ResultUnit unit,
                           int digits = analysis::kReportDigits);
// Over-temperature family: trip temperatures of both points.
TableData TemperatureTable(const analysis::DesignAnalysis& a, int digits = analysis::kReportDigits);
// Fan-control family: VFAN over temperature.
TableData FanCurveTable(const analysis::DesignAnalysis& a, int digits = analysis::kReportDigits);

}  // namespace zerandi
