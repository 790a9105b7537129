/*
 * Builds the plain-text design-analysis report. It starts with the inputs and the formula results,
 * then adds the settings, the tolerance quantities, one table per function and the fan curve. A
 * single Writer, built from the analysis and a digit count, formats every number, so all sections
 * share precision and result unit. The same table and settings builders also feed FunctionRows and
 * SettingsLines, which hand rows and lines to other displays.
 */
#include <algorithm>
#include <cmath>

#include "analysis_export.h"
#include "analysis_words.h"
#include "engine/catalogue.h"
#include "text_table.h"

namespace zerandi::analysis {

namespace {

using Align = TextTable::Align;

// Formats every number of one report with the same significant digits.
class Writer {
public:
    // The result unit is Ω only when the analysis says so; with no analysis, or any other unit, it
    // is V.
    Writer(const DesignAnalysis* a, int digits) : digits_(digits), unit_(a && a->unit == ResultUnit::Ohm ? "Ω" : "V") {}

    std::string Value(double x, std::string_view unit) const { return WithUnit(x, unit, digits_); }
    std::string Out(double x) const { return Value(x, unit_); }
    // A missing value is shown as a dash.
    std::string Out(const std::optional<double>& x) const { return x ? Out(*x) : "—"; }
    std::string Celsius(const std::optional<double>& x, Beyond beyond = Beyond::No) const {
        if (beyond != Beyond::No) return std::string(BeyondTitle(beyond));
        return x ? Value(*x, "℃") : "—";
    }
    std::string Share(double fraction) const { return Value(fraction, "%"); }
    // A share within the limits, told from 100 % while anything is out (two digits
    // stand before the point of a share from 10 % up).
    std::string InSpec(double percent) const {
        // WithUnit with "%" takes a fraction, as Share does, so the percent is divided by 100
        // first.
        return WithUnit(percent / 100, "%", std::max(digits_, InSpecDecimals(percent, digits_ - 2) + 2));
    }
    std::string Plain(double x) const { return std::isnan(x) ? "—" : Significant(x, digits_); }
    std::string Derivative(double x, std::string_view quantity) const {
        const std::string_view of = UnitOf(quantity);
        // A slope's unit is the result unit per the quantity's unit; for example V against an Ω
        // quantity gives "V/Ω". A quantity with no unit, or one in %, leaves just the result unit.
        return Value(x, of.empty() || of == "%" ? unit_ : unit_ + "/" + std::string(of));
    }
    const std::string& unit() const { return unit_; }

private:
    int digits_;
    std::string unit_;
};

std::string CornerText(const DesignAnalysis& a, const CornerSearch& s, std::uint32_t corner) {
    const std::string label = CornerLabel(a.quantities, s, corner);
    return label.empty() ? "标称" : label;
}

std::string Heading(const FunctionAnalysis& f) {
    const std::string title(FunctionTitle(f.name));
    // A hysteresis heading adds that the value is the recovery point minus the trip point,
    // positive at nominal.
    return f.IsHysteresis() ? title + "（恢复点 − 关断点，标称时为正）" : title;
}

// True when any of the given symbols is in the list; the settings section uses this to print a
// setting only when the variant's formulas read it.
bool Reads(const std::vector<Symbol>& symbols, std::initializer_list<Symbol> any) {
    return std::any_of(any.begin(), any.end(),
                       [&](Symbol s) { return std::find(symbols.begin(), symbols.end(), s) != symbols.end(); });
}

void AppendSettings(std::string& out, const DesignAnalysis& a, const Writer& w) {
    const AnalysisOptions& o = a.options;
    const ToleranceSettings& t = o.tolerances;
    const std::vector<Symbol> read = VariantSymbols(a.family, a.variant);
    // Percent settings are divided by 100 because Share expects a fraction.
    out += "\n分析设置\n  电阻公差 ±" + w.Share(t.resistorTolerancePercent / 100) + "\n";
    for (int n = 1; n <= kToleratedResistors; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        const bool own = t.partTolerancePercent[index].has_value(), drifts = t.temperatureCoefficientPpm[index] > 0;
        // Rn's symbol is taken as R1's value plus n − 1. A resistor gets its own line only when
        // its symbol is read and it has either its own tolerance or a positive temperature
        // coefficient.
        if (!Reads(read, {static_cast<Symbol>(static_cast<int>(Symbol::R1) + n - 1)}) || !(own || drifts)) continue;
        out += "  R" + std::to_string(n);
        if (own) out += " 公差 ±" + w.Share(t.ResistorTolerancePercent(n) / 100);
        if (drifts)
            out += std::string(own ? "，" : " ") + "温度系数 ±" + w.Value(t.temperatureCoefficientPpm[index], "ppm/K");
        out += "\n";
    }
    out += "  工作温度 " + w.Value(t.temperature.low, "℃") + " … " + w.Value(t.temperature.high, "℃");
    if (Reads(read, {Symbol::VREF})) out += "，基准温漂 ±" + w.Value(t.referenceDriftPpm, "ppm/K");
    out += "（公差在 25 ℃ 时成立，温度系数自 25 ℃ 起作用）\n";
    if (Reads(read, {Symbol::VBE, Symbol::VQBE})) out += "  VBE/VQBE 偏差 ±" + w.Value(t.vbeSpread, "V") + "\n";
    if (Reads(read, {Symbol::VD1})) out += "  VD1 偏差 ±" + w.Value(t.diodeDropSpread, "V") + "\n";
    // Thermistor settings appear only when there is a fan curve or some function reports trip
    // temperatures.
    const bool thermistor =
        !a.fanCurve.empty() ||
        std::any_of(a.functions.begin(), a.functions.end(), [](const auto& f) { return f.temperatures.has_value(); });
    if (thermistor)
        out += "  热敏电阻 R25 " + w.Value(t.thermistor.r25, "Ω") + " ±" +
               w.Share(t.thermistor.r25TolerancePercent / 100) + "，B 值 " + w.Value(t.thermistor.beta, "K") + " ±" +
               w.Share(t.thermistor.betaTolerancePercent / 100) + "\n";
    // The Monte Carlo line is printed whenever the run was requested; a cancelled run is marked
    // but still listed.
    if (o.runMonteCarlo)
        out += "  蒙特卡罗 " + std::to_string(o.monteCarlo.samples) + " 个样本，" +
               std::string(DistributionTitle(o.monteCarlo.distribution)) + "，随机种子 " +
               std::to_string(o.monteCarlo.seed) + (a.cancelled ? "（已取消）" : "") + "\n";
}

void AppendQuantities(std::string& out, const DesignAnalysis& a, const Writer& w) {
    TextTable table({"量", "标称", "下限", "上限"}, {Align::Left});
    for (const Quantity& q : a.quantities) {
        const std::string_view unit = UnitOf(q.name);
        table.Add({q.name, w.Value(q.nominal, unit), w.Value(q.low, unit), w.Value(q.high, unit)});
    }
    out += "\n公差量\n" + table.Render("  ");
}

std::string PlaceText(const DesignAnalysis& a, const FunctionAnalysis& f, const GuaranteedSide& side, const Writer& w) {
    return GuaranteedPlace(a, f, side, [&](double x, std::string_view unit) { return w.Value(x, unit); });
}

// The true extremes: each reached where the table says, or, where the
// search stopped first, the value reached and the proven bound.
void AddGuaranteed(TextTable& table, const DesignAnalysis& a, const FunctionAnalysis& f, const Writer& w) {
    const GuaranteedRange& g = f.guaranteed;
    // An unbounded range gives a single row and no extremes; a range that was never evaluated
    // gives no rows at all.
    if (g.unbounded) {
        table.Add({"保证范围", "无界", "公差范围内除数经过零"});
        return;
    }
    if (!g.evaluated) return;
    for (bool maximum : {true, false}) {
        const GuaranteedSide& side = maximum ? g.maximum : g.minimum;
        const std::string name = maximum ? "保证最大" : "保证最小";
        // A tight side gives one row. Otherwise there are two: the value reached, marked "at
        // least" for a maximum, and the proven interval bound, marked "at most", with the words
        // swapped for a minimum.
        if (side.tight) {
            table.Add({name, w.Out(side.attained), PlaceText(a, f, side, w)});
        } else {
            table.Add({name + (maximum ? "（至少）" : "（至多）"), w.Out(side.attained), PlaceText(a, f, side, w)});
            table.Add({name + (maximum ? "（至多）" : "（至少）"), w.Out(side.bound), "区间算术证明的界"});
        }
    }
}

void AddYield(TextTable& table, const Yield& y, const Writer& w) {
    // An infinite limit means that side has no limit and is shown as a dash.
    const auto limit = [&](double x) { return std::isfinite(x) ? w.Out(x) : std::string("—"); };
    table.Add({"规格下限", limit(y.limits.lower)});
    table.Add({"规格上限", limit(y.limits.upper)});
    // Each source is paired with a pointer to its optional figures; a source with no figures adds
    // no rows.
    for (const auto& [source, figures] : {std::pair{"蒙特卡罗", &y.monteCarlo}, {"RSS", &y.rss}}) {
        if (!*figures) continue;
        const YieldFigures& f = **figures;
        const std::string note = std::string(source) == "RSS" ? "正态近似，σ = " + w.Out(y.rssSigma) : "按样本计";
        table.Add({"合格率 " + std::string(source), w.InSpec(f.percentInSpec), note});
        table.Add({"超出 ppm " + std::string(source), w.Plain(f.ppmOut)});
        table.Add({"Cpk " + std::string(source), w.Plain(f.cpk)});
    }
}

TextTable FunctionTable(const DesignAnalysis& a, const FunctionAnalysis& f, const Writer& w) {
    TextTable table({"项目", "值", "角点"}, {Align::Left, Align::Right, Align::Left});
    if (f.specified) {
        table.Add({"规定中心", w.Out(f.specified->centre)});
        table.Add({"规定最大", w.Out(f.specified->maximum)});
        table.Add({"规定最小", w.Out(f.specified->minimum)});
    }
    AddGuaranteed(table, a, f, w);
    const CornerSearch& c = f.corners;
    // Corner extremes are left out when the guaranteed range is unbounded, even if the corner
    // search found them.
    if (c.found && !f.guaranteed.unbounded) {
        table.Add({"角点最大", w.Out(c.maximum), CornerText(a, c, c.maximumCorner)});
        table.Add({"角点最小", w.Out(c.minimum), CornerText(a, c, c.minimumCorner)});
    }
    if (f.spread.ok()) {
        table.Add({"RSS σ 正态", w.Out(f.spread.sigma), "元件正态分布，公差 = 3σ"});
        table.Add({"RSS σ 均匀", w.Out(f.spread.sigmaUniform), "元件在公差内均匀分布，σ = 公差/√3"});
    }
    if (f.monteCarlo) {
        const SampleStatistics& m = *f.monteCarlo;
        table.Add({"蒙特卡罗样本", std::to_string(m.samples)});
        if (m.faults > 0) table.Add({"计算出错样本", std::to_string(m.faults)});
        // Statistics rows appear only when at least one sample was valid.
        if (m.Valid() > 0) {
            // The sample σ row notes which RSS σ row it should match: the normal one when the
            // samples were drawn normally, otherwise the uniform one.
            const std::string compare = a.options.monteCarlo.distribution == Distribution::Normal
                                            ? "抽样标准差，对照 RSS σ 正态"
                                            : "抽样标准差，对照 RSS σ 均匀";
            for (const auto& [item, x] : {std::pair{"均值", m.mean},
                                          {"样本 σ", m.sigma},
                                          {"最小", m.minimum},
                                          {"最大", m.maximum},
                                          {"0.135 % 点", m.p00135},
                                          {"99.865 % 点", m.p99865}})
                table.Add({item, w.Out(x), std::string_view(item) == "样本 σ" ? compare : std::string()});
        }
    }
    if (f.yield) AddYield(table, *f.yield, w);
    return table;
}

void AppendFunction(std::string& out, const DesignAnalysis& a, const FunctionAnalysis& f, const Writer& w) {
    out += "\n" + Heading(f) + "\n";
    out += FunctionTable(a, f, w).Render("  ");
    for (const std::string& note : FunctionNotes(f)) out += "  说明：" + note + "\n";

    if (!f.spread.sensitivities.empty()) {
        TextTable sensitivity({"量", "方差占比", "归一化灵敏度", "∂f/∂x"}, {Align::Left});
        for (const QuantitySensitivity& q : f.spread.sensitivities)
            sensitivity.Add(
                {q.quantity, w.Share(q.share), w.Plain(q.normalised), w.Derivative(q.derivative, q.quantity)});
        out += "  灵敏度\n" + sensitivity.Render("    ");
    }
    // The part ranking is shown only when there is more than one part to rank.
    if (f.spread.parts.size() > 1) {
        TextTable parts({"元件", "方差占比", "其中公差", "其中温漂"}, {Align::Left});
        for (const PartShare& p : f.spread.parts)
            parts.Add({p.part, w.Share(p.share), w.Share(p.toleranceShare), w.Share(p.driftShare)});
        out += "  元件排序\n" + parts.Render("    ");
    }
    if (const std::string d = f.spread.Dominant(); !d.empty()) out += "  主导元件：" + d + "\n";
    if (const auto& t = f.spread.tighten)
        out += "  收紧建议：" + t->part + (t->drift ? " 的温度系数减半" : " 的公差减半") + "，RSS σ 正态由 " +
               w.Out(f.spread.sigma) + " 降到 " + w.Out(t->sigmaAfter) + "\n";
    // A latching trip gets a single line instead of the temperature table, since it has no
    // recovery temperature to show.
    if (f.temperatures && f.temperatures->latches) {
        out += "  动作温度：锁存，降温不恢复（" + std::string(kLatchesText) + "）\n";
    } else if (f.temperatures) {
        const TripTemperatures& t = *f.temperatures;
        TextTable temperatures({"动作温度", "最低", "中心", "最高"}, {Align::Left});
        temperatures.Add({"保证", w.Celsius(t.guaranteed.lowest, t.guaranteed.lowestBeyond),
                          w.Celsius(t.guaranteed.centre, t.guaranteed.centreBeyond),
                          w.Celsius(t.guaranteed.highest, t.guaranteed.highestBeyond)});
        // The specified-limits row leaves the centre column empty.
        temperatures.Add({"按规定界限", w.Celsius(t.specified.lowest, t.specified.lowestBeyond), "",
                          w.Celsius(t.specified.highest, t.specified.highestBeyond)});
        out += temperatures.Render("  ");
    }
}

void AppendFanCurve(std::string& out, const DesignAnalysis& a, const Writer& w) {
    TextTable table({"温度", "RT", "VFAN 标称", "VFAN 最大", "VFAN 最小", "说明"}, {});
    for (const FanCurvePoint& p : a.fanCurve) {
        // A faulted point keeps its temperature and resistance but shows 计算出错 in place of all
        // three voltages.
        const bool ok = p.fault == FpFault::None;
        table.Add({w.Value(p.celsius, "℃"), w.Value(p.resistance, "Ω"), ok ? w.Value(p.nominal, "V") : "计算出错",
                   ok ? w.Value(p.maximum, "V") : "计算出错", ok ? w.Value(p.minimum, "V") : "计算出错",
                   p.clipped ? "限幅" : ""});
    }
    out += "\n风扇曲线（运放输出不超过 VDD − " + w.Value(a.options.fanCurve.headroom, "V") + " = " +
           w.Value(a.fanCeiling, "V") + "，超出处按此限幅）\n" + table.Render("  ");
}

}  // namespace

std::vector<std::vector<std::string>> FunctionRows(const DesignAnalysis& a, const FunctionAnalysis& f, int digits) {
    // These are the same rows as the text report's function table, with the same formatting.
    return FunctionTable(a, f, Writer(&a, digits)).Rows();
}

std::vector<std::string> SettingsLines(const DesignAnalysis& a, int digits) {
    std::string text;
    AppendSettings(text, a, Writer(&a, digits));
    std::vector<std::string> lines;
    constexpr std::string_view kIndent = "  ";
    // Splits the text on newlines; a last line with no newline runs to the end of the text.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        // The indented lines are the settings; the heading above them is the caller's.
        if (line.starts_with(kIndent)) lines.emplace_back(line.substr(kIndent.size()));
    }
    return lines;
}

std::string ExportText(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis,
                       int digits) {
    const Writer w(analysis, digits);
    std::string out = SchematicHeading(family, variant) + " — 设计分析报告\n";
    // The family line is added only when the family is found in the catalogue.
    if (const FamilyInfo* info = FindFamily(family))
        out += "电路 " + std::to_string(family) + "-" + std::to_string(variant) + " " + std::string(info->title) + "\n";

    TextTable table({"输入", "值"}, {Align::Left});
    for (const InputValue& v : VariantInputs(family, variant, inputs))
        table.Add({v.name, w.Value(v.value, UnitOf(v.name))});
    out += "\n" + table.Render("  ");
    out += "\n规定公式结果\n" + ReportLines(family, variant, inputs);
    // Without an analysis, the report stops after the inputs and the formula results.
    if (!analysis) return out;

    AppendSettings(out, *analysis, w);
    AppendQuantities(out, *analysis, w);
    for (const FunctionAnalysis& f : analysis->functions) AppendFunction(out, *analysis, f, w);
    // The fan-curve section appears only when the analysis holds curve points.
    if (!analysis->fanCurve.empty()) AppendFanCurve(out, *analysis, w);
    return out;
}

}  // namespace zerandi::analysis
