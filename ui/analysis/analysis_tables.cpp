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

QString CornerText(const DesignAnalysis& a, const CornerSearch& c, std::uint32_t corner) {
    const std::string label = CornerLabel(a.quantities, c, corner);
    return label.empty() ? QStringLiteral("标称") : Utf8(label);
}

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

QString Notes(const FunctionAnalysis& f) {
    QStringList notes;
    for (const std::string& note : FunctionNotes(f)) notes << Utf8(note);
    return notes.join(QStringLiteral("；"));
}

}  // namespace

TableData SummaryTable(const DesignAnalysis& a) {
    const QString u = UnitText(a.unit);
    TableData t;
    t.headers = {QStringLiteral("点"),
                 WithUnit("规定中心", u),
                 WithUnit("规定最大", u),
                 WithUnit("规定最小", u),
                 WithUnit("保证最大", u),
                 QStringLiteral("最大角点"),
                 WithUnit("保证最小", u),
                 QStringLiteral("最小角点"),
                 WithUnit("RSS σ 正态", u),
                 WithUnit("RSS σ 均匀", u),
                 QStringLiteral("主导元件"),
                 QStringLiteral("说明")};
    for (const FunctionAnalysis& f : a.functions) {
        const CornerSearch& c = f.corners;
        const bool corners = c.found && !c.poleInside;
        const bool spread = f.spread.ok();
        t.rows.push_back({
            {zerandi::FunctionTitle(f.name)},
            {f.specified ? Number(f.specified->centre) : kNone},
            {f.specified ? Number(f.specified->maximum) : kNone, MarkOf(f.maximumCheck)},
            {f.specified ? Number(f.specified->minimum) : kNone, MarkOf(f.minimumCheck)},
            {corners ? Number(c.maximum) : kNone},
            {corners ? CornerText(a, c, c.maximumCorner) : kNone},
            {corners ? Number(c.minimum) : kNone},
            {corners ? CornerText(a, c, c.minimumCorner) : kNone},
            {spread ? Number(f.spread.sigma) : kNone},
            {spread ? Number(f.spread.sigmaUniform) : kNone},
            {spread && !f.spread.Dominant().empty() ? Utf8(f.spread.Dominant()) : kNone},
            {Notes(f)},
        });
    }
    return t;
}

TableData StatisticsTable(const DesignAnalysis& a) {
    const QString u = UnitText(a.unit);
    TableData t;
    t.headers = {QStringLiteral("点"),     QStringLiteral("样本"),       QStringLiteral("计算出错"),
                 WithUnit("均值", u),      WithUnit("σ", u),             WithUnit("最小", u),
                 WithUnit("最大", u),      WithUnit("0.135 % 点", u),    WithUnit("99.865 % 点", u)};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.monteCarlo) continue;
        const SampleStatistics& s = *f.monteCarlo;
        const bool any = s.Valid() > 0;
        auto value = [any](double x) { return TableCell{any ? Number(x) : kNone}; };
        t.rows.push_back({{zerandi::FunctionTitle(f.name)},
                          {QString::number(s.samples)},
                          {QString::number(s.faults), s.faults > 0 ? Mark::Warning : Mark::None},
                          value(s.mean),
                          value(s.sigma),
                          value(s.minimum),
                          value(s.maximum),
                          value(s.p00135),
                          value(s.p99865)});
    }
    return t;
}

TableData SensitivityTable(const FunctionAnalysis& f, ResultUnit unit) {
    TableData t;
    t.headers = {QStringLiteral("量"), QStringLiteral("方差占比"), QStringLiteral("归一化灵敏度"),
                 QStringLiteral("∂f/∂x")};
    for (const QuantitySensitivity& q : f.spread.sensitivities)
        t.rows.push_back({{Utf8(q.quantity)},
                          {Percent(q.share)},
                          {std::isnan(q.normalised) ? kNone : Number(q.normalised)},
                          {Number(q.derivative) + u' ' + DerivativeUnit(unit, q.quantity)}});
    return t;
}

TableData TemperatureTable(const DesignAnalysis& a) {
    TableData t;
    t.headers = {QStringLiteral("点"),
                 QStringLiteral("中心 (℃)"),
                 QStringLiteral("保证最低 (℃)"),
                 QStringLiteral("保证最高 (℃)"),
                 QStringLiteral("按规定界限最低 (℃)"),
                 QStringLiteral("按规定界限最高 (℃)")};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.temperatures) continue;
        const TripTemperatures& w = *f.temperatures;
        if (w.latches) {
            const TableCell latched{QStringLiteral("锁存，降温不恢复 (%1)").arg(QString::fromUtf8(kLatchesText.data(),
                                                                                    static_cast<qsizetype>(kLatchesText.size()))),
                                    Mark::Warning};
            t.rows.push_back({{zerandi::FunctionTitle(f.name)}, latched, {}, {}, {}, {}});
            continue;
        }
        t.rows.push_back({{zerandi::FunctionTitle(f.name)},
                          {Number(w.guaranteed.centre)},
                          {Number(w.guaranteed.lowest)},
                          {Number(w.guaranteed.highest)},
                          {Number(w.specified.lowest)},
                          {Number(w.specified.highest)}});
    }
    return t;
}

TableData FanCurveTable(const DesignAnalysis& a) {
    TableData t;
    t.headers = {QStringLiteral("温度 (℃)"), QStringLiteral("RT (Ω)"), QStringLiteral("VFAN 标称 (V)"),
                 QStringLiteral("VFAN 最大 (V)"), QStringLiteral("VFAN 最小 (V)")};
    for (const FanCurvePoint& p : a.fanCurve) {
        const bool ok = p.fault == FpFault::None;
        const TableCell failed{QStringLiteral("计算出错"), Mark::Warning};
        t.rows.push_back({{Number(p.celsius)},
                          {Number(p.resistance)},
                          ok ? TableCell{Number(p.nominal)} : failed,
                          ok ? TableCell{Number(p.maximum)} : failed,
                          ok ? TableCell{Number(p.minimum)} : failed});
    }
    return t;
}

}  // namespace zerandi
