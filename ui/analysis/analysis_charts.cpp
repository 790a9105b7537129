/*
 * Builds Qt Charts pictures of one function's analysis (Monte Carlo histogram, variance shares)
 * and of the fan voltage curve, and swaps a chart into a view. Every chart starts from NewChart,
 * which splits a long title at "；". Each series is attached to axes through Attach. Bound marks
 * are matched by the engine's label against a fixed style table, and bounds are formatted with the
 * report's significant digits, so charts and tables show the same numbers.
 */
#include "analysis_charts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

#include "analysis_texts.h"
#include "engine/analysis/text_table.h"

namespace zerandi {

namespace {

using namespace analysis;

// Caption and pen for a histogram mark, matched by label; the red, blue and orange pairs set
// specified, guaranteed and limit bounds apart, and the pen style tells maximum from minimum.
struct MarkStyle {
    std::string_view label;  // as the engine names the mark
    const char* caption;
    QColor colour;
    Qt::PenStyle line;
};
const MarkStyle kMarkStyles[] = {
    {"specified maximum", "规定最大", QColor(200, 30, 30), Qt::DashLine},
    {"specified minimum", "规定最小", QColor(200, 30, 30), Qt::DotLine},
    {"guaranteed maximum", "保证最大", QColor(20, 60, 170), Qt::SolidLine},
    {"guaranteed minimum", "保证最小", QColor(20, 60, 170), Qt::DashDotLine},
    {"upper limit", "规格上限", QColor(230, 130, 0), Qt::SolidLine},
    {"lower limit", "规格下限", QColor(230, 130, 0), Qt::DashLine},
};

// Linear search of the six entries; null for a label not in the table, and the caller then falls
// back to the engine's label and the default pen.
const MarkStyle* StyleOf(std::string_view label) {
    for (const MarkStyle& s : kMarkStyles)
        if (s.label == label) return &s;
    return nullptr;
}

// A bound named on a chart, with the digits the tables give it.
QString Shown(double x) { return Utf8(analysis::Significant(x, analysis::kReportDigits)); }

// A long title in lines of their own, so that a narrow chart does not cut
// it: each clause after "；" on a new line.
QString TitleLines(const QString& title) {
    // A title without "；" is returned as it is. With one, each clause is HTML-escaped and joined
    // with <br>, so the title is set as rich text.
    const QStringList clauses = title.split(QStringLiteral("；"));
    if (clauses.size() < 2) return title;
    QStringList lines;
    for (const QString& clause : clauses) lines << clause.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(TitleLines(title));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The series must be added to the chart before its axes are attached, and both axes must already
// be on the chart.
void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QValueAxis* NewValueAxis(QChart* chart, const QString& title, Qt::Alignment side) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.5g"));
    chart->addAxis(axis, side);
    return axis;
}

}  // namespace

QChart* HistogramChart(const FunctionAnalysis& f, ResultUnit unit) {
    const QString title = FunctionTitle(f.name) + QStringLiteral(" 分布");
    QChart* chart = NewChart(title);
    // No Monte Carlo result, no valid sample or an empty histogram all give an empty chart whose
    // title says so, rather than no chart.
    if (!f.monteCarlo || f.monteCarlo->Valid() == 0 || f.monteCarlo->histogram.counts.empty()) {
        chart->setTitle(title + QStringLiteral("：无有效样本"));
        return chart;
    }
    const Histogram& h = f.monteCarlo->histogram;
    const double width = h.BinWidth();
    const std::uint64_t tallest = *std::max_element(h.counts.begin(), h.counts.end());
    // 8 % headroom plus one sample; a tallest bin of 50 gives a top of 55 before nice numbers
    // round it.
    const double top = static_cast<double>(tallest) * 1.08 + 1;

    auto* x = NewValueAxis(chart, UnitText(unit), Qt::AlignBottom);
    auto* y = NewValueAxis(chart, QStringLiteral("样本数"), Qt::AlignLeft);
    // A little room on both sides, so that bounds at the ends stay visible.
    const double pad = h.high > h.low ? (h.high - h.low) * 0.03 : 0.5;
    x->setRange(h.low - pad, h.high + pad);
    x->applyNiceNumbers();
    y->setRange(0, top);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));

    // Two points per bin, at its left and right edge at the same height, trace a stepped outline;
    // filling down to the zero base line draws the bars as one area.
    auto* outline = new QLineSeries;
    auto* base = new QLineSeries;
    for (std::size_t i = 0; i < h.counts.size(); ++i) {
        const double from = h.low + width * static_cast<double>(i);
        const double count = static_cast<double>(h.counts[i]);
        outline->append(from, count);
        outline->append(from + width, count);
    }
    base->append(h.low, 0);
    base->append(h.high, 0);
    auto* bars = new QAreaSeries(outline, base);
    bars->setName(QStringLiteral("样本"));
    bars->setColor(QColor(130, 170, 220));
    bars->setBorderColor(QColor(60, 100, 160));
    Attach(chart, bars, x, y);

    QStringList beyond;
    for (const HistogramMark& m : h.marks) {
        const MarkStyle* style = StyleOf(m.label);
        const QString caption = style ? QString::fromUtf8(style->caption) : Utf8(m.label);
        // The test is against the axis range after nice numbers widened it, so a mark is only
        // moved into the title when it truly falls outside what is drawn.
        if (m.value < x->min() || m.value > x->max()) {
            beyond << caption + QStringLiteral(" = ") + Shown(m.value);
            continue;
        }
        auto* line = new QLineSeries;
        line->setName(caption + QStringLiteral(" ") + Shown(m.value));
        line->append(m.value, 0);
        // The mark runs to the rounded top of the axis, so it spans the whole plot height.
        line->append(m.value, y->max());
        if (style) line->setPen(QPen(style->colour, 2, style->line));
        Attach(chart, line, x, y);
    }
    // Samples below or above the histogram's range are counted together in the title, next to any
    // marks that are outside the chart.
    if (h.below + h.above > 0) beyond << QStringLiteral("%1 个样本在直方图范围外").arg(h.below + h.above);
    if (!beyond.isEmpty())
        chart->setTitle(title + QStringLiteral("（图外：") + beyond.join(QStringLiteral("，")) + u'）');
    return chart;
}

