#include "analysis_tables.h"

#include <cmath>

#include "analysis_texts.h"
#include "engine/analysis/analysis_words.h"
#include "engine/analysis/text_table.h"

namespace zerandi {

namespace {

using namespace analysis;
using Mark = TableCell::Mark;

const QString kNone = QStringLiteral("—");

QString WithUnit(const char* caption, const QString& unit) {
    return QString::fromUtf8(caption) + QStringLiteral(" (") + unit + u')';
}

// The unit under the caption, for a table of many narrow columns.
QString OverUnit(const char* caption, const QString& unit) {
    return QString::fromUtf8(caption) + QStringLiteral("\n(") + unit + u')';
}

// A figure in a cell of words, with the table's significant digits.
QString Digits(double x, int digits) { return Utf8(analysis::Significant(x, digits)); }

Mark MarkOf(BoundCheck check) {
    switch (check) {
    case BoundCheck::Inside: return Mark::Warning;
    case BoundCheck::Outside: return Mark::Note;
    default: return Mark::None;
    }
}

// "V/Ω" for ∂f/∂x of a resistor; the output's unit alone for a quantity without one.
QString DerivativeUnit(ResultUnit unit, const std::string& quantity) {
    const std::string_view of = UnitOf(quantity);
    return of.empty() || of == "%" ? UnitText(unit) : UnitText(unit) + u'/' + Utf8(of);
}

// A guaranteed extreme: the value where it is pinned down, "无界" at a pole,
// the value reached and the proven bound where the search stopped first.
TableCell GuaranteedCell(const GuaranteedRange& g, bool maximum, int digits) {
    if (g.unbounded) return {QStringLiteral("无界"), Mark::Warning};
    if (!g.evaluated) return {kNone};
    const GuaranteedSide& side = maximum ? g.maximum : g.minimum;
    if (side.tight) return Figure(side.attained);
    return {(maximum ? QStringLiteral("≥ %1，≤ %2") : QStringLiteral("≤ %1，≥ %2"))
                .arg(Digits(side.attained, digits),
                     std::isfinite(side.bound) ? Digits(side.bound, digits) : QStringLiteral("∞")),
            Mark::Note};
}

QString PlaceCell(const DesignAnalysis& a, const FunctionAnalysis& f, bool maximum, int digits) {
    if (f.guaranteed.unbounded || !f.guaranteed.evaluated) return kNone;
    return Utf8(GuaranteedPlace(a, f, maximum ? f.guaranteed.maximum : f.guaranteed.minimum,
                                [digits](double x, std::string_view unit) {
                                    return analysis::Significant(x, digits) + (unit.empty() ? "" : " ") +
                                           std::string(unit);
                                }));
}

TableCell CelsiusCell(const std::optional<double>& celsius, Beyond beyond) {
    if (beyond != Beyond::No) return {Utf8(BeyondTitle(beyond))};
    return celsius ? Figure(*celsius) : TableCell{kNone};
}

QString Notes(const FunctionAnalysis& f) {
    QStringList notes;
    for (const std::string& note : FunctionNotes(f)) notes << Utf8(note);
    return notes.join(QStringLiteral("；"));
}

}  // namespace

TableData SummaryTable(const DesignAnalysis& a, int digits) {
    const QString u = UnitText(a.unit);
    TableData t;
    t.headers = {QStringLiteral("点"),      OverUnit("规定中心", u),    OverUnit("规定最大", u),
                 OverUnit("规定最小", u),   OverUnit("保证最大", u),    QStringLiteral("最大处"),
                 OverUnit("保证最小", u),   QStringLiteral("最小处"),   OverUnit("RSS 中心", u),
                 OverUnit("RSS σ 正态", u),
                 OverUnit("RSS σ 均匀", u), QStringLiteral("主导元件"), QStringLiteral("说明")};
    const auto value = [](bool known, double x, Mark mark = Mark::None) {
        return known ? Figure(x, mark) : TableCell{kNone};
    };
    for (const FunctionAnalysis& f : a.functions) {
        const bool spread = f.spread.ok();
        const PointValues none{};
        const PointValues& p = f.specified ? *f.specified : none;
        t.rows.push_back({
            {zerandi::FunctionTitle(f.name)},
            value(f.specified.has_value(), p.centre),
            value(f.specified.has_value(), p.maximum, MarkOf(f.maximumCheck)),
            value(f.specified.has_value(), p.minimum, MarkOf(f.minimumCheck)),
            GuaranteedCell(f.guaranteed, true, digits),
            {PlaceCell(a, f, true, digits)},
            GuaranteedCell(f.guaranteed, false, digits),
            {PlaceCell(a, f, false, digits)},
            value(spread, f.spread.mean),
            value(spread, f.spread.sigma),
            value(spread, f.spread.sigmaUniform),
            {spread && !f.spread.Dominant().empty() ? Utf8(f.spread.Dominant()) : kNone},
            {Notes(f)},
        });
    }
    LineUpFigures(t, digits);
    return t;
}

TableData StatisticsTable(const DesignAnalysis& a, int digits) {
    const QString u = UnitText(a.unit);
    TableData t;
    t.headers = {QStringLiteral("点"), QStringLiteral("样本"),    QStringLiteral("计算出错"),
                 WithUnit("均值", u),  WithUnit("σ", u),          WithUnit("最小", u),
                 WithUnit("最大", u),  WithUnit("0.135 % 点", u), WithUnit("99.865 % 点", u),
                 QStringLiteral("越极点")};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.monteCarlo) continue;
        const SampleStatistics& s = *f.monteCarlo;
        const bool any = s.HasFigures();
        auto value = [any](double x) { return any ? Figure(x) : TableCell{kNone}; };
        t.rows.push_back({{zerandi::FunctionTitle(f.name)},
                          {QString::number(s.samples)},
                          {QString::number(s.faults), s.faults > 0 ? Mark::Warning : Mark::None},
                          value(s.mean),
                          value(s.sigma),
                          value(s.minimum),
                          value(s.maximum),
                          value(s.p00135),
                          value(s.p99865),
                          s.withheld ? Figure(s.BeyondShare() * 100, Mark::Warning, QStringLiteral(" %"))
                                     : TableCell{kNone}});
    }
    LineUpFigures(t, digits);
    return t;
}

