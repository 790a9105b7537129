/*
 * Writes a design, and its analysis when one is given, as CSV rows of section, function, item,
 * value, unit and detail. Without an analysis, only the inputs and the specified points from
 * Calculate are written. With one, the model's quantities come first, then for each function its
 * specified, guaranteed, corner, RSS, sensitivity, Monte Carlo, yield and temperature rows. Every
 * row goes through Rows::Add, which converts percent units, leaves non-finite values as empty
 * cells and quotes fields as needed.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include "analysis_export.h"
#include "document/json_writer.h"
#include "text_table.h"

namespace zerandi::analysis {

namespace {

// Quotes a field when it holds a separator, a quote or a line break.
std::string Field(std::string_view text) {
    // Text a"b becomes "a""b"; a field with none of these characters is written as it is.
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A fraction in percent, moved by two decimal places in its shortest
// decimal rather than multiplied by 100, which would add rounding of its own
// (0.07 × 100 = 7.000000000000001).
double Percent(double fraction) {
    if (!std::isfinite(fraction)) return fraction;
    char text[40];
    // 0.07 is written shortest as 7e-02, giving exponent -2. The exponent is rewritten as 0 to
    // give 7e0, which parses as exactly 7.
    char* end = std::to_chars(text, text + sizeof text, fraction, std::chars_format::scientific).ptr;
    char* e = std::find(text, end, 'e');
    int exponent = 0;
    // The '+' is skipped because from_chars does not accept a leading plus sign.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    end = std::to_chars(e + 1, text + sizeof text, exponent + 2).ptr;
    // The product is kept as a fallback in case the text does not parse.
    double percent = fraction * 100;
    std::from_chars(text, end, percent);
    return percent;
}

constexpr std::string_view kCelsius = "℃";
constexpr std::string_view kPercent = "%";

// Every value carries its unit; a fraction shown in percent is written in
// percent. A value that is not a finite number (an open limit, a bound that
// does not exist) is an empty cell, where JSON writes null.
class Rows {
public:
    void Add(std::string_view section, std::string_view function, std::string_view item, double value,
             std::string_view unit, std::string_view detail = {}) {
        if (unit == kPercent) value = Percent(value);
        // NaN and infinities become an empty cell.
        const std::string cell = std::isfinite(value) ? ShortestDecimal(value) : std::string();
        text_ += Field(section) + "," + Field(function) + "," + Field(item) + "," + cell + "," +
                 Field(unit) + "," + Field(detail) + "\n";
    }
    const std::string& Text() const { return text_; }

private:
    // The header row comes first, so Text() is never empty.
    std::string text_ = "section,function,item,value,unit,detail\n";
};

std::string_view OutputUnit(ResultUnit unit) { return unit == ResultUnit::Ohm ? "Ω" : "V"; }

void AddSpecified(Rows& rows, std::string_view function, const PointValues& p, std::string_view unit) {
    rows.Add("specified", function, "centre", p.centre, unit);
    rows.Add("specified", function, "max", p.maximum, unit);
    rows.Add("specified", function, "min", p.minimum, unit);
}

void AddFunction(Rows& rows, const DesignAnalysis& a, const FunctionAnalysis& f) {
    const std::string& n = f.name;
    const std::string_view u = OutputUnit(a.unit);
    if (f.specified) AddSpecified(rows, n, *f.specified, u);
    const GuaranteedRange& g = f.guaranteed;
    if (g.unbounded) {
        // Infinite values make empty cells, and the detail carries the reason.
        rows.Add("guaranteed", n, "max", INFINITY, u, "unbounded: a divisor passes through zero inside the tolerances");
        rows.Add("guaranteed", n, "min", -INFINITY, u,
                 "unbounded: a divisor passes through zero inside the tolerances");
    } else if (g.evaluated) {
        rows.Add("guaranteed", n, "max", g.maximum.Extreme(), u, g.maximum.tight ? "rigorous" : "at most");
        rows.Add("guaranteed", n, "min", g.minimum.Extreme(), u, g.minimum.tight ? "rigorous" : "at least");
        // When a side is not tight, the value actually reached is added, bracketing the true
        // extreme with the bound row above.
        if (!g.maximum.tight) rows.Add("guaranteed", n, "max reached", g.maximum.attained, u, "at least");
        if (!g.minimum.tight) rows.Add("guaranteed", n, "min reached", g.minimum.attained, u, "at most");
    }
    const CornerSearch& c = f.corners;
    if (c.found) {
        rows.Add("corners", n, "max", c.maximum, u, CornerLabel(a.quantities, c, c.maximumCorner));
        rows.Add("corners", n, "min", c.minimum, u, CornerLabel(a.quantities, c, c.minimumCorner));
    }
    // The fault count is written even when it is zero, with a detail only when there are faults.
    rows.Add("corners", n, "faults", c.faults, "", c.faults ? FpFaultMessage(c.firstFault) : "");
    if (f.spread.ok()) {
        rows.Add("rss", n, "mean", f.spread.mean, u, "every quantity at its mean");
        rows.Add("rss", n, "sigma", f.spread.sigma, u, "parts normal, tolerance = 3 sigma (the draws cut there have a sigma about 1.3 % below)");
        rows.Add("rss", n, "sigma_uniform", f.spread.sigmaUniform, u,
                 "parts uniform over their tolerance, sigma = tolerance / sqrt 3");
    }
    for (const QuantitySensitivity& q : f.spread.sensitivities) {
        rows.Add("sensitivity", n, q.quantity, q.share, kPercent,
                 q.drift ? "share of the temperature coefficient" : "share");
        rows.Add("sensitivity", n, q.quantity, q.normalised, "", "normalised");
        const std::string_view of = UnitOf(q.quantity);
        rows.Add("sensitivity", n, q.quantity, q.derivative,
                 of.empty() || of == kPercent ? std::string(u) : std::string(u) + "/" + std::string(of), "derivative");
    }
    // A withheld point gets only the share of samples beyond the pole or latching. Whether the
    // figures follow depends on HasFigures.
    if (f.monteCarlo && f.monteCarlo->withheld)
        rows.Add("monte_carlo", n, "beyond_share", f.monteCarlo->BeyondShare(), kPercent,
                 "samples that latch or lie beyond the pole; no mean or spread for a point without a bound");
    if (f.monteCarlo && f.monteCarlo->HasFigures()) {
        const SampleStatistics& m = *f.monteCarlo;
        const std::string draws =
            "sample sigma of the " + std::string(DistributionName(a.options.monteCarlo.distribution)) + " draws";
        for (const SampleFigure& figure : kSampleFigures)
            rows.Add("monte_carlo", n, figure.key, m.*figure.value, u, figure.key == "sigma" ? draws : std::string());
    }
    if (f.yield) {
        const Yield& y = *f.yield;
        rows.Add("yield", n, "lower", y.limits.lower, u);
        rows.Add("yield", n, "upper", y.limits.upper, u);
        // The Monte Carlo and RSS figures are each optional, and a missing one writes no rows.
        for (const auto& [source, figures] : {std::pair{"monte_carlo", &y.monteCarlo}, {"rss", &y.rss}}) {
            if (!*figures) continue;
            rows.Add("yield", n, "percent_in_spec", (*figures)->percentInSpec, "", source);
            rows.Add("yield", n, "ppm_out", (*figures)->ppmOut, "", source);
            rows.Add("yield", n, "cpk", (*figures)->cpk, "", source);
        }
    }
    if (f.temperatures) {
        const TripTemperatures& t = *f.temperatures;
        if (t.latches) rows.Add("temperature", n, "latches", 1, "", kLatchesText);
        const TemperatureWindow& w = t.guaranteed;
        for (const auto& [item, celsius, beyond] : {std::tuple{"centre", w.centre, w.centreBeyond},
                                                    {"guaranteed low", w.lowest, w.lowestBeyond},
                                                    {"guaranteed high", w.highest, w.highestBeyond}}) {
            // A temperature within range is written in ℃. One beyond the range is written as an
            // empty cell with the side in the detail, and one that is neither is omitted.
            if (celsius) rows.Add("temperature", n, item, *celsius, kCelsius);
            else if (beyond != Beyond::No)
                rows.Add("temperature", n, item, NAN, kCelsius,
                         std::string(BeyondText(beyond)) + ": outside the thermistor's range");
        }
    }
}

}  // namespace

std::string ExportCsv(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis) {
    Rows rows;
    // The inputs are written whether or not there is an analysis.
    for (const InputValue& v : VariantInputs(family, variant, inputs))
        rows.Add("input", "", v.name, v.value, UnitOf(v.name));
    if (!analysis) {
        const Calculation calc = Calculate(family, variant, inputs);
        for (const PointValues& p : calc.points) AddSpecified(rows, PointName(p.kind), p, OutputUnit(calc.unit));
        return rows.Text();
    }
    for (const Quantity& q : analysis->quantities) {
        rows.Add("quantity", "", q.name, q.low, UnitOf(q.name), "low");
        rows.Add("quantity", "", q.name, q.high, UnitOf(q.name), "high");
        rows.Add("quantity", "", q.name, q.mean, UnitOf(q.name), "mean");
    }
    // Functions are written in the analysis's order, each through AddFunction.
    for (const FunctionAnalysis& f : analysis->functions) AddFunction(rows, *analysis, f);
    return rows.Text();
}

}  // namespace zerandi::analysis