QChart* SensitivityChart(const FunctionAnalysis& f) {
    // No dominant part is named unless the spread result is ok.
    const std::string dominant = f.spread.ok() ? f.spread.Dominant() : std::string();
    QString advice;
    // The advice starts with "；", so TitleLines puts it on a line of its own under the heading.
    if (const auto& t = f.spread.tighten)
        advice = QStringLiteral("；%1%2减半，RSS σ 由 %3 降到 %4")
                     .arg(Utf8(t->part), t->drift ? QStringLiteral(" 温度系数") : QStringLiteral(" 公差"),
                          Shown(f.spread.sigma), Shown(t->sigmaAfter));
    QChart* chart = NewChart(FunctionTitle(f.name) + QStringLiteral(" 方差占比") +
                             (dominant.empty() ? QString() : QStringLiteral("：主导元件 ") + Utf8(dominant)) + advice);
    // The titled chart is still returned when there is nothing to plot.
    if (!f.spread.ok() || f.spread.sensitivities.empty()) return chart;

    auto* set = new QBarSet(QStringLiteral("方差占比 %"));
    QStringList names;
    // A horizontal bar chart draws its first category at the bottom. The
    // share stands beside the quantity's name: a label on a short bar would
    // be cut to the bar.
    for (auto q = f.spread.sensitivities.rbegin(); q != f.spread.sensitivities.rend(); ++q) {
        *set << q->share * 100;
        names << Utf8(q->quantity) + QStringLiteral("  ") + Utf8(analysis::Significant(q->share * 100, 3)) +
                     QStringLiteral(" %");
    }
    set->setColor(QColor(230, 140, 40));
    auto* series = new QHorizontalBarSeries;
    series->append(set);

    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    chart->addAxis(categories, Qt::AlignLeft);
    auto* share = NewValueAxis(chart, QStringLiteral("%"), Qt::AlignBottom);
    share->setRange(0, 100);
    // On a horizontal bar chart the value axis is the x axis and the categories are the y axis.
    Attach(chart, series, share, categories);
    chart->legend()->setVisible(false);
    return chart;
}

QChart* FanCurveChart(const std::vector<FanCurvePoint>& curve) {
    QChart* chart = NewChart(QStringLiteral("VFAN 与温度"));
    auto* x = NewValueAxis(chart, QStringLiteral("℃"), Qt::AlignBottom);
    auto* y = NewValueAxis(chart, QStringLiteral("V"), Qt::AlignLeft);
    // Each curve reads its own field through a pointer to member, so one loop fills all three
    // series.
    struct Line {
        const char* name;
        double FanCurvePoint::*value;
        QPen pen;
    };
    const Line lines[] = {
        {"标称", &FanCurvePoint::nominal, QPen(QColor(20, 60, 170), 2)},
        {"最大", &FanCurvePoint::maximum, QPen(QColor(200, 30, 30), 1.5, Qt::DashLine)},
        {"最小", &FanCurvePoint::minimum, QPen(QColor(30, 140, 60), 1.5, Qt::DashLine)},
    };
    double low = 0, high = 0;
    bool any = false;
    for (const Line& l : lines) {
        auto* series = new QLineSeries;
        series->setName(QString::fromUtf8(l.name));
        series->setPen(l.pen);
        for (const FanCurvePoint& p : curve) {
            // Points with a fault are left out of every curve and of the y range.
            if (p.fault != FpFault::None) continue;
            const double v = p.*l.value;
            series->append(p.celsius, v);
            // One range over all three curves; the first valid point seeds low and high, and later
            // points only widen them.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
        Attach(chart, series, x, y);
    }
    // The points where the amplifier's output stops below VDD.
    auto* clipped = new QScatterSeries;
    clipped->setName(QStringLiteral("限幅（VDD 减余量）"));
    clipped->setColor(QColor(230, 130, 0));
    clipped->setMarkerSize(9);
    // Clipped points are marked at the maximum curve's value, the curve that reaches the clipping.
    for (const FanCurvePoint& p : curve)
        if (p.fault == FpFault::None && p.clipped) clipped->append(p.celsius, p.maximum);
    if (clipped->count() > 0) Attach(chart, clipped, x, y);
    else delete clipped;
    // The x range runs from the first point's temperature to the last one's, faulted points
    // included.
    if (!curve.empty()) x->setRange(curve.front().celsius, curve.back().celsius);
    if (any) {
        const double pad = high > low ? (high - low) * 0.05 : 0.5;
        y->setRange(low - pad, high + pad);
        y->applyNiceNumbers();
    }
    return chart;
}

// The new chart is set before the old one is deleted, so the view never holds a deleted chart.
void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

}  // namespace zerandi
