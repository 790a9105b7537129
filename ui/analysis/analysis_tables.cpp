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

const QString kPointTip = QStringLiteral("动作点：恢复点、关断点、回差，单点电路为“结果”");

Mark MarkOf(BoundCheck check) {
    switch (check) {
    case BoundCheck::Inside: return Mark::Warning;
    case BoundCheck::Outside: return Mark::Note;
    default: return Mark::None;
    }
}

// A specified bound, tinted by what the corners found and saying why.
TableCell SpecifiedCell(const FunctionAnalysis& f, bool maximum) {
    if (!f.specified) return {kNone};
    const BoundCheck check = maximum ? f.maximumCheck : f.minimumCheck;
    TableCell cell = Figure(maximum ? f.specified->maximum : f.specified->minimum, MarkOf(check));
    cell.tip = Utf8(BoundNoteText(check, maximum));
    return cell;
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
    // Written as the text export writes it ("1.000 kΩ").
    return Utf8(GuaranteedPlace(a, f, maximum ? f.guaranteed.maximum : f.guaranteed.minimum,
                                [digits](double x, std::string_view unit) { return analysis::WithUnit(x, unit, digits); }));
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
    t.headerTips = {
        kPointTip,
        QStringLiteral("规定中心：公式表的中心值公式算出的值，所有元件取标称值（即主窗口的中心值）"),
        QStringLiteral(
            "规定最大：公式表的最大值公式算出的值，基准误差与固定电阻公差系数按公式给定的角点组合（即主窗口的最大值）"),
        QStringLiteral(
            "规定最小：公式表的最小值公式算出的值，基准误差与固定电阻公差系数按公式给定的角点组合（即主窗口的最小值）"),
        QStringLiteral("保证最大：所有公差与温漂在各自范围内任意组合时能达到的最大值"),
        QStringLiteral("最大处：达到保证最大值时各量的取值：+ 为上限，- 为下限，范围之内的给出数值"),
        QStringLiteral("保证最小：所有公差与温漂在各自范围内任意组合时能达到的最小值"),
        QStringLiteral("最小处：达到保证最小值时各量的取值：+ 为上限，- 为下限，范围之内的给出数值"),
        QStringLiteral("RSS 中心：各量取其分布均值时的值，即方和根（RSS）估计的中心"),
        QStringLiteral("RSS σ 正态：各量按正态分布（公差 = 3σ）时，方和根（RSS）估计的标准差"),
        QStringLiteral("RSS σ 均匀：各量在公差范围内均匀分布时，方和根（RSS）估计的标准差"),
        QStringLiteral("主导元件：对 RSS 方差贡献最大的元件"),
        QStringLiteral("说明：规定值是否为真实极值、角点搜索与极点等说明")};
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
            SpecifiedCell(f, true),
            SpecifiedCell(f, false),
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
    t.headerTips = {kPointTip,
                    QStringLiteral("样本：蒙特卡罗抽样的次数"),
                    QStringLiteral("计算出错：公式计算出错（如除以零）的样本数"),
                    QStringLiteral("均值：样本的平均值"),
                    QStringLiteral("σ：样本的标准差"),
                    QStringLiteral("最小：样本中的最小值"),
                    QStringLiteral("最大：样本中的最大值"),
                    QStringLiteral("0.135 % 点：有 0.135 % 的样本低于此值（正态分布的 −3σ 点）"),
                    QStringLiteral("99.865 % 点：有 99.865 % 的样本低于此值（正态分布的 +3σ 点）"),
                    QStringLiteral("越极点：锁存、越过极点或计算出错的样本所占比例；有这样的样本时不给统计值")};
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
    t.headerTips = {QStringLiteral("量：变化的量（浅黄底为最值得收紧的一个）"),
                    QStringLiteral("元件：量所属的元件，以及它是公差还是温漂"),
                    QStringLiteral("方差占比：这个量在 RSS 方差中所占的比例"),
                    QStringLiteral("归一化灵敏度：∂f/∂x × x / f，量变化 1 % 时结果变化的百分数"),
                    QStringLiteral("∂f/∂x：结果对这个量的偏导数，在各量的均值处")};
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
    t.headerTips = {kPointTip,
                    QStringLiteral("中心：热敏电阻阻值为中心值时的动作温度"),
                    QStringLiteral("保证最低：按保证范围，动作温度的最低值"),
                    QStringLiteral("保证最高：按保证范围，动作温度的最高值"),
                    QStringLiteral("按规定界限最低：按公式表的规定最大/最小值，动作温度的最低值"),
                    QStringLiteral("按规定界限最高：按公式表的规定最大/最小值，动作温度的最高值")};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.temperatures) continue;
        const TripTemperatures& w = *f.temperatures;
        if (w.latches) {
            TableCell latched{QStringLiteral("锁存，降温不恢复"), Mark::Warning};
            latched.tip = QStringLiteral(
                "在公差范围内恢复点的阻值可为负（或经过极点）：输出自身的电流把热敏电阻节点保持在门限之上，"
                "电路动作后锁存，降温也不恢复");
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
    t.headerTips = {QStringLiteral("温度：热敏电阻的温度"),
                    QStringLiteral("RT：热敏电阻在这个温度下的阻值"),
                    QStringLiteral("VFAN 标称：风扇电压的中心值"),
                    QStringLiteral("VFAN 最大：风扇电压的规定最大值"),
                    QStringLiteral("VFAN 最小：风扇电压的规定最小值"),
                    QStringLiteral("说明：风扇电压被电源限幅等说明")};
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
    t.headerTips = {kPointTip,
                    QStringLiteral("下限：规格下限"),
                    QStringLiteral("上限：规格上限"),
                    QStringLiteral("合格率 蒙特卡罗：落在规格限内的样本所占比例"),
                    QStringLiteral("超出 ppm 蒙特卡罗：超出规格限的样本，以百万分之一计"),
                    QStringLiteral("Cpk 蒙特卡罗：由样本的均值与 σ 算出的过程能力指数"),
                    QStringLiteral("合格率 RSS：按 RSS 估计的正态分布，落在规格限内的比例"),
                    QStringLiteral("超出 ppm RSS：按 RSS 估计的正态分布，超出规格限的比例，以百万分之一计"),
                    QStringLiteral("Cpk RSS：由 RSS 估计的中心与 σ 算出的过程能力指数")};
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
