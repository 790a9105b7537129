/*
 * Paints the report's charts with a QPainter into a given rectangle: a Monte Carlo histogram of
 * one function with its limit and guaranteed marks, a bar chart of sensitivity shares, and the fan
 * voltage over temperature. Each painter that draws saves and restores the painter state around
 * its work. Each picks its own axis range, takes tick positions from AxisTicks and draws in the
 * fixed colour constants. A function without the data a chart needs draws nothing.
 */
#include "report_charts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/analysis/analysis_words.h"
#include "engine/analysis/text_table.h"
#include "report_document.h"

namespace zerandi::report {

namespace {

constexpr int kDigits = 4;
const QColor kBar(120, 150, 190);
// PaintHistogram tells limit marks from guaranteed marks by colour, so these two colours must stay
// different.
const QColor kLimit(200, 30, 30);
const QColor kGuaranteed(30, 70, 170);
const QColor kAxis(60, 60, 60);

QFont ChartFont(const QString& family, double pixels) { return ReportFont(family, pixels); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

std::string UnitOfResult(const analysis::DesignAnalysis& a) { return a.unit == ResultUnit::Ohm ? "Ω" : "V"; }

// One vertical mark on the histogram: where it falls, its label, and the pen colour and style it
// is drawn with.
struct Mark {
    double value;
    QString label;
    QColor colour;
    Qt::PenStyle style;
};

}  // namespace

void PaintHistogram(QPainter& painter, const QRectF& area, const analysis::DesignAnalysis& a,
                    const analysis::FunctionAnalysis& f, const QString& fontFamily) {
    // Without a Monte Carlo run there is no histogram, so nothing is drawn.
    if (!f.monteCarlo) return;
    const analysis::Histogram& h = f.monteCarlo->histogram;
    const std::string unit = UnitOfResult(a);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = ChartFont(fontFamily, 11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    std::vector<Mark> marks;
    // Only finite limits get a mark, so a one-sided yield range gives a single limit line.
    if (f.yield) {
        if (std::isfinite(f.yield->limits.lower))
            marks.push_back({f.yield->limits.lower, QStringLiteral("下限"), kLimit, Qt::SolidLine});
        if (std::isfinite(f.yield->limits.upper))
            marks.push_back({f.yield->limits.upper, QStringLiteral("上限"), kLimit, Qt::SolidLine});
    }
    if (f.guaranteed.Bounded()) {
        marks.push_back({f.guaranteed.minimum.Extreme(), QStringLiteral("保证最小"), kGuaranteed, Qt::DashLine});
        marks.push_back({f.guaranteed.maximum.Extreme(), QStringLiteral("保证最大"), kGuaranteed, Qt::DashLine});
    }

    // The axis spans the bins and the guaranteed range; a limit within half
    // that span of it widens it, a farther one is an arrow at the edge, so
    // that the distribution keeps the width.
    double low = h.low, high = h.high;
    // Guaranteed marks, picked out by their colour, always widen the range.
    for (const Mark& m : marks)
        if (m.colour == kGuaranteed) low = std::min(low, m.value), high = std::max(high, m.value);
    const double span = std::max(high - low, std::fabs(high) * 1e-9);
    // For example, bins and a guaranteed range spanning 4.9 to 5.1 give a span of 0.2. A limit at
    // 5.15 lies within 0.1 of that range and widens the axis to 5.15, while a limit at 6 stays
    // outside and is drawn as an arrow.
    for (const Mark& m : marks)
        if (m.colour == kLimit && m.value >= low - span / 2 && m.value <= high + span / 2)
            low = std::min(low, m.value), high = std::max(high, m.value);
    // 4 % padding on each side keeps the end bars and marks off the edges of the plot.
    const double pad = 0.04 * (high - low);
    low -= pad;
    high += pad;

    // Starting at 1 keeps the y mapping from dividing by zero when every bin is empty.
    std::uint64_t tallest = 1;
    for (std::uint64_t c : h.counts) tallest = std::max(tallest, c);
    const std::vector<double> countTicks = AxisTicks(0, static_cast<double>(tallest), 4);
    double countWidth = 0;
    for (double t : countTicks) countWidth = std::max(countWidth, metrics.horizontalAdvance(QString::number(t, 'g', 10)));
    constexpr int kLabelRows = 3;
    // The left margin holds the count labels, the rotated axis title (one line) and a gap. The top
    // margin holds kLabelRows rows of mark labels, and the bottom holds the tick labels and the
    // axis title.
    const QRectF plot(area.left() + countWidth + line + 10, area.top() + kLabelRows * line + 4,
                      area.width() - countWidth - line - 20, area.height() - (kLabelRows + 2.5) * line - 8);
    auto x = [&](double v) { return plot.left() + (v - low) / (high - low) * plot.width(); };
    auto y = [&](double c) { return plot.bottom() - c / static_cast<double>(tallest) * plot.height(); };

    const double bin = h.BinWidth();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBar);
    for (std::size_t i = 0; i < h.counts.size(); ++i) {
        // Empty bins draw nothing. Each other bar gives up 0.3 px of width as a gap to its
        // neighbour but is never narrower than 0.3 px.
        if (h.counts[i] == 0) continue;
        const double left = x(h.low + bin * static_cast<double>(i)), right = x(h.low + bin * static_cast<double>(i + 1));
        const double top = y(static_cast<double>(h.counts[i]));
        painter.drawRect(QRectF(left, top, std::max(0.3, right - left - 0.3), plot.bottom() - top));
    }

    // Axes: counts on the left, the quantity in its unit below.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kAxis, 0.8));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    for (double t : countTicks) {
        painter.drawLine(QPointF(plot.left() - 3, y(t)), QPointF(plot.left(), y(t)));
        painter.drawText(QRectF(plot.left() - countWidth - 6, y(t) - line / 2, countWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(t, 'g', 10));
    }
    painter.save();
    // The count axis title is turned a quarter turn anticlockwise and centred on the plot's
    // height, in the strip left of the count labels.
    painter.translate(area.left() + line / 2 + 1, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter, QStringLiteral("样本数"));
    painter.restore();
    // Holds the right edge of the last x label drawn; a tick whose label would come within 4 px of
    // it keeps its tick mark but loses the label.
    double lastRight = -INFINITY;
    for (double t : AxisTicks(low, high, 7)) {
        const QString label = QString::number(t, 'g', 6);
        const double w = metrics.horizontalAdvance(label);
        painter.drawLine(QPointF(x(t), plot.bottom()), QPointF(x(t), plot.bottom() + 3));
        if (x(t) - w / 2 <= lastRight + 4) continue;
        painter.drawText(QRectF(x(t) - w / 2, plot.bottom() + 3, w + 1, line), Qt::AlignHCenter, label);
        lastRight = x(t) + w / 2;
    }
    const QString title = Text(std::string(analysis::FunctionTitle(f.name))) + QStringLiteral(" / ") + Text(unit);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 3 + line, plot.width(), line), Qt::AlignCenter, title);

