#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

#include "engine/analysis/design_analysis.h"

namespace zerandi::report {

// The charts of a report, drawn as lines, fills and text only, so that a PDF
// or SVG keeps them as vector graphics. Both fill `area`.

// The Monte Carlo histogram of a function with its limits (red) and the
// guaranteed range (blue) marked. Needs f.monteCarlo.
void PaintHistogram(QPainter& painter, const QRectF& area, const analysis::DesignAnalysis& a,
                    const analysis::FunctionAnalysis& f, const QString& fontFamily);

// Each quantity's share of the variance of the function, largest first.
void PaintSensitivity(QPainter& painter, const QRectF& area, const analysis::FunctionAnalysis& f,
                      const QString& fontFamily);

// VFAN over temperature: nominal, guaranteed maximum and minimum, the
// amplifier's ceiling dashed, and the points held at the ceiling circled.
void PaintFanCurve(QPainter& painter, const QRectF& area, const analysis::DesignAnalysis& a, const QString& fontFamily);

// Round steps for an axis from low to high: about `count` of them.
std::vector<double> AxisTicks(double low, double high, int count);

}  // namespace zerandi::report
