#include "report.h"

#include <algorithm>

#include "number_format.h"

namespace zerandi {

Calculation Calculate(const VariantFormulas& formulas, const SymbolValues& values) {
    Calculation calc;
    calc.unit = formulas.unit;
    calc.points.reserve(formulas.points.size());
    for (const PointFormulas& p : formulas.points) {
        PointValues v{p.kind, 0, 0, 0};
        // In the written order: centre, maximum, minimum; the first fault stops.
        for (auto [expr, out] : {std::pair{&p.centre, &v.centre}, {&p.maximum, &v.maximum}, {&p.minimum, &v.minimum}}) {
            const Evaluation e = expr->Evaluate(values);
            if (!e.ok()) return {e.fault, formulas.unit, {}};
            *out = e.value;
        }
        calc.points.push_back(v);
    }
    return calc;
}

Calculation Calculate(int family, int variant, const DesignInputs& inputs) {
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (!formulas) return {};
    return Calculate(*formulas, BindSymbols(inputs));
}

std::string_view UnitSuffix(ResultUnit unit) { return unit == ResultUnit::Ohm ? kOhmSuffix : kVoltSuffix; }
std::string_view UnitName(ResultUnit unit) { return unit == ResultUnit::Ohm ? "ohm" : "V"; }

namespace {

// The report is written into one string: each line appends its label, number
// and unit in place.
void AppendLine(std::string& out, std::string_view label, double x, std::string_view unit) {
    out += label;
    AppendResultNumber(out, x);
    out += unit;
}

void AppendTriple(std::string& out, std::string_view indent, double centre, double maximum, double minimum,
                  std::string_view unit) {
    for (auto [label, x] : {std::pair{std::string_view("中心值："), centre}, {"最大值：", maximum}, {"最小值：", minimum}}) {
        out += indent;
        AppendLine(out, label, x, unit);
    }
}

constexpr std::size_t kReportCapacity = 256;  // eight lines of the longest kind

}  // namespace

std::string ResultLine(std::string_view label, double x, std::string_view unit) {
    std::string line;
    AppendLine(line, label, x, unit);
    return line;
}

std::string ResultTriple(double centre, double maximum, double minimum, std::string_view unit) {
    std::string text;
    AppendTriple(text, "", centre, maximum, minimum, unit);
    return text;
}

std::string TripPointBlock(std::string_view header, double centre, double maximum, double minimum,
                           std::string_view unit) {
    std::string text(header);
    AppendTriple(text, "  ", centre, maximum, minimum, unit);
    return text;
}

std::string FormatReport(const Calculation& calc) {
    std::string text;
    if (calc.points.empty()) return text;
    text.reserve(kReportCapacity);
    const std::string_view unit = UnitSuffix(calc.unit);
    for (const PointValues& p : calc.points) {
        if (p.kind == PointKind::Single) {
            AppendTriple(text, "", p.centre, p.maximum, p.minimum, unit);
        } else {
            text += p.kind == PointKind::Recovery ? kRecoveryHeader : kShutdownHeader;
            AppendTriple(text, "  ", p.centre, p.maximum, p.minimum, unit);
        }
    }
    return text;
}

std::string WithLineFeeds(std::string report) {
    std::replace(report.begin(), report.end(), '\r', '\n');
    return report;
}

ReportResult ComputeReport(int family, int variant, const DesignInputs& inputs) {
    const Calculation calc = Calculate(family, variant, inputs);
    if (!calc.ok()) return {calc.fault, {}};
    return {FpFault::None, FormatReport(calc)};
}

}  // namespace zerandi