    // Marks: a line where each falls, or an arrow at the edge it lies beyond;
    // labels in the first of the rows above the plot where they overlap no other.
    std::vector<std::pair<double, double>> taken[kLabelRows];
    // Marks are visited in value order, left to right, so labels fill rows from the left;
    // taken[row] holds the x spans already used in each label row.
    std::vector<std::size_t> order(marks.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) { return marks[p].value < marks[q].value; });
    for (std::size_t i : order) {
        const Mark& m = marks[i];
        const bool beyondLow = m.value < low, beyondHigh = m.value > high;
        const double mx = beyondLow ? plot.left() : beyondHigh ? plot.right() : x(m.value);
        painter.setPen(QPen(m.colour, 1.2, m.style));
        if (beyondLow || beyondHigh) {
            // The arrow sits at mid-height of the plot and points outward: d is −1 at the low edge
            // and +1 at the high edge.
            const double d = beyondLow ? -1 : 1, ay = plot.top() + plot.height() / 2;
            painter.setPen(QPen(m.colour, 1.4));
            painter.drawLine(QPointF(mx - 10 * d, ay), QPointF(mx, ay));
            painter.drawLine(QPointF(mx, ay), QPointF(mx - 4 * d, ay - 3));
            painter.drawLine(QPointF(mx, ay), QPointF(mx - 4 * d, ay + 3));
        } else {
            painter.drawLine(QPointF(mx, plot.top() - 2), QPointF(mx, plot.bottom()));
        }
        const QString label = (beyondLow ? QStringLiteral("← ") : QString()) + m.label + u' ' +
                              Text(analysis::WithUnit(m.value, unit, kDigits)) + (beyondHigh ? QStringLiteral(" →") : QString());
        const double width = metrics.horizontalAdvance(label);
        // The label is centred on its mark but clamped so that it stays inside the chart area.
        const double left = std::clamp(mx - width / 2, area.left(), area.right() - width);
        // A label takes the first row where it clears every earlier label by 6 px. If all rows but
        // the last are taken, it goes in the last row whether or not it fits there.
        int row = 0;
        while (row < kLabelRows - 1 && std::any_of(taken[row].begin(), taken[row].end(), [&](const auto& used) {
                   return left < used.second + 6 && left + width > used.first - 6;
               }))
            ++row;
        taken[row].push_back({left, left + width});
        painter.setPen(m.colour);
        painter.drawText(QRectF(left, area.top() + row * line, width + 1, line), Qt::AlignLeft, label);
    }
    painter.restore();
}

