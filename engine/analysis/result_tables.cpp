/*
 * Builds the tables the analysis window shows from a finished DesignAnalysis. Each public function
 * sets the column headers and their tips, then walks the analysed functions (or fan-curve points)
 * and appends one row of ResultCell per item. A cell holds either words or a number in `figure`
 * that the front end formats with the column's decimals, and a mark tints cells that need
 * attention. The helpers turn bounds, guaranteed extremes, corner places and temperatures into
 * cells, writing the dash where a value is missing. In every table each row has exactly as many
 * cells as there are headers, in the same order.
 */
#include "result_tables.h"

#include <cmath>

#include "analysis_words.h"
#include "yield.h"

namespace zerandi::analysis {

namespace {

using Mark = ResultCell::Mark;

// The dash written wherever a value is unknown, not evaluated or does not apply.
const std::string kNone = "—";

// Only two units are told apart: anything but Ohm is shown as volts.
std::string UnitSymbol(ResultUnit unit) { return unit == ResultUnit::Ohm ? "Ω" : "V"; }

// The number goes to `figure`, not the text, and `after` becomes the text that follows it;
// Figure(12.5, Mark::Warning, " %") shows 12.5 in the column's decimals, then " %", tinted as a
// warning.
ResultCell Figure(double x, Mark mark = Mark::None, std::string after = {}) {
    ResultCell cell{std::move(after), mark};
    cell.figure = x;
    return cell;
}

ResultCell Title(const FunctionAnalysis& f) { return {std::string(FunctionTitle(f.name))}; }

// For example "均值" with "V" gives "均值 (V)", on one line for a table of few wide columns.
std::string WithUnitCaption(const char* caption, const std::string& unit) {
    return std::string(caption) + " (" + unit + ")";
}

// The unit under the caption, for a table of many narrow columns.
std::string OverUnit(const char* caption, const std::string& unit) {
    return std::string(caption) + "\n(" + unit + ")";
}

// The tip shared by the first column of every per-function table.
const std::string kPointTip = "动作点：恢复点、关断点、回差，单点电路为“结果”";

// Inside becomes a warning and Outside a note; any other check leaves the cell untinted.
Mark MarkOf(BoundCheck check) {
    switch (check) {
    case BoundCheck::Inside: return Mark::Warning;
    case BoundCheck::Outside: return Mark::Note;
    default: return Mark::None;
    }
}

// A specified bound, tinted by what the corners found and saying why.
ResultCell SpecifiedCell(const FunctionAnalysis& f, bool maximum) {
    // Without a specified window the cell is a bare dash with no tip.
    if (!f.specified) return {kNone};
    const BoundCheck check = maximum ? f.maximumCheck : f.minimumCheck;
    ResultCell cell = Figure(maximum ? f.specified->maximum : f.specified->minimum, MarkOf(check));
    // The tip comes from the same check and side as the tint, so a tinted cell always carries its
    // explanation.
    cell.tip = std::string(BoundNoteText(check, maximum));
    return cell;
}

// "V/Ω" for ∂f/∂x of a resistor; the output's unit alone for a quantity without one.
std::string DerivativeUnit(ResultUnit unit, const std::string& quantity) {
    // A resistor quantity whose unit is "Ω" gives "V/Ω" for a voltage output; a drift factor
    // (empty unit) or the "%" quantity gives the output's unit alone.
    const std::string_view of = UnitOf(quantity);
    return of.empty() || of == "%" ? UnitSymbol(unit) : UnitSymbol(unit) + "/" + std::string(of);
}

// A guaranteed extreme: the value where it is pinned down, "无界" at a pole,
// the value reached and the proven bound where the search stopped first.
ResultCell GuaranteedCell(const GuaranteedRange& g, bool maximum, int digits) {
    // The pole is tested before `evaluated`, so "无界" wins over the dash.
    if (g.unbounded) return {"无界", Mark::Warning};
    if (!g.evaluated) return {kNone};
    const GuaranteedSide& side = maximum ? g.maximum : g.minimum;
    // When tight, the attained value is the extreme itself and is shown as a plain number.
    if (side.tight) return Figure(side.attained);
    // For a maximum attained at 4.95 with a proven bound of 5.1 this writes "≥ 4.95，≤ 5.1": the
    // true maximum lies between them; an infinite bound is written "∞".
    const std::string bound = std::isfinite(side.bound) ? Significant(side.bound, digits) : "∞";
    return {(maximum ? "≥ " : "≤ ") + Significant(side.attained, digits) + (maximum ? "，≤ " : "，≥ ") + bound,
            Mark::Note};
}

std::string PlaceCell(const DesignAnalysis& a, const FunctionAnalysis& f, bool maximum, int digits) {
    // Blank under the same conditions that leave GuaranteedCell without a number, so a place
    // appears only beside an attained value.
    if (f.guaranteed.unbounded || !f.guaranteed.evaluated) return kNone;
    // Written as the text export writes it ("1.000 kΩ").
    return GuaranteedPlace(a, f, maximum ? f.guaranteed.maximum : f.guaranteed.minimum,
                           [digits](double x, std::string_view unit) { return WithUnit(x, unit, digits); });
}

ResultCell CelsiusCell(const std::optional<double>& celsius, Beyond beyond) {
    // A trip temperature beyond the range is named in words instead of given as a number;
    // otherwise the value or, if absent, the dash.
    if (beyond != Beyond::No) return {std::string(BeyondTitle(beyond))};
    return celsius ? Figure(*celsius) : ResultCell{kNone};
}

std::string Notes(const FunctionAnalysis& f) {
    std::string notes;
    // Notes are joined by a full-width semicolon with no leading separator: {"a", "b"} gives
    // "a；b", and no notes give an empty cell.
    for (const std::string& note : FunctionNotes(f)) notes += (notes.empty() ? "" : "；") + note;
    return notes;
}

}  // namespace

// One row per analysed function, including those with no specified window or a faulted spread,
// whose columns then read the dash.
ResultTable SummaryResults(const DesignAnalysis& a, int digits) {
    const std::string u = UnitSymbol(a.unit);
    ResultTable t;
    t.headers = {"点",
                 OverUnit("规定中心", u),
                 OverUnit("规定最大", u),
                 OverUnit("规定最小", u),
                 OverUnit("保证最大", u),
                 "最大处",
                 OverUnit("保证最小", u),
                 "最小处",
                 OverUnit("RSS 中心", u),
                 OverUnit("RSS σ 正态", u),
                 OverUnit("RSS σ 均匀", u),
                 "主导元件",
                 "说明"};
    t.headerTips = {
        kPointTip,
        "规定中心：公式表的中心值公式算出的值，所有元件取标称值（即主窗口的中心值）",
        "规定最大：公式表的最大值公式算出的值，基准误差与固定电阻公差系数按公式给定的角点组合（即主窗口的最大值）",
        "规定最小：公式表的最小值公式算出的值，基准误差与固定电阻公差系数按公式给定的角点组合（即主窗口的最小值）",
        "保证最大：所有公差与温漂在各自范围内任意组合时能达到的最大值",
        "最大处：达到保证最大值时各量的取值：+ 为上限，- 为下限，范围之内的给出数值",
        "保证最小：所有公差与温漂在各自范围内任意组合时能达到的最小值",
        "最小处：达到保证最小值时各量的取值：+ 为上限，- 为下限，范围之内的给出数值",
        "RSS 中心：各量取其分布均值时的值，即方和根（RSS）估计的中心",
        "RSS σ 正态：各量按正态分布（公差 = 3σ）时，方和根（RSS）估计的标准差",
        "RSS σ 均匀：各量在公差范围内均匀分布时，方和根（RSS）估计的标准差",
        "主导元件：对 RSS 方差贡献最大的元件",
        "说明：规定值是否为真实极值、角点搜索与极点等说明"};
    const auto value = [](bool known, double x) { return known ? Figure(x) : ResultCell{kNone}; };
    for (const FunctionAnalysis& f : a.functions) {
        // A fault in EstimateSpread blanks all three RSS columns and the dominant part together.
        const bool spread = f.spread.ok();
        const PointValues none{};
        // With no specified window p refers to a zero PointValues, so p.centre can always be read;
        // value() shows the dash then and ignores it.
        const PointValues& p = f.specified ? *f.specified : none;
        t.rows.push_back({
            Title(f),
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
            {spread && !f.spread.Dominant().empty() ? f.spread.Dominant() : kNone},
            {Notes(f)},
        });
    }
    return t;
}

// Only functions that ran Monte Carlo get a row.
ResultTable StatisticsResults(const DesignAnalysis& a) {
    const std::string u = UnitSymbol(a.unit);
    ResultTable t;
    t.headers = {"点",
                 "样本",
                 "计算出错",
                 WithUnitCaption("均值", u),
                 WithUnitCaption("σ", u),
                 WithUnitCaption("最小", u),
                 WithUnitCaption("最大", u),
                 WithUnitCaption("0.135 % 点", u),
                 WithUnitCaption("99.865 % 点", u),
                 "越极点"};
    t.headerTips = {kPointTip,
                    "样本：蒙特卡罗抽样的次数",
                    "计算出错：公式计算出错（如除以零）的样本数",
                    "均值：样本的平均值",
                    "σ：样本的标准差",
                    "最小：样本中的最小值",
                    "最大：样本中的最大值",
                    "0.135 % 点：有 0.135 % 的样本低于此值（正态分布的 −3σ 点）",
                    "99.865 % 点：有 99.865 % 的样本低于此值（正态分布的 +3σ 点）",
                    "越极点：锁存、越过极点或计算出错的样本所占比例；有这样的样本时不给统计值"};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.monteCarlo) continue;
        const SampleStatistics& s = *f.monteCarlo;
        // Without figures every statistic column is a dash, while the sample and fault counts
        // still show.
        const bool any = s.HasFigures();
        auto value = [any](double x) { return any ? Figure(x) : ResultCell{kNone}; };
        t.rows.push_back({Title(f),
                          {std::to_string(s.samples)},
                          {std::to_string(s.faults), s.faults > 0 ? Mark::Warning : Mark::None},
                          value(s.mean),
                          value(s.sigma),
                          value(s.minimum),
                          value(s.maximum),
                          value(s.p00135),
                          value(s.p99865),
                          s.withheld ? Figure(s.BeyondShare() * 100, Mark::Warning, " %") : ResultCell{kNone}});
    }
    return t;
}

