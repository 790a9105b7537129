/*
 * Assembles the HTML of a signoff report from each design's subject and analysis. DesignHtml
 * strings the numbered sections together in order: title block, pictures, inputs, specified
 * results, worst case with charts, limits and verdict, part stress, and assumptions. SummaryHtml
 * adds a first page for several designs, and DesignFooter and ReportTitle give the running text.
 * Pictures and charts go through ReportMedia, which returns the HTML that stands in for them, so
 * the same text serves both the PDF and the HTML file. Each section that shows a verdict
 * recomputes it with JudgeDesign from the analysis. Text taken from the design file passes through
 * Esc or FreeText before it enters the markup.
 */
#include "report_content.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "engine/analysis/analysis_export.h"
#include "engine/analysis/analysis_words.h"
#include "engine/analysis/text_table.h"
#include "engine/analysis/verdict.h"
#include "engine/catalogue.h"
#include "engine/symbols.h"
#include "report_charts.h"
#include "report_document.h"
#include "report_findings.h"
#include "report_html.h"
#include "report_inputs.h"
#include "report_pictures.h"
#include "visible_text.h"
#include "zerandi/version.h"

namespace zerandi::report {

namespace {

// How the program was built, for the title block.
constexpr char kBuild[] = ZERANDI_BUILD;

using analysis::DesignAnalysis;
using analysis::FunctionAnalysis;

using namespace html;

// Size of the histogram chart in CSS pixels; its width is also used for the sensitivity chart, so
// both charts line up.
const QSizeF kHistogramSize(660, 240);
// Height of one bar of the sensitivity chart. The chart's height grows with the count: five
// quantities give 660 × 120.
constexpr double kSensitivityRow = 24;

// The unbounded case is checked before the evaluated flag, so a range marked unbounded always
// reads "无界". Otherwise the text runs from the minimum's extreme to the maximum's.
QString GuaranteedText(const DesignAnalysis& a, const analysis::GuaranteedRange& g) {
    if (g.unbounded) return QStringLiteral("无界");
    if (!g.evaluated) return QStringLiteral("—");
    return Esc(Out(a, g.minimum.Extreme())) + QStringLiteral(" … ") + Esc(Out(a, g.maximum.Extreme()));
}

// A limit that is not finite, such as a side left unset as an infinity or NaN, is shown as a dash
// instead of a number.
QString Limit(const DesignAnalysis& a, double x) { return std::isfinite(x) ? Esc(Out(a, x)) : QStringLiteral("—"); }

// ---- title block ----

// The note under the title block, a paragraph to each of its lines, so that
// a long one runs on over pages as text does.
QString Note(const std::string& note) {
    // An empty note still gives a line, so the title block always shows the label.
    if (note.empty()) return QStringLiteral("<p>说明：—</p>\n");
    QString out;
    // The label goes only on the first paragraph. Even an empty first line makes `out` non-empty,
    // so later lines never repeat the label.
    for (const QString& line : FreeText(note).split(u'\n'))
        out += QStringLiteral("<p>%1%2</p>\n").arg(out.isEmpty() ? QStringLiteral("说明：") : QString(), line);
    return out;
}

// Builds the design's heading, which carries the anchor, and a two-column table of identity,
// verdict and sign-off fields. The note follows the table.
QString TitleBlock(const SignoffDesign& d, const ReportContext& c, const QString& anchor, bool newPage) {
    const SignoffSubject& s = d.subject;
    const analysis::DesignVerdict verdict = analysis::JudgeDesign(d.analysis);
    const FamilyInfo* family = FindFamily(s.family);
    QString circuit = Esc(CircuitName(s));
    // The family's title and its family-variant numbers are appended only when the catalogue knows
    // the family; otherwise only the circuit name is shown.
    if (family) circuit += QStringLiteral("（%1 %2-%3）").arg(Esc(family->title)).arg(s.family).arg(s.variant);
    const auto orBlank = [](const std::string& x, const QString& blank) { return x.empty() ? blank : Esc(x); };
    const QString unsaved = QStringLiteral("（未保存）");
    const QString sign = QStringLiteral("&nbsp;");  // left blank to sign by hand
    std::vector<std::vector<QString>> rows = {
        {QStringLiteral("电路"), circuit},
        {QStringLiteral("文件"), orBlank(s.path.empty() ? s.fileName : s.path, unsaved)},
        {QStringLiteral("SHA-256"), orBlank(s.sha256, QStringLiteral("—"))},
        {QStringLiteral("文件修改时间"), orBlank(s.modified, QStringLiteral("—"))},
        {QStringLiteral("报告时间"), c.date.toHtmlEscaped()},
        {QStringLiteral("程序版本"), QStringLiteral("Zerandi ") + Q(kVersion) + QStringLiteral("（") + Esc(kBuild) + QStringLiteral("）")},
        {QStringLiteral("结论"), VerdictHtml(verdict)},
        {QStringLiteral("编制"), orBlank(s.signoff.prepared, sign)},
        {QStringLiteral("校核"), orBlank(s.signoff.checked, sign)},
        {QStringLiteral("批准"), orBlank(s.signoff.approved, sign)},
    };
    // Only designs after the first, or every design behind a summary page, start on a fresh page.
    const QString style = newPage ? QStringLiteral(" style=\"page-break-before: always\"") : QString();
    // The anchor is written as both id and name, so a link to "#anchor" can find it through either
    // attribute.
    return QStringLiteral("<h1%1><a id=\"%2\" name=\"%2\">签核报告 — %3</a></h1>\n").arg(style, anchor, Esc(CircuitName(s))) +
           Table({}, rows) + Note(s.note);
}

// ---- pictures ----

QString Pictures(const SignoffDesign& d, const ReportContext& c, ReportMedia& media) {
    // Draws the schematic and the formula sheet for this family and variant, then hands each image
    // to the media in that order.
    const PrintPictures p = DrawPrintPictures(d.subject.family, d.subject.variant, c.fontFamily);
    return QStringLiteral("<h2>1 原理图与公式</h2>\n<p class=\"picture\" align=\"center\">") +
           media.Picture(p.schematic.image, p.schematic.size) + QStringLiteral("</p>\n<p class=\"picture\" align=\"center\">") +
           media.Picture(p.sheet.image, p.sheet.size) + QStringLiteral("</p>\n");
}

// ---- inputs ----

// A picker's field by the symbol the inputs above name it with ("VREF", "a",
// "Vzmin"), and its value as they show it.
struct FieldShown {
    QString name;
    QString value;
};
// Finds the first symbol whose source is this field. Its value is scaled by the symbol's factor
// and shown with the symbol's unit. A field with no symbol falls back to its spec name and a bare
// number with no unit.
FieldShown ShownAsInput(NumField field, double value) {
    for (const SymbolInfo& info : Symbols())
        if (info.source.field == field) {
            const std::string_view unit = analysis::UnitOf(info.name);
            return {Q(info.name), Esc(analysis::WithUnit(value * info.source.factor, unit, kDigits))};
        }
    return {Q(SpecOf(field).name), Esc(analysis::Significant(value, kDigits))};
}

// The devices picked from the database for the pickers the circuit shows.
// A device whose values were typed over since is marked, with the fields
// changed, so that the report never claims a device that is not in use.
QString Devices(const SignoffDesign& d) {
    const SignoffSubject& s = d.subject;
    std::vector<std::vector<QString>> rows;
    // Rows follow the order of kDevicePickers. Pickers this family and variant do not show are
    // left out entirely.
    for (DevicePicker picker : kDevicePickers) {
        if (!ShowsPicker(s.family, s.variant, picker)) continue;
        const QString kind = picker == DevicePicker::Reference ? QStringLiteral("基准 IC") : QStringLiteral("稳压管");
        // The subject's device slots are indexed by the picker's enum value.
        const std::optional<PickedDevice>& device = s.devices[static_cast<std::size_t>(picker)];
        if (!device) {
            rows.push_back({kind, QStringLiteral("（设计文件未记录）"), QStringLiteral("—"), QStringLiteral("—")});
            continue;
        }
        QString filled;
        for (const auto& [field, value] : device->filled) {
            const FieldShown shown = ShownAsInput(field, value);
            filled += (filled.isEmpty() ? QString() : QStringLiteral("，")) + shown.name + u' ' + shown.value;
        }
        const std::vector<NumField> changed = ChangedSincePicked(*device, s.inputs);
        QString standing = QStringLiteral("输入仍为器件的值");
        if (!changed.empty()) {
            QStringList words;
            // Only the symbol's name is used here, so the value passed in does not matter.
            for (NumField f : changed) words << ShownAsInput(f, 0).name;
            standing = QStringLiteral("已修改：%1 与器件的值不同").arg(words.join(QStringLiteral("、")));
        }
        const QString name = device->name.empty() ? QStringLiteral("（无名称）") : FreeText(device->name);
        rows.push_back({kind, name + (changed.empty() ? QString() : QStringLiteral("（已修改）")),
                        filled.isEmpty() ? QStringLiteral("—") : filled, standing});
    }
    // When the circuit shows no picker, the whole block is left out, including its lead-in line.
    if (rows.empty()) return {};
    return QStringLiteral("<p>从器件数据库选用的器件：</p>\n") +
           Table({QStringLiteral("器件"), QStringLiteral("型号"), QStringLiteral("填入的值"), QStringLiteral("现状")},
                 rows);
}

// ---- specified report ----

QString Specified(const SignoffDesign& d) {
    // The specified-formula results are already laid out as text lines, so they go into a pre
    // block to keep their columns aligned.
    const std::string text = analysis::ReportLines(d.subject.family, d.subject.variant, d.subject.inputs);
    return QStringLiteral("<h2>3 规定公式结果</h2>\n<pre>") + Esc(text) + QStringLiteral("</pre>\n");
}

// ---- worst case ----

QString RigorText(const analysis::GuaranteedRange& g) {
    if (g.unbounded) return QStringLiteral("无界：公差范围内除数经过零");
    if (!g.evaluated) return QStringLiteral("未能计算");
    return g.Rigorous() ? QStringLiteral("严格：两侧都已达到，区间算术证明无元件组合超出")
                        : QStringLiteral("未完全收紧：给出达到的值和证明的界");
}

QString FunctionSection(const SignoffDesign& d, const FunctionAnalysis& f, ReportMedia& media,
                        const ReportContext& c) {
    const DesignAnalysis& a = d.analysis;
    // Builds one function's subsection: the guaranteed range with its rigour, the rows table, the
    // notes and trip temperatures, then at most one distribution chart and an optional sensitivity
    // chart.
    QString out = QStringLiteral("<h3>%1</h3>\n").arg(Esc(analysis::FunctionTitle(f.name)));
    out += QStringLiteral("<p>保证范围 %1（%2）</p>\n").arg(GuaranteedText(a, f.guaranteed), RigorText(f.guaranteed));
    std::vector<std::vector<QString>> rows;
    for (const std::vector<std::string>& r : analysis::FunctionRows(a, f, kDigits)) {
        std::vector<QString> cells;
        // Each row is padded or cut to exactly three cells, so a short row cannot break the
        // table's grid.
        for (std::size_t i = 0; i < 3; ++i) cells.push_back(i < r.size() ? Esc(r[i]) : QString());
        rows.push_back(cells);
    }
    out += Table({QStringLiteral("项目"), QStringLiteral("值"), QStringLiteral("角点 / 说明")}, rows);
    for (const std::string& note : analysis::FunctionNotes(f)) out += QStringLiteral("<p>说明：%1</p>\n").arg(Esc(note));
    out += TripTemperatureHtml(a, f);

    const QString family = c.fontFamily;
    const QString title = Esc(analysis::FunctionTitle(f.name));
    // The cases are tried in order. One threshold comes first. Next is a histogram whose high is
    // not above its low; NaN bounds also land here. Only then is a chart drawn. With no Monte
    // Carlo result or no bins, nothing is written.
    if (f.oneThreshold) {
        out += QStringLiteral("<p>%1：D1 在标称值下不导通，此电路只有一个门限，没有可画分布的回差。</p>\n").arg(title);
    } else if (f.monteCarlo && !f.monteCarlo->histogram.counts.empty() &&
               !(f.monteCarlo->histogram.high > f.monteCarlo->histogram.low)) {
        out += QStringLiteral("<p>%1不随公差变化（全部样本同值），不画分布图。</p>\n").arg(title);
    } else if (f.monteCarlo && !f.monteCarlo->histogram.counts.empty()) {
        // The painter holds `a` and `f` by reference and the font family by copy, so it stays
        // valid only while the design it came from still exists.
        const QString chart = media.Chart(
            [&a, &f, family](QPainter& p, const QRectF& r) { PaintHistogram(p, r, a, f, family); }, kHistogramSize);
        out += ChartFigure(chart, QStringLiteral("图：%1的分布（蒙特卡罗 %2 个样本；红线为限值，蓝色虚线为保证范围，箭头为图外的限值）")
                                      .arg(title)
                                      .arg(f.monteCarlo->samples));
    }
    if (!f.spread.sensitivities.empty()) {
        // The sensitivity chart's height is the row height times the number of quantities.
        const QSizeF size(kHistogramSize.width(), kSensitivityRow * static_cast<double>(f.spread.sensitivities.size()));
        const QString chart =
            media.Chart([&f, family](QPainter& p, const QRectF& r) { PaintSensitivity(p, r, f, family); }, size);
        out += ChartFigure(chart, QStringLiteral("图：%1的灵敏度（各量占 RSS 方差的份额）")
                                      .arg(Esc(analysis::FunctionTitle(f.name))));
        // A dominant part is named only when the spread reports one; an empty string means there
        // is none.
        if (const std::string dominant = f.spread.Dominant(); !dominant.empty())
            out += QStringLiteral("<p>主导元件：%1</p>\n").arg(Esc(dominant));
    }
    return out;
}

QString WorstCase(const SignoffDesign& d, ReportMedia& media, const ReportContext& c) {
    QString out = QStringLiteral("<h2>4 最坏情况</h2>\n");
    // Functions appear in the analysis's order. The fan curve comes after all of them.
    for (const FunctionAnalysis& f : d.analysis.functions) out += FunctionSection(d, f, media, c);
    return out + FanCurveHtml(d.analysis, media, c.fontFamily);
}

// ---- limits and verdict ----

QString Figure(const std::optional<analysis::YieldFigures>& y, double analysis::YieldFigures::*member, bool percent) {
    if (!y) return QStringLiteral("—");
    const double v = (*y).*member;
    if (percent) return Esc(analysis::WithUnit(v / 100, "%", std::max(kDigits, analysis::InSpecDecimals(v, kDigits - 2) + 2)));
    return std::isnan(v) ? QStringLiteral("—") : Esc(analysis::Significant(v, kDigits));
}

QString LimitsAndVerdict(const SignoffDesign& d) {
    const DesignAnalysis& a = d.analysis;
    // An empty verdict list means no function had limits, so the section holds only the verdict
    // and the remark that nothing was judged.
    const analysis::DesignVerdict verdict = analysis::JudgeDesign(a);
    QString out = QStringLiteral("<h2>5 限值与结论</h2>\n");
    if (verdict.functions.empty())
        return out + QStringLiteral("<p>设计文件未给限值：%1。没有判定任何点。</p>\n").arg(VerdictHtml(verdict));
    std::vector<std::vector<QString>> rows, statistics;
    for (const analysis::FunctionVerdict& v : verdict.functions) {
        // Each judged function is expected to carry a yield, and its Monte Carlo figures fill the
        // statistics table.
        const analysis::Yield& y = *v.function->yield;
        const QString title = Esc(analysis::FunctionTitle(v.function->name));
        rows.push_back({title, Limit(a, v.limits.lower), Limit(a, v.limits.upper), GuaranteedText(a, v.function->guaranteed),
                        MarginHtml(a, v.lower), MarginHtml(a, v.upper),
                        VerdictHtml(v.passes ? analysis::Verdict::Pass : analysis::Verdict::Fail)});
        statistics.push_back({title, Figure(y.monteCarlo, &analysis::YieldFigures::percentInSpec, true),
                              Figure(y.monteCarlo, &analysis::YieldFigures::ppmOut, false),
                              Figure(y.monteCarlo, &analysis::YieldFigures::cpk, false),
                              v.statisticallyPasses ? Esc(analysis::StatisticalTitle(*v.statisticallyPasses))
                                                    : QStringLiteral("—")});
    }
    out += Table({QStringLiteral("点"), QStringLiteral("下限"), QStringLiteral("上限"), QStringLiteral("保证范围"),
                  QStringLiteral("下限裕量"), QStringLiteral("上限裕量"), QStringLiteral("结论")},
                 rows);
    out += QStringLiteral("<p>裕量：保证范围（区间算术证明的界）到限值的距离，正为在限值之内，负为超出；百分数相对限值。</p>\n");
    // The failure details come after the margins table, and only for functions that fail.
    for (const analysis::FunctionVerdict& v : verdict.functions)
        if (!v.passes) out += FailureHtml(a, v);
    out += Table({QStringLiteral("点"), QStringLiteral("合格率"), QStringLiteral("超出 ppm"), QStringLiteral("Cpk"),
                  QStringLiteral("统计")},
                 statistics);
    out += QStringLiteral("<p>结论：%1。只有保证范围全部落在限值之内才判为通过；未给限值的点不参与判定，其个数写在结论后；"
                          "“统计上通过”只说明蒙特卡罗样本都在限值之内，不代替这一判断。合格率、超出 ppm 与 Cpk 按蒙特卡罗样本计。</p>\n")
               .arg(VerdictHtml(verdict));
    return out;
}

// ---- assumptions ----

// The thermistor model (R25 and B, analysis settings) is not the RT typed
// among the inputs: the curve and the trip temperatures follow the model.
QString ThermistorNote(const SignoffDesign& d) {
    // Looks for an input named RT among this variant's inputs and uses the first match. A variant
    // without RT adds nothing to the list.
    const analysis::ThermistorParameters& t = d.analysis.options.tolerances.thermistor;
    for (const analysis::InputValue& v : analysis::VariantInputs(d.subject.family, d.subject.variant, d.subject.inputs)) {
        if (v.name != "RT") continue;
        QString out = QStringLiteral("<li>热敏电阻模型（分析设置）R25 %1、B %2 用于风扇曲线；输入 RT %3 只用于规定公式的结果点。</li>\n")
                          .arg(Value(t.r25, "Ω"), Value(t.beta, "K"), Value(v.value, "Ω"));
        // A relative tolerance of 1e-9 of R25. With R25 at 10 kΩ, only differences above 10 µΩ
        // raise the warning.
        if (std::fabs(v.value - t.r25) > 1e-9 * t.r25)
            out += QStringLiteral("<li><span class=\"fail\">注意</span>：输入 RT %1 与模型的 R25 %2 不同；"
                                  "若所用热敏电阻在 25 ℃ 时为 %1，应在设计文件中把 thermistor.r25 设为该值。</li>\n")
                       .arg(Value(v.value, "Ω"), Value(t.r25, "Ω"));
        return out;
    }
    return {};
}

QString Assumptions(const SignoffDesign& d) {
    const DesignAnalysis& a = d.analysis;
    QString out = QStringLiteral("<h2>7 假设</h2>\n<ul>\n");
    out += QStringLiteral("<li>公差模型：每个公差量在其上下限之间取值；最坏情况为全部取值组合上的真实极值，"
                          "RSS 与蒙特卡罗按下述分布。</li>\n");
    for (const std::string& line : analysis::SettingsLines(a, kDigits)) out += QStringLiteral("<li>%1</li>\n").arg(Esc(line));
    out += ThermistorNote(d);
    if (!a.options.runMonteCarlo) out += QStringLiteral("<li>未运行蒙特卡罗</li>\n");
    for (const FunctionAnalysis& f : a.functions) {
        const QString title = Esc(analysis::FunctionTitle(f.name));
        if (f.guaranteed.unbounded) out += QStringLiteral("<li>%1：保证范围无界（公差范围内除数经过零）</li>\n").arg(title);
        else if (f.guaranteed.evaluated && !f.guaranteed.Rigorous())
            out += QStringLiteral("<li>%1：保证范围未完全收紧</li>\n").arg(title);
        // Samples that faulted are counted as out of limits, so the count is stated here.
        if (f.monteCarlo && f.monteCarlo->faults > 0)
            out += QStringLiteral("<li>%1：%2 个蒙特卡罗样本计算出错，按超出限值计</li>\n").arg(title).arg(f.monteCarlo->faults);
        if (f.monteCarlo) {
            const analysis::Histogram& h = f.monteCarlo->histogram;
            // Samples below or above the histogram's bins are not drawn, so their count is listed
            // here instead.
            if (h.below + h.above > 0)
                out += QStringLiteral("<li>%1：%2 个样本落在分布图的分组之外</li>\n").arg(title).arg(h.below + h.above);
        }
        for (const std::string& note : analysis::FunctionNotes(f))
            out += QStringLiteral("<li>%1：%2</li>\n").arg(title, Esc(note));
    }
    // One clipped point anywhere on the fan curve is enough to add this note.
    if (std::any_of(a.fanCurve.begin(), a.fanCurve.end(), [](const analysis::FanCurvePoint& p) { return p.clipped; }))
        out += QStringLiteral("<li>风扇曲线在运放输出上限处限幅</li>\n");
    if (a.cancelled) out += QStringLiteral("<li>蒙特卡罗运行已取消</li>\n");
    return out + QStringLiteral("</ul>\n");
}

}  // namespace

// The section order here matches the numbers in the headings. Section 6's heading is written here,
// because PartStressHtml returns only its body.
QString DesignHtml(const SignoffDesign& design, const ReportContext& context, ReportMedia& media, const QString& anchor,
                   bool newPage) {
    QString out = QStringLiteral("<div>\n");
    out += TitleBlock(design, context, anchor, newPage);
    out += Pictures(design, context, media);
    out += ToleranceHtml(design);
    out += Devices(design);
    out += Specified(design);
    out += WorstCase(design, media, context);
    out += LimitsAndVerdict(design);
    out += QStringLiteral("<h2>6 元件应力</h2>\n") + PartStressHtml(PartStressOf(design.subject, design.analysis));
    out += Assumptions(design);
    return out + QStringLiteral("</div>\n");
}

// Over-stressed parts, design by design; the verdict does not weigh them.
QString SummaryFindings(const std::vector<SignoffDesign>& designs) {
    // Collects every over-stressed part from every design, each one labelled with its circuit
    // name. With none, a single all-clear line is returned.
    QString out;
    for (const SignoffDesign& d : designs)
        for (const QString& finding : OverStressFindings(PartStressOf(d.subject, d.analysis)))
            out += QStringLiteral("<li>%1：%2</li>\n").arg(Esc(CircuitName(d.subject)), finding);
    if (out.isEmpty()) return QStringLiteral("<p>元件应力：全部在额定之内。</p>\n");
    return QStringLiteral("<p><span class=\"fail\">发现：元件过应力</span>（不计入结论，须另行处理）</p>\n<ul>\n") + out +
           QStringLiteral("</ul>\n");
}

QString SummaryHtml(const std::vector<SignoffDesign>& designs, const ReportContext& context,
                    const std::vector<int>* firstPages) {
    std::vector<std::vector<QString>> rows;
    std::vector<analysis::DesignVerdict> verdicts;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const SignoffDesign& d = designs[i];
        verdicts.push_back(analysis::JudgeDesign(d.analysis));
        const analysis::DesignVerdict& verdict = verdicts.back();
        QString limits, ranges;
        for (const FunctionAnalysis& f : d.analysis.functions) {
            // The same separator serves both columns because they grow in step. Line k of the
            // limits column then sits beside line k of the ranges column.
            const QString sep = ranges.isEmpty() ? QString() : QStringLiteral("<br>");
            const QString title = Esc(analysis::FunctionTitle(f.name)) + QStringLiteral("：");
            ranges += sep + title + GuaranteedText(d.analysis, f.guaranteed);
            limits += sep + title +
                      (f.yield ? Limit(d.analysis, f.yield->limits.lower) + QStringLiteral(" … ") +
                                     Limit(d.analysis, f.yield->limits.upper)
                               : QStringLiteral("—"));
        }
        // When given, firstPages must hold at least one page number for each design, indexed like
        // `designs`. Without it, the link just reads "查看".
        const QString page = firstPages ? QStringLiteral("第 %1 页").arg((*firstPages)[i]) : QStringLiteral("查看");
        rows.push_back({Esc(CircuitName(d.subject)), Esc(d.subject.fileName), limits, ranges, VerdictHtml(verdict),
                        QStringLiteral("<a href=\"#%1\">%2</a>").arg(DesignAnchor(i), page)});
    }
    // The first arg fills the date and version; the chained second arg fills the design count.
    return QStringLiteral("<div>\n<h1>签核报告 — 汇总</h1>\n<p>日期 %1，Zerandi %2，共 %3 个设计。</p>\n")
               .arg(context.date.toHtmlEscaped(), Q(kVersion))
               .arg(designs.size()) +
           Table({QStringLiteral("电路"), QStringLiteral("文件"), QStringLiteral("限值"), QStringLiteral("保证范围"),
                  QStringLiteral("结论"), QStringLiteral("页")},
                 rows) +
           QStringLiteral("<p>总结论：%1。只有每个设计都给了限值并通过，才总体通过。</p>\n")
               .arg(VerdictHtml(analysis::JudgeAll(verdicts))) +
           SummaryFindings(designs) + QStringLiteral("</div>\n");
}

QString DesignFooter(const SignoffDesign& design) {
    const SignoffSubject& s = design.subject;
    QString out = QStringLiteral("签核报告 — ") + Q(CircuitName(s));
    if (!s.fileName.empty()) out += QStringLiteral(" · ") + Q(s.fileName);
    // Only the first 12 characters of the hash are shown, to keep the footer short.
    if (!s.sha256.empty()) out += QStringLiteral(" · SHA-256 ") + Q(s.sha256.substr(0, 12));
    return out;
}

QString ReportTitle(const std::vector<SignoffDesign>& designs) {
    // Exactly one design gives its circuit name. Any other count, zero included, gives the count.
    if (designs.size() == 1) return QStringLiteral("签核报告 — ") + Q(CircuitName(designs.front().subject));
    return QStringLiteral("签核报告 — %1 个设计").arg(designs.size());
}

}  // namespace zerandi::report