void PaintSensitivity(QPainter& painter, const QRectF& area, const analysis::FunctionAnalysis& f,
                      const QString& fontFamily) {
    // Rows point into f.spread and are ordered by share, largest first; stable_sort keeps the
    // original order among equal shares.
    std::vector<const analysis::QuantitySensitivity*> rows;
    for (const analysis::QuantitySensitivity& q : f.spread.sensitivities) rows.push_back(&q);
    std::stable_sort(rows.begin(), rows.end(), [](auto* p, auto* q) { return p->share > q->share; });
    if (rows.empty()) return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = ChartFont(fontFamily, 11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double nameWidth = 0;
    for (auto* q : rows) nameWidth = std::max(nameWidth, metrics.horizontalAdvance(Text(q->quantity)));
    double valueWidth = 0;
    for (auto* q : rows)
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(Text(analysis::WithUnit(q->share, "%", kDigits))));
    // The six extra pixels cover the 4 px gap left between a bar's end and its value.
    valueWidth += 6;
    // Rows share the area's height evenly but are never taller than two text lines; for example, 3
    // rows in 200 px with 14 px text get 28 px each.
    const double rowHeight = std::min(area.height() / static_cast<double>(rows.size()), 2 * metrics.height());
    const double barLeft = area.left() + nameWidth + 8;
    // Bars fill the width between the names and the value column, so a share of 1 reaches the
    // column's left edge.
    const double barSpan = area.right() - valueWidth - barLeft;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const analysis::QuantitySensitivity& q = *rows[i];
        const double top = area.top() + rowHeight * static_cast<double>(i);
        painter.setPen(kAxis);
        painter.drawText(QRectF(area.left(), top, nameWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         Text(q.quantity));
        // The bar length uses the share clamped to 0…1, while the printed value is the raw share;
        // a share of zero still shows a 0.5 px stub.
        const double share = std::clamp(q.share, 0.0, 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBar);
        painter.drawRect(QRectF(barLeft, top + 0.2 * rowHeight, std::max(0.5, barSpan * share), 0.6 * rowHeight));
        painter.setPen(kAxis);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QRectF(barLeft + barSpan * share + 4, top, valueWidth, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, Text(analysis::WithUnit(q.share, "%", kDigits)));
    }
    painter.setPen(QPen(kAxis, 0.8));
    painter.drawLine(QPointF(barLeft, area.top()), QPointF(barLeft, area.top() + rowHeight * static_cast<double>(rows.size())));
    painter.restore();
}

// Rounds the raw step up to 1, 2, 2.5, 5 or 10 times a power of ten, then lists each multiple of
// that step from low to high. For example, low 0, high 37 and count 4 give raw 9.25, step 10 and
// ticks 0, 10, 20, 30. The result is empty for an empty, reversed or infinite range, or a count
// below 1.
std::vector<double> AxisTicks(double low, double high, int count) {
    std::vector<double> ticks;
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high) || count < 1) return ticks;
    const double raw = (high - low) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    // The 1e-9 step tolerance keeps an end tick that rounding would lose. A tick within that
    // tolerance of zero is snapped to exactly 0 so that it prints as 0.
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
    return ticks;
}