TableData SensitivityTable(const FunctionAnalysis& f, ResultUnit unit, int digits) {
    TableData t;
    t.headers = {QStringLiteral("量"), QStringLiteral("元件"), QStringLiteral("方差占比"),
                 QStringLiteral("归一化灵敏度"), QStringLiteral("∂f/∂x")};
    const std::string tighten = f.spread.tighten ? f.spread.tighten->quantity : std::string();
    for (const QuantitySensitivity& q : f.spread.sensitivities)
        // ∂f/∂x is in a unit of its own on every row: each its own digits.
        t.rows.push_back({{Utf8(q.quantity), q.quantity == tighten ? Mark::Note : Mark::None},
                          {Utf8(q.part) + (q.drift ? QStringLiteral(" 温漂") : QStringLiteral(" 公差"))},
                          Figure(q.share * 100, Mark::None, QStringLiteral(" %")),
                          std::isnan(q.normalised) ? TableCell{kNone} : Figure(q.normalised),
                          {Digits(q.derivative, digits) + u' ' + DerivativeUnit(unit, q.quantity)}});
    LineUpFigures(t, digits);
    return t;
}

TableData TemperatureTable(const DesignAnalysis& a, int digits) {
    TableData t;
    t.headers = {
        QStringLiteral("点"),           QStringLiteral("中心 (℃)"),           QStringLiteral("保证最低 (℃)"),
        QStringLiteral("保证最高 (℃)"), QStringLiteral("按规定界限最低 (℃)"), QStringLiteral("按规定界限最高 (℃)")};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.temperatures) continue;
        const TripTemperatures& w = *f.temperatures;
        if (w.latches) {
            const TableCell latched{
                QStringLiteral("锁存，降温不恢复 (%1)")
                    .arg(QString::fromUtf8(kLatchesText.data(), static_cast<qsizetype>(kLatchesText.size()))),
                Mark::Warning};
            t.rows.push_back({{zerandi::FunctionTitle(f.name)}, latched, {}, {}, {}, {}});
            continue;
        }
        t.rows.push_back({{zerandi::FunctionTitle(f.name)},
                          CelsiusCell(w.guaranteed.centre, w.guaranteed.centreBeyond),
                          CelsiusCell(w.guaranteed.lowest, w.guaranteed.lowestBeyond),
                          CelsiusCell(w.guaranteed.highest, w.guaranteed.highestBeyond),
                          CelsiusCell(w.specified.lowest, w.specified.lowestBeyond),
                          CelsiusCell(w.specified.highest, w.specified.highestBeyond)});
    }
    LineUpFigures(t, digits);
    return t;
}

