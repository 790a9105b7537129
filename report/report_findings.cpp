/*
 * Builds the HTML pieces of a design's pages that judge it: verdict spans, signed margins, the
 * reasons a function fails, trip temperature tables, the fan curve with its chart, and the
 * resistor stress table. Every number goes through Value, so units and digits match the rest of
 * the report, and every text taken from the analysis goes through Esc before it enters the markup.
 * The functions keep no state between calls; FanCurveHtml is the only one that writes to the
 * report's media, adding one chart per call.
 */
#include "report_findings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "engine/analysis/analysis_words.h"
#include "engine/analysis/thermistor.h"
#include "report_charts.h"
#include "report_html.h"

namespace zerandi::report {

namespace {

using namespace html;
using analysis::DesignAnalysis;
using analysis::FunctionAnalysis;

// The width and height handed to the media for the fan chart; its painter is drawn into a
// rectangle of this size.
const QSizeF kFanChartSize(660, 260);

// Only a positive value gets an explicit "+"; zero gets no sign, and a negative value keeps
// whatever sign Value writes.
QString Signed(double x, std::string_view unit) {
    return (x > 0 ? QStringLiteral("+") : QString()) + Value(x, unit);
}

// A temperature beyond the thermistor's range shows the title of that case even if x holds a
// number; an empty x within range shows a dash.
QString Celsius(const std::optional<double>& x, analysis::Beyond beyond) {
    if (beyond != analysis::Beyond::No) return Esc(analysis::BeyondTitle(beyond));
    return x ? Value(*x, "℃") : QStringLiteral("—");
}

// A resistance that is infinite or NaN shows as a dash instead of a number.
QString Ohms(double x) { return std::isfinite(x) ? Value(x, "Ω") : QStringLiteral("—"); }

// A row of the trip temperature table: a resistance window and its temperatures.
std::vector<QString> WindowRow(const QString& what, double low, double high, const analysis::TemperatureWindow& t) {
    // The temperature cells come from t as the analysis computed them, not from low and high; each
    // falls back to a dash or a beyond-title through Celsius.
    return {what, Ohms(low) + QStringLiteral(" … ") + Ohms(high), Celsius(t.lowest, t.lowestBeyond),
            Celsius(t.highest, t.highestBeyond)};
}

}  // namespace

// Any verdict that is neither Pass nor Fail gets the "open" class, so the style sheet needs only
// these three classes.
QString VerdictHtml(analysis::Verdict verdict) {
    const char* kind = verdict == analysis::Verdict::Pass   ? "pass"
                       : verdict == analysis::Verdict::Fail ? "fail"
                                                            : "open";
    return QStringLiteral("<span class=\"%1\">%2</span>").arg(QLatin1String(kind), Esc(analysis::VerdictTitle(verdict)));
}

QString VerdictHtml(const analysis::DesignVerdict& verdict) {
    const QString title = Esc(analysis::VerdictTitle(verdict.verdict));
    const QString text = Esc(analysis::VerdictText(verdict));
    // Drops the first title.size() characters of the full text and puts the coloured span in their
    // place, which relies on VerdictText beginning with VerdictTitle: in "通过（2 项未给限值）" the "通过"
    // becomes the span and "（2 项未给限值）" follows unstyled.
    return VerdictHtml(verdict.verdict) + text.mid(title.size());
}

QString MarginHtml(const DesignAnalysis& a, const analysis::Margin& m) {
    // A margin that is not given reads as a dash, with no percent after it.
    if (!m.Given()) return QStringLiteral("—");
    const std::string unit = ResultUnit(a);
    QString out = Signed(m.value, unit);
    // The percent is shown only when it is finite; Percent() is divided by 100 before Value with
    // "%", the same way every percent in this report is passed.
    if (const double p = m.Percent(); std::isfinite(p)) out += QStringLiteral("（") + Signed(p / 100, "%") + QStringLiteral("）");
    return out;
}

QString FailureHtml(const DesignAnalysis& a, const analysis::FunctionVerdict& v) {
    // v.function is dereferenced without a check: a failing verdict must point to its function's
    // analysis.
    const FunctionAnalysis& f = *v.function;
    const QString title = Esc(analysis::FunctionTitle(f.name));
    const std::string unit = ResultUnit(a);
    QStringList why;
    // One reason per broken condition, joined with "；": an unbounded or unproven guarantee, then
    // each side whose margin is below zero.
    if (!f.guaranteed.Bounded()) why << QStringLiteral("保证范围无界或未能证明，无法落在限值之内");
    // A negative margin is negated so the sentence states a positive shortfall: a lower margin of
    // −0.05 V reads as a gap of 0.05 V, with its percent negated the same way.
    if (v.lower.Given() && v.lower.value < 0)
        why << QStringLiteral("保证最小 %1 低于下限 %2，差 %3（%4）")
                   .arg(Value(f.guaranteed.minimum.bound, unit), Value(v.limits.lower, unit),
                        Value(-v.lower.value, unit), Value(-v.lower.Percent() / 100, "%"));
    if (v.upper.Given() && v.upper.value < 0)
        why << QStringLiteral("保证最大 %1 高于上限 %2，超出 %3（%4）")
                   .arg(Value(f.guaranteed.maximum.bound, unit), Value(v.limits.upper, unit),
                        Value(-v.upper.value, unit), Value(-v.upper.Percent() / 100, "%"));
    QString out = QStringLiteral("<p><span class=\"fail\">%1不通过</span>：%2。").arg(title, why.join(QStringLiteral("；")));
    QStringList parts;
    // At most three dominant parts are named; the loop stops at the first share of zero or less,
    // so it relies on the parts coming in falling order of share.
    for (std::size_t i = 0; i < f.spread.parts.size() && i < 3; ++i) {
        const analysis::PartShare& p = f.spread.parts[i];
        if (p.share <= 0) break;
        parts << Esc(p.part) + QStringLiteral("（") + Value(p.share, "%") + QStringLiteral("）");
    }
    if (!parts.isEmpty()) out += QStringLiteral("主导元件（占 RSS 方差）：%1。").arg(parts.join(QStringLiteral("、")));
    // The tightening hint is added only when the spread carries one; it names whether the part's
    // temperature coefficient or its tolerance is halved, and the RSS σ before and after.
    if (const auto& t = f.spread.tighten)
        out += QStringLiteral("收紧建议：%1%2，RSS σ 正态由 %3 降到 %4。")
                   .arg(Esc(t->part), t->drift ? QStringLiteral(" 的温度系数减半") : QStringLiteral(" 的公差减半"),
                        Value(f.spread.sigma, unit), Value(t->sigmaAfter, unit));
    return out + QStringLiteral("</p>\n");
}

QString TripTemperatureHtml(const DesignAnalysis& a, const FunctionAnalysis& f) {
    // Functions without trip temperatures get an empty string, so callers can append the result
    // unconditionally.
    if (!f.temperatures) return {};
    const analysis::TripTemperatures& t = *f.temperatures;
    const QString title = Esc(analysis::FunctionTitle(f.name));
    if (t.latches)
        return QStringLiteral("<p>%1动作温度：锁存，降温不恢复。</p>\n").arg(title);
    const analysis::ThermistorParameters& th = a.options.tolerances.thermistor;
    std::vector<std::vector<QString>> rows;
    // Rows come in a fixed order, each only when its data exists: guaranteed (only when bounded),
    // RSS ±3σ, Monte Carlo, specified, then the limits.
    if (f.guaranteed.Bounded())
        rows.push_back(WindowRow(QStringLiteral("保证"), f.guaranteed.minimum.Extreme(), f.guaranteed.maximum.Extreme(),
                                 t.guaranteed));
    if (f.spread.ok() && f.spread.sigma > 0) {
        // The RSS window is mean ± 3σ: a mean of 10 kΩ with σ 200 Ω gives 9.4 kΩ … 10.6 kΩ, and
        // its temperatures are computed here from the thermistor parameters, unlike the guaranteed
        // and specified rows.
        const double low = f.spread.mean - 3 * f.spread.sigma, high = f.spread.mean + 3 * f.spread.sigma;
        rows.push_back(WindowRow(QStringLiteral("RSS ±3σ"), low, high,
                                 analysis::TripTemperatureWindow(f.spread.mean, low, high, th)));
    }
    if (f.monteCarlo && f.monteCarlo->HasFigures())
        rows.push_back(WindowRow(QStringLiteral("蒙特卡罗 最小…最大"), f.monteCarlo->minimum, f.monteCarlo->maximum,
                                 analysis::TripTemperatureWindow(f.monteCarlo->mean, f.monteCarlo->minimum,
                                                                 f.monteCarlo->maximum, th)));
    if (f.specified)
        rows.push_back(WindowRow(QStringLiteral("按规定界限"), f.specified->minimum, f.specified->maximum, t.specified));
    if (f.yield) {
        // A higher resistance is a lower temperature; the limits at the nominal R25 and B.
        const analysis::SpecLimits& l = f.yield->limits;
        // Converts with the nominal R25 and B only, without their tolerances; a non-finite limit,
        // or a conversion that yields nothing, shows as a dash.
        const auto at = [&th](double r) {
            const std::optional<double> c = std::isfinite(r) ? analysis::ThermistorTemperature(r, th.r25, th.beta)
                                                             : std::nullopt;
            return c ? Value(*c, "℃") : QStringLiteral("—");
        };
        rows.push_back({QStringLiteral("限值（标称 R25、B）"), Ohms(l.lower) + QStringLiteral(" … ") + Ohms(l.upper),
                        at(l.upper), at(l.lower)});
    }
    // The heading states the thermistor's R25 and B with their percent tolerances, each passed to
    // Value as a fraction.
    return QStringLiteral("<p>%1动作温度（热敏电阻 R25 %2 ±%3，B %4 ±%5，含其公差）：</p>\n")
               .arg(title, Value(th.r25, "Ω"), Value(th.r25TolerancePercent / 100, "%"), Value(th.beta, "K"),
                    Value(th.betaTolerancePercent / 100, "%")) +
           Table({QStringLiteral("依据"), QStringLiteral("热敏电阻阻值"), QStringLiteral("最低温度"),
                  QStringLiteral("最高温度")},
                 rows);
}

QString FanCurveHtml(const DesignAnalysis& a, ReportMedia& media, const QString& fontFamily) {
    // Designs without fan curve points get an empty string.
    if (a.fanCurve.empty()) return {};
    std::vector<std::vector<QString>> rows;
    int clipped = 0;
    for (const analysis::FanCurvePoint& p : a.fanCurve) {
        // A point whose floating-point computation faulted still shows its temperature and
        // resistance, but its three voltage cells read "计算出错".
        const bool ok = p.fault == FpFault::None;
        const QString fault = QStringLiteral("计算出错");
        clipped += p.clipped ? 1 : 0;
        rows.push_back({Value(p.celsius, "℃"), Value(p.resistance, "Ω"), ok ? Value(p.nominal, "V") : fault,
                        ok ? Value(p.maximum, "V") : fault, ok ? Value(p.minimum, "V") : fault,
                        p.clipped ? QStringLiteral("限幅") : QString()});
    }
    const analysis::FanCurveRange& range = a.options.fanCurve;
    // The clipped count goes in a second arg call because the multi-argument arg takes strings
    // only; it fills the %3 left after the first call.
    QString out = QStringLiteral("<h3>风扇曲线</h3>\n<p>运放输出不超过 VDD − %1 = %2，超出处按此限幅（%3 个点）。</p>\n")
                      .arg(Value(range.headroom, "V"), Value(a.fanCeiling, "V"))
                      .arg(clipped);
    // The painter captures a by reference and copies fontFamily: the analysis must outlive any
    // call the media makes to it.
    const QString chart =
        media.Chart([&a, fontFamily](QPainter& p, const QRectF& r) { PaintFanCurve(p, r, a, fontFamily); }, kFanChartSize);
    out += ChartFigure(chart, QStringLiteral("图：风扇曲线 VFAN 与温度（标称、保证最大与最小；圆圈为限幅的点）"));
    out += Table({QStringLiteral("温度"), QStringLiteral("RT"), QStringLiteral("VFAN 标称"), QStringLiteral("VFAN 最大"),
                  QStringLiteral("VFAN 最小"), QStringLiteral("说明")},
                 rows);
    return out;
}

// For each resistor the sentence shows the larger of its worst-case and highest-input figures: 8 V
// at worst case and 12 V at the highest input give 12 V. Whether a sentence appears at all rests
// only on the overVoltage and overPower flags.
QStringList OverStressFindings(const PartStress& stress) {
    QStringList out;
    for (const ResistorStress& r : stress.resistors) {
        const QString name = QStringLiteral("R%1").arg(r.resistor);
        double volts = r.atWorstCase.voltage, watts = r.atWorstCase.power;
        if (r.atHighestInput) volts = std::max(volts, r.atHighestInput->voltage), watts = std::max(watts, r.atHighestInput->power);
        if (r.overVoltage)
            out << QStringLiteral("%1 承受 %2，超过额定电压 %3").arg(name, Value(volts, "V"), Value(stress.ratedVoltage, "V"));
        if (r.overPower)
            out << QStringLiteral("%1 功耗 %2，超过额定功率 %3").arg(name, Value(watts, "W"), Value(stress.ratedPower, "W"));
    }
    return out;
}

QString PartStressHtml(const PartStress& stress) {
    // Without a stress model there is no table, only this sentence.
    if (!stress.computed) return QStringLiteral("<p>本电路没有分压电阻的应力模型，未计算元件应力。</p>\n");
    const bool input = stress.highestInput.has_value();
    std::vector<std::vector<QString>> rows;
    // Red cells come from a strict comparison here with the rating, while the last column follows
    // the resistor's own overVoltage and overPower flags.
    const auto cell = [](double x, std::string_view unit, bool over) {
        const QString v = Value(x, unit);
        return over ? QStringLiteral("<span class=\"fail\">%1</span>").arg(v) : v;
    };
    for (const ResistorStress& r : stress.resistors) {
        std::vector<QString> row{QStringLiteral("R%1").arg(r.resistor), Value(r.ohms, "Ω"),
                                 cell(r.atWorstCase.voltage, "V", r.atWorstCase.voltage > stress.ratedVoltage),
                                 cell(r.atWorstCase.power, "W", r.atWorstCase.power > stress.ratedPower)};
        if (input) {
            // With a highest input given, every resistor's atHighestInput is dereferenced
            // unchecked, so each must hold a value.
            row.push_back(cell(r.atHighestInput->voltage, "V", r.atHighestInput->voltage > stress.ratedVoltage));
            row.push_back(cell(r.atHighestInput->power, "W", r.atHighestInput->power > stress.ratedPower));
        }
        row.push_back(r.overVoltage || r.overPower ? VerdictHtml(analysis::Verdict::Fail) : QStringLiteral("在额定之内"));
        rows.push_back(row);
    }
    std::vector<QString> headers{QStringLiteral("电阻"), QStringLiteral("阻值"), QStringLiteral("最坏情况电压"),
                                 QStringLiteral("最坏情况功耗")};
    // Headers gain the same two columns under the same condition as the rows, so cells and headers
    // line up.
    if (input) {
        headers.push_back(QStringLiteral("最高输入时电压"));
        headers.push_back(QStringLiteral("最高输入时功耗"));
    }
    headers.push_back(QStringLiteral("对照额定"));
    QString out = QStringLiteral("<p>最坏情况：输入在保证范围的最高点 %1。").arg(Value(stress.worstCaseVolts, "V"));
    if (input)
        out += QStringLiteral("最高输入 %1（%2）。")
                   .arg(Value(*stress.highestInput, "V"),
                        stress.highestInputTyped ? QStringLiteral("设计文件 solve.max_input")
                                                 : QStringLiteral("未给出，取较大结果点的 %1 倍").arg(design::kDefaultMaxInputFactor));
    out += QStringLiteral("额定值：每个电阻 %1、%2（设计文件的 solve.max_voltage、solve.max_power；默认 %3、%4）。"
                          "阻值取标称，每个电阻按单个元件计；分压对之外的电阻按电路中最高的固定电压计。</p>\n")
               .arg(Value(stress.ratedVoltage, "V"), Value(stress.ratedPower, "W"), Value(design::kDefaultMaxVoltage, "V"),
                    Value(design::kDefaultMaxPower, "W"));
    out += Table(headers, rows);
    // Each over-stressed resistor gets its own sentence below the table.
    for (const QString& finding : OverStressFindings(stress))
        out += QStringLiteral("<p><span class=\"fail\">过应力</span>：%1。</p>\n").arg(finding);
    return out;
}

}  // namespace zerandi::report