// Rows follow f.spread.sensitivities, which EstimateSpread sorts by share, largest first.
ResultTable SensitivityResults(const FunctionAnalysis& f, ResultUnit unit, int digits) {
    ResultTable t;
    t.headers = {"量", "元件", "方差占比", "归一化灵敏度", "∂f/∂x"};
    t.headerTips = {"量：变化的量（浅黄底为最值得收紧的一个）", "元件：量所属的元件，以及它是公差还是温漂",
                    "方差占比：这个量在 RSS 方差中所占的比例",
                    "归一化灵敏度：∂f/∂x × x / f，量变化 1 % 时结果变化的百分数",
                    "∂f/∂x：结果对这个量的偏导数，在各量的均值处"};
    // Only the quantity named as the one to tighten gets the note tint; with no tightening the
    // name is empty.
    const std::string tighten = f.spread.tighten ? f.spread.tighten->quantity : std::string();
    for (const QuantitySensitivity& q : f.spread.sensitivities)
        // ∂f/∂x is in a unit of its own on every row: each its own digits.
        t.rows.push_back({{q.quantity, q.quantity == tighten ? Mark::Note : Mark::None},
                          {q.part + (q.drift ? " 温漂" : " 公差")},
                          Figure(q.share * 100, Mark::None, " %"),
                          std::isnan(q.normalised) ? ResultCell{kNone} : Figure(q.normalised),
                          {Significant(q.derivative, digits) + " " + DerivativeUnit(unit, q.quantity)}});
    return t;
}

