#pragma once

#include <vector>

#include "engine/analysis/design_analysis.h"

class QChart;
class QChartView;

namespace zerandi {

// Charts of one analysis; the caller owns what is returned.

// The Monte Carlo histogram with the specified and guaranteed bounds drawn as
// vertical lines; a bound beyond the drawn range is named in the title.
QChart* HistogramChart(const analysis::FunctionAnalysis& f, ResultUnit unit);
// Share of the variance per quantity, largest at the top.
QChart* SensitivityChart(const analysis::FunctionAnalysis& f);
// VFAN against temperature: nominal, maximum and minimum.
QChart* FanCurveChart(const std::vector<analysis::FanCurvePoint>& curve);

// Puts the chart in the view and deletes the one it showed before.
void ReplaceChart(QChartView* view, QChart* chart);

}  // namespace zerandi
