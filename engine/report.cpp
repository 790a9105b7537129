/*
 * Evaluates a variant's formulas against bound input values into a Calculation, then applies the
 * diode limit where the variant has one. MakeReport turns the calculation into lines: a title line
 * for each named point, followed by its centre, maximum and minimum lines with formatted values
 * and the unit. The lines are joined into text, ending each line with a carriage return for the
 * box or a newline for plain output.
 */
#include "report.h"

#include "number_format.h"

namespace zerandi {

namespace {

// Row by row, the point set through the diode stays on its side of the other.
void ApplyDiodeLimit(const DiodeLimit& limit, Calculation& calc) {
    PointValues* through = nullptr;
    const PointValues* other = nullptr;
    for (PointValues& p : calc.points) {
        if (p.kind == limit.through) through = &p;
        else other = &p;
    }
    // A calculation lacking either point, such as a one-point variant, is left unchanged.
    if (!through || !other) return;
    // oneThreshold is decided from the centres before the through centre is replaced. Computed
    // afterwards, it would compare the other point's value with itself.
    calc.oneThreshold = DiodeOff(limit, through->centre, other->centre);
    // Each row is limited against the same row of the other point. With AtMost, a through centre
    // of 3.2 against 3.0 turns the diode off and becomes 3.0.
    through->centre = LimitThroughDiode(limit, through->centre, other->centre);
    through->maximum = LimitThroughDiode(limit, through->maximum, other->maximum);
    through->minimum = LimitThroughDiode(limit, through->minimum, other->minimum);
}

}  // namespace

Calculation Calculate(const VariantFormulas& formulas, const SymbolValues& values) {
    Calculation calc;
    calc.unit = formulas.unit;
    calc.points.reserve(formulas.points.size());
    for (const PointFormulas& p : formulas.points) {
        PointValues v{p.kind, 0, 0, 0};
        // In the written order: centre, maximum, minimum; the first fault stops.
        for (auto [expr, out] : {std::pair{&p.centre, &v.centre}, {&p.maximum, &v.maximum}, {&p.minimum, &v.minimum}}) {
            const Evaluation e = expr->Evaluate(values);
            // The first fault returns the fault and unit with no points, so partly computed points
            // never reach a report.
            if (!e.ok()) return {e.fault, formulas.unit, {}};
            *out = e.value;
        }
        calc.points.push_back(v);
    }
    // The limit needs both points, so it runs only after all points are computed.
    if (formulas.diode) ApplyDiodeLimit(*formulas.diode, calc);
    return calc;
}

Calculation Calculate(int family, int variant, const DesignInputs& inputs) {
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (!formulas) return {};
    return Calculate(*formulas, BindSymbols(inputs));
}

std::string_view ReportUnitText(ResultUnit unit) { return unit == ResultUnit::Ohm ? "欧" : "V"; }
std::string_view UnitName(ResultUnit unit) { return unit == ResultUnit::Ohm ? "ohm" : "V"; }

namespace {

constexpr std::string_view kColon = "：";
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kBoxLineEnd = "\r";

// Three lines with an empty header, indented when they sit under a point's title line.
void AppendTriple(Report& report, const PointValues& p, std::string_view unit, bool indented) {
    for (auto [label, x] :
         {std::pair{std::string_view("中心值"), p.centre}, {"最大值", p.maximum}, {"最小值", p.minimum}})
        report.push_back({{}, label, FormatResultNumber(x), unit, indented});
}

void AppendLineText(std::string& out, const ReportLine& line) {
    if (line.indented) out += kIndent;
    // A title line is only the title and a colon, for example "恢复点：", and its other fields are
    // ignored.
    if (!line.header.empty()) {
        out += line.header;
        out += kColon;
        return;
    }
    // A value line reads, for example, "  中心值：3.14V" when indented.
    out += line.label;
    out += kColon;
    out += line.value;
    out += line.unit;
}

std::string Joined(const Report& report, std::string_view lineEnd) {
    std::string text;
    text.reserve(report.size() * 32);
    for (const ReportLine& line : report) {
        AppendLineText(text, line);
        // The line end follows every line, the last one included.
        text += lineEnd;
    }
    return text;
}

}  // namespace

Report MakeReport(const Calculation& calc) {
    Report report;
    // Each point needs at most four lines: a title plus three values.
    report.reserve(calc.points.size() * 4);
    const std::string_view unit = ReportUnitText(calc.unit);
    for (const PointValues& p : calc.points) {
        const bool block = p.kind != PointKind::Single;
        if (block) report.push_back({PointTitle(p.kind), {}, {}, {}, false});
        AppendTriple(report, p, unit, block);
    }
    return report;
}

std::string LineText(const ReportLine& line) {
    std::string text;
    AppendLineText(text, line);
    return text;
}

std::string FormatReport(const Report& report) { return Joined(report, kBoxLineEnd); }

std::string FormatReport(const Calculation& calculation) { return FormatReport(MakeReport(calculation)); }

std::string PlainReport(const Report& report) { return Joined(report, "\n"); }

ReportResult ComputeReport(int family, int variant, const DesignInputs& inputs) {
    const Calculation calc = Calculate(family, variant, inputs);
    // On a fault, the report is empty and only the fault is returned.
    if (!calc.ok()) return {calc.fault, {}};
    return {FpFault::None, MakeReport(calc)};
}

}  // namespace zerandi