// Only functions with trip temperatures get a row.
ResultTable TemperatureResults(const DesignAnalysis& a) {
    ResultTable t;
    t.headers = {"点", "中心 (℃)", "保证最低 (℃)", "保证最高 (℃)", "按规定界限最低 (℃)", "按规定界限最高 (℃)"};
    t.headerTips = {kPointTip,
                    "中心：热敏电阻阻值为中心值时的动作温度",
                    "保证最低：按保证范围，动作温度的最低值",
                    "保证最高：按保证范围，动作温度的最高值",
                    "按规定界限最低：按公式表的规定最大/最小值，动作温度的最低值",
                    "按规定界限最高：按公式表的规定最大/最小值，动作温度的最高值"};
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.temperatures) continue;
        const TripTemperatures& w = *f.temperatures;
        // A latching circuit gets one worded cell and four empty ones, keeping the row as wide as
        // the headers.
        if (w.latches) {
            ResultCell latched{"锁存，降温不恢复", Mark::Warning};
            latched.tip =
                "在公差范围内恢复点的阻值可为负（或经过极点）：输出自身的电流把热敏电阻节点保持在门限之上，"
                "电路动作后锁存，降温也不恢复";
            t.rows.push_back({Title(f), latched, {}, {}, {}, {}});
            continue;
        }
        // The guaranteed centre, lowest and highest first, then the lowest and highest from the
        // specified bounds, matching the header order.
        t.rows.push_back({Title(f), CelsiusCell(w.guaranteed.centre, w.guaranteed.centreBeyond),
                          CelsiusCell(w.guaranteed.lowest, w.guaranteed.lowestBeyond),
                          CelsiusCell(w.guaranteed.highest, w.guaranteed.highestBeyond),
                          CelsiusCell(w.specified.lowest, w.specified.lowestBeyond),
                          CelsiusCell(w.specified.highest, w.specified.highestBeyond)});
    }
    return t;
}

