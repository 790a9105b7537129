#include <cstdio>

#include "analysis_export.h"
#include "engine/catalogue.h"

namespace zerandi::analysis {

namespace {

std::string Num(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", x);
    return buffer;
}

std::string Percent(double share) { return Num(share * 100) + " %"; }

std::string CornerText(const DesignAnalysis& a, const CornerSearch& s, std::uint32_t corner) {
    const std::string label = CornerLabel(a.quantities, s, corner);
    return label.empty() ? "nominal" : label;
}

std::string Title(const FunctionAnalysis& f) {
    if (f.name.empty()) return "Result";
    std::string t = f.name;
    t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return f.IsHysteresis() ? t + " (recovery − shutdown, positive when nominal)" : t + " point";
}

void AppendTemperatures(std::string& out, const TripTemperatures& t) {
    auto window = [](const TemperatureWindow& w) {
        return w.lowest ? Num(*w.lowest) + " … " + Num(*w.highest) + " ℃" : std::string("no temperature");
    };
    out += "  Trip temperature: " + (t.guaranteed.centre ? Num(*t.guaranteed.centre) + " ℃" : "none") +
           ", guaranteed " + window(t.guaranteed) + ", from specified bounds " + window(t.specified) + "\n";
}

void AppendFunction(std::string& out, const DesignAnalysis& a, const FunctionAnalysis& f) {
    const std::string unit = std::string(UnitName(a.unit));
    out += "\n" + Title(f) + "\n";
    if (f.specified)
        out += "  Specified: centre " + Num(f.specified->centre) + ", max " + Num(f.specified->maximum) + ", min " +
               Num(f.specified->minimum) + " " + unit + "\n";
    const CornerSearch& c = f.corners;
    if (c.found) {
        out += "  Guaranteed max " + Num(c.maximum) + " " + unit + " at " + CornerText(a, c, c.maximumCorner);
        if (f.specified) out += " (specified max " + std::string(BoundCheckName(f.maximumCheck)) + ")";
        out += "\n  Guaranteed min " + Num(c.minimum) + " " + unit + " at " + CornerText(a, c, c.minimumCorner);
        if (f.specified) out += " (specified min " + std::string(BoundCheckName(f.minimumCheck)) + ")";
        out += "\n";
    } else if (!c.exhaustive) {
        out += "  Corners not searched: more than " + std::to_string(kMaxCornerQuantities) + " quantities\n";
    }
    if (c.faults > 0)
        out += "  " + std::to_string(c.faults) + " of " + std::to_string(c.corners) + " corners fault (" +
               std::string(FpFaultMessage(c.firstFault)) + " at " + CornerText(a, c, c.firstFaultCorner) + ")\n";
    if (c.poleInside) out += "  A divisor changes sign inside the tolerances: the extremes are unbounded\n";

    const SpreadEstimate& s = f.spread;
    if (s.ok()) out += "  RSS sigma " + Num(s.sigma) + " " + unit + " (tolerance = 3 sigma)\n";
    else out += "  RSS: " + std::string(FpFaultMessage(s.fault)) + " at the nominal point\n";
    if (f.monteCarlo && f.monteCarlo->Valid() > 0) {
        const SampleStatistics& m = *f.monteCarlo;
        out += "  Monte Carlo: mean " + Num(m.mean) + ", sigma " + Num(m.sigma) + ", min " + Num(m.minimum) + ", max " +
               Num(m.maximum) + ", 0.135 % " + Num(m.p00135) + ", 99.865 % " + Num(m.p99865);
        if (m.faults > 0) out += ", " + std::to_string(m.faults) + " samples fault";
        out += "\n";
    }
    for (const QuantitySensitivity& q : s.sensitivities)
        out += "  " + q.quantity + ": share " + Percent(q.share) + ", normalised sensitivity " + Num(q.normalised) + "\n";
    if (const std::string d = s.Dominant(); !d.empty()) out += "  Dominant part: " + d + "\n";
    if (f.temperatures) AppendTemperatures(out, *f.temperatures);
}

}  // namespace

std::string ExportText(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis) {
    std::string out;
    const FamilyInfo* info = FindFamily(family);
    out += "Circuit " + std::to_string(family) + "-" + std::to_string(variant);
    if (info) out += " " + std::string(info->title);
    out += "\n\nInputs\n";
    for (const InputValue& v : VariantInputs(family, variant, inputs)) out += "  " + v.name + " = " + Num(v.value) + " " + v.unit + "\n";
    out += "\nSpecified report\n" + ReportLines(family, variant, inputs);
    if (!analysis) return out;

    const AnalysisOptions& o = analysis->options;
    out += "\nAnalysis: resistor tolerance " + Num(o.tolerances.resistorTolerancePercent) + " %, VBE ± " +
           Num(o.tolerances.vbeSpread) + " V, VD1 ± " + Num(o.tolerances.diodeDropSpread) + " V";
    if (o.runMonteCarlo)
        out += "; Monte Carlo " + std::to_string(o.monteCarlo.samples) + " " +
               std::string(DistributionName(o.monteCarlo.distribution)) + " samples, seed " +
               std::to_string(o.monteCarlo.seed);
    if (analysis->cancelled) out += " (cancelled)";
    out += "\nQuantities\n";
    for (const Quantity& q : analysis->quantities)
        out += "  " + q.name + " " + Num(q.nominal) + " (" + Num(q.low) + " … " + Num(q.high) + ")\n";
    for (const FunctionAnalysis& f : analysis->functions) AppendFunction(out, *analysis, f);
    return out;
}

}  // namespace zerandi::analysis