void PaintFanCurve(QPainter& painter, const QRectF& area, const analysis::DesignAnalysis& a, const QString& fontFamily) {
    const std::vector<analysis::FanCurvePoint>& curve = a.fanCurve;
    if (curve.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = ChartFont(fontFamily, 11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    // Starting from the ceiling keeps the limit line inside the y range even when every curve
    // stays below it.
    double low = a.fanCeiling, high = a.fanCeiling;
    for (const analysis::FanCurvePoint& p : curve) {
        // Points with a fault other than None neither set the range nor join any line.
        if (p.fault != FpFault::None) continue;
        low = std::min({low, p.minimum, p.nominal});
        high = std::max({high, p.maximum, p.nominal});
    }
    // A flat curve lying on the ceiling gets a range of one volt, which keeps the y mapping from
    // dividing by zero.
    if (!(high > low)) high = low + 1;
    const double pad = 0.05 * (high - low);
    low -= pad;
    high += pad;
    // A single-point curve, or one whose temperatures don't rise, gets a width of 1e-9 so that the
    // x mapping stays finite.
    const double from = curve.front().celsius, to = std::max(curve.back().celsius, from + 1e-9);
    const std::vector<double> yTicks = AxisTicks(low, high, 5);
    double labelWidth = 0;
    for (double t : yTicks) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::number(t, 'g', 6)));
    const QRectF plot(area.left() + labelWidth + line + 10, area.top() + line, area.width() - labelWidth - line - 20,
                      area.height() - 3.5 * line);
    auto x = [&](double c) { return plot.left() + (c - from) / (to - from) * plot.width(); };
    auto y = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };

    painter.setPen(QPen(kAxis, 0.8));
    painter.drawRect(plot);
    for (double t : yTicks) {
        painter.drawLine(QPointF(plot.left() - 3, y(t)), QPointF(plot.left(), y(t)));
        painter.drawText(QRectF(plot.left() - labelWidth - 6, y(t) - line / 2, labelWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(t, 'g', 6));
    }
    for (double t : AxisTicks(from, to, 8)) {
        painter.drawLine(QPointF(x(t), plot.bottom()), QPointF(x(t), plot.bottom() + 3));
        // Each temperature label is centred in a fixed 60 px box under its tick.
        painter.drawText(QRectF(x(t) - 30, plot.bottom() + 3, 60, line), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(t, 'g', 6));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 3 + line, plot.width(), line), Qt::AlignCenter,
                     QStringLiteral("温度 / ℃"));
    painter.save();
    painter.translate(area.left() + line / 2 + 2, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter,
                     QStringLiteral("VFAN / V"));
    painter.restore();

    painter.setPen(QPen(kLimit, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), y(a.fanCeiling)), QPointF(plot.right(), y(a.fanCeiling)));
    // Draws one member of each fault-free point as a line through the points in curve order: the
    // maximum and minimum dashed, then the nominal solid and heavier on top.
    const auto polyline = [&](double analysis::FanCurvePoint::*member, const QPen& pen) {
        painter.setPen(pen);
        QPolygonF points;
        for (const analysis::FanCurvePoint& p : curve)
            if (p.fault == FpFault::None) points << QPointF(x(p.celsius), y(p.*member));
        painter.drawPolyline(points);
    };
    polyline(&analysis::FanCurvePoint::maximum, QPen(kGuaranteed, 1, Qt::DashLine));
    polyline(&analysis::FanCurvePoint::minimum, QPen(kGuaranteed, 1, Qt::DashLine));
    polyline(&analysis::FanCurvePoint::nominal, QPen(kAxis, 1.6));
    painter.setPen(QPen(kLimit, 1.2));
    // A circle on the maximum marks each fault-free point that the curve flags as clipped.
    for (const analysis::FanCurvePoint& p : curve)
        if (p.clipped && p.fault == FpFault::None) painter.drawEllipse(QPointF(x(p.celsius), y(p.maximum)), 3.5, 3.5);
    painter.setPen(kLimit);
    // The ceiling's value is printed just above its line, at the right end of the plot.
    painter.drawText(QRectF(plot.left() + 4, y(a.fanCeiling) - line - 1, plot.width() - 8, line), Qt::AlignRight,
                     QStringLiteral("限幅 ") + Text(analysis::WithUnit(a.fanCeiling, "V", kDigits)));
    painter.restore();
}

}  // namespace zerandi::report