// One row per fan-curve point, faulted or not; temperature and resistance are always shown.
ResultTable FanCurveResults(const DesignAnalysis& a, int digits) {
    ResultTable t;
    t.headers = {"温度 (℃)", "RT (Ω)", "VFAN 标称 (V)", "VFAN 最大 (V)", "VFAN 最小 (V)", "说明"};
    t.headerTips = {"温度：热敏电阻的温度",       "RT：热敏电阻在这个温度下的阻值",
                    "VFAN 标称：风扇电压的中心值", "VFAN 最大：风扇电压的规定最大值",
                    "VFAN 最小：风扇电压的规定最小值", "说明：风扇电压被电源限幅等说明"};
    for (const FanCurvePoint& p : a.fanCurve) {
        // A faulted point replaces all three voltages with the same warning cell.
        const bool ok = p.fault == FpFault::None;
        const ResultCell failed{"计算出错", Mark::Warning};
        t.rows.push_back({Figure(p.celsius), Figure(p.resistance), ok ? Figure(p.nominal) : failed,
                          ok ? Figure(p.maximum) : failed, ok ? Figure(p.minimum) : failed,
                          p.clipped ? ResultCell{"限幅于 VDD − " + Significant(a.options.fanCurve.headroom, digits) +
                                                     " V = " + Significant(a.fanCeiling, digits) + " V",
                                                 Mark::Note}
                                    : ResultCell{}});
    }
    return t;
}

// Only functions with yield figures get a row.
ResultTable YieldResults(const DesignAnalysis& a) {
    const std::string u = UnitSymbol(a.unit);
    ResultTable t;
    t.headers = {"点",         WithUnitCaption("下限", u), WithUnitCaption("上限", u),
                 "合格率 蒙特卡罗", "超出 ppm 蒙特卡罗",   "Cpk 蒙特卡罗",
                 "合格率 RSS", "超出 ppm RSS",              "Cpk RSS"};
    t.headerTips = {kPointTip,
                    "下限：规格下限",
                    "上限：规格上限",
                    "合格率 蒙特卡罗：落在规格限内的样本所占比例",
                    "超出 ppm 蒙特卡罗：超出规格限的样本，以百万分之一计",
                    "Cpk 蒙特卡罗：由样本的均值与 σ 算出的过程能力指数",
                    "合格率 RSS：按 RSS 估计的正态分布，落在规格限内的比例",
                    "超出 ppm RSS：按 RSS 估计的正态分布，超出规格限的比例，以百万分之一计",
                    "Cpk RSS：由 RSS 估计的中心与 σ 算出的过程能力指数"};
    // An infinite limit (a one-sided specification) is shown as a dash.
    const auto limit = [](double x) { return std::isfinite(x) ? Figure(x) : ResultCell{kNone}; };
    for (const FunctionAnalysis& f : a.functions) {
        if (!f.yield) continue;
        const Yield& y = *f.yield;
        std::vector<ResultCell> row{Title(f), limit(y.limits.lower), limit(y.limits.upper)};
        // Monte Carlo first, then RSS, three cells each; a missing set adds three dashes so the
        // row keeps all nine columns.
        for (const std::optional<YieldFigures>* figures : {&y.monteCarlo, &y.rss}) {
            if (!*figures) {
                row.insert(row.end(), {{kNone}, {kNone}, {kNone}});
                continue;
            }
            const YieldFigures& g = **figures;
            // Any ppm out of limits tints both the share and the ppm as a warning.
            const Mark mark = g.ppmOut > 0 ? Mark::Warning : Mark::None;
            // The share within the limits: as many decimals as tell it from 100 %.
            row.push_back({Fixed(g.percentInSpec, InSpecDecimals(g.percentInSpec, 3)) + " %", mark});
            row.push_back(Figure(g.ppmOut, mark));
            // Cpk is NaN when it cannot be formed and is then a dash; otherwise it is written with
            // three decimals.
            row.push_back({std::isnan(g.cpk) ? kNone : Fixed(g.cpk, 3)});
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

}  // namespace zerandi::analysis