TableData FanCurveTable(const DesignAnalysis& a, int digits) {
    TableData t;
    t.headers = {QStringLiteral("温度 (℃)"),      QStringLiteral("RT (Ω)"),        QStringLiteral("VFAN 标称 (V)"),
                 QStringLiteral("VFAN 最大 (V)"), QStringLiteral("VFAN 最小 (V)"), QStringLiteral("说明")};
    for (const FanCurvePoint& p : a.fanCurve) {
        const bool ok = p.fault == FpFault::None;
        const TableCell failed{QStringLiteral("计算出错"), Mark::Warning};
        t.rows.push_back({Figure(p.celsius),
                          Figure(p.resistance),
                          ok ? Figure(p.nominal) : failed,
                          ok ? Figure(p.maximum) : failed,
                          ok ? Figure(p.minimum) : failed,
                          p.clipped ? TableCell{QStringLiteral("限幅于 VDD − ") +
                                                    Digits(a.options.fanCurve.headroom, digits) +
                                                    QStringLiteral(" V = ") + Digits(a.fanCeiling, digits) +
                                                    QStringLiteral(" V"),
                                                Mark::Note}
                                    : TableCell{}});
    }
    LineUpFigures(t, digits);
    return t;
}

TableData YieldTable(const DesignAnalysis& a, int digits) {
    const QString u = UnitText(a.unit);
    TableData t;
    t.headers = {QStringLiteral("点"),
                 WithUnit("下限", u),
                 WithUnit("上限", u),
                 QStringLiteral("合格率 蒙特卡罗"),
                 QStringLiteral("超出 ppm 蒙特卡罗"),
                 QStringLiteral("Cpk 蒙特卡罗"),
                 QStringLiteral("合格率 RSS"),
                 QStringLiteral("超出 ppm RSS"),
                 QStringLiteral("Cpk RSS")};
    const auto limit = [](double x) { return std::isfinite(x) ? Figure(x) : TableCell{kNone}; };
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.yield) continue;
        const Yield& y = *f.yield;
        std::vector<TableCell> row{{zerandi::FunctionTitle(f.name)}, limit(y.limits.lower), limit(y.limits.upper)};
        for (const std::optional<YieldFigures>* figures : {&y.monteCarlo, &y.rss}) {
            if (!*figures) {
                row.insert(row.end(), {{kNone}, {kNone}, {kNone}});
                continue;
            }
            const YieldFigures& g = **figures;
            const Mark mark = g.ppmOut > 0 ? Mark::Warning : Mark::None;
            // The share within the limits: as many decimals as tell it from 100 %.
            row.push_back({QString::number(g.percentInSpec, 'f', analysis::InSpecDecimals(g.percentInSpec, 3)) +
                               QStringLiteral(" %"),
                           mark});
            row.push_back(Figure(g.ppmOut, mark));
            row.push_back({std::isnan(g.cpk) ? kNone : QString::number(g.cpk, 'f', 3)});
        }
        t.rows.push_back(std::move(row));
    }
    LineUpFigures(t, digits);
    return t;
}

}  // namespace zerandi
