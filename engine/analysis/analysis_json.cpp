/*
 * Turns a finished DesignAnalysis into JSON text through JsonText's Open, Key, Value, Null and
 * Close calls; ExportJson also wraps it with the review's inputs and report. WriteAnalysis calls
 * WriteFunction for each point and for hysteresis. WriteFunction fills one object through
 * WriteCorners, WriteSpread, WriteMonteCarlo and WriteTemperatures. Each helper closes what it
 * opens, so the nesting balances. Absent values are mostly written as null with their key kept, so
 * readers find the same keys whether or not a step produced a number.
 */
#include "analysis_export.h"
#include "json_text.h"

namespace zerandi::analysis {

namespace {

// The caller writes the key first. This writes one object with each quantity from DescribeCorner
// and its one-character sign for that corner, passed as a one-char string view.
void WriteCorner(JsonText& j, const DesignAnalysis& a, const CornerSearch& s, std::uint32_t corner) {
    j.Open('{');
    for (const auto& [name, sign] : DescribeCorner(a.quantities, s, corner))
        j.Key(name).Value(std::string_view(&sign, 1));
    j.Close();
}

// Without a found corner, max, min and both corners are still keyed, as null. first_fault and its
// corner appear only when some corner faulted, and the bound checks appear only for a function
// with a specified range.
void WriteCorners(JsonText& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    const CornerSearch& s = f.corners;
    j.Key("corners").Open('{');
    if (s.found) {
        j.Key("max").Value(s.maximum).Key("min").Value(s.minimum);
        j.Key("max_corner");
        WriteCorner(j, a, s, s.maximumCorner);
        j.Key("min_corner");
        WriteCorner(j, a, s, s.minimumCorner);
    } else {
        j.Key("max").Null().Key("min").Null().Key("max_corner").Null().Key("min_corner").Null();
    }
    j.Key("exhaustive").Value(s.exhaustive);
    j.Key("count").Value(static_cast<unsigned long long>(s.corners));
    j.Key("faults").Value(static_cast<unsigned long long>(s.faults));
    if (s.faults > 0) {
        j.Key("first_fault").Value(FpFaultMessage(s.firstFault)).Key("first_fault_corner");
        WriteCorner(j, a, s, s.firstFaultCorner);
    }
    j.Key("pole_inside").Value(s.poleInside);
    if (f.specified) {
        j.Key("max_check").Value(BoundCheckName(f.maximumCheck));
        j.Key("min_check").Value(BoundCheckName(f.minimumCheck));
    }
    j.Close();
}

// Adds three members to the enclosing function object: rss, sensitivity and dominant. A failed
// estimate writes a null sigma and its fault message in place of sigma_uniform and nominal. The
// basis text is written either way.
void WriteSpread(JsonText& j, const SpreadEstimate& s) {
    j.Key("rss").Open('{');
    if (s.ok()) {
        j.Key("sigma").Value(s.sigma).Key("sigma_uniform").Value(s.sigmaUniform).Key("nominal").Value(s.nominal);
    } else {
        j.Key("sigma").Null().Key("fault").Value(FpFaultMessage(s.fault));
    }
    j.Key("basis").Value("sigma_i = tolerance_i / 3; sigma_uniform = sqrt(3) * sigma").Close();

    j.Key("sensitivity").Open('[');
    for (const QuantitySensitivity& q : s.sensitivities)
        j.Open('{')
            .Key("quantity").Value(q.quantity)
            .Key("share").Value(q.share)
            .Key("normalised").Value(q.normalised)
            .Key("derivative").Value(q.derivative)
            .Close();
    j.Close();
    if (const std::string d = s.Dominant(); d.empty()) j.Key("dominant").Null();
    else j.Key("dominant").Value(d);
}

// Writes the key here, then null when the function holds no Monte Carlo statistics, otherwise an
// object.
void WriteMonteCarlo(JsonText& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    j.Key("monte_carlo");
    if (!f.monteCarlo) {
        j.Null();
        return;
    }
    const SampleStatistics& m = *f.monteCarlo;
    j.Open('{')
        .Key("samples").Value(static_cast<unsigned long long>(m.samples))
        .Key("seed").Value(static_cast<unsigned long long>(a.options.monteCarlo.seed))
        .Key("distribution").Value(DistributionName(a.options.monteCarlo.distribution))
        .Key("faults").Value(static_cast<unsigned long long>(m.faults));
    // With no valid sample, the six statistics are keyed as null. The histogram is written in both
    // cases.
    if (m.Valid() > 0) {
        j.Key("mean").Value(m.mean).Key("sigma").Value(m.sigma).Key("min").Value(m.minimum).Key("max").Value(m.maximum);
        j.Key("p00135").Value(m.p00135).Key("p99865").Value(m.p99865);
    } else {
        for (const char* key : {"mean", "sigma", "min", "max", "p00135", "p99865"}) j.Key(key).Null();
    }
    j.Key("histogram").Open('{').Key("low").Value(m.histogram.low).Key("high").Value(m.histogram.high);
    j.Key("counts").Open('[');
    for (std::uint64_t c : m.histogram.counts) j.Value(static_cast<unsigned long long>(c));
    j.Close().Key("marks").Open('[');
    for (const HistogramMark& mark : m.histogram.marks)
        j.Open('{').Key("label").Value(mark.label).Key("value").Value(mark.value).Close();
    // Closes marks, the histogram object and the monte_carlo object, in that order.
    j.Close().Close().Close();
}

// Whether lowest is set decides both bounds, so low and high are written as numbers together or as
// null together.
void WriteWindow(JsonText& j, std::string_view key, const TemperatureWindow& w) {
    j.Key(key).Open('{');
    if (w.lowest) j.Key("low").Value(*w.lowest).Key("high").Value(*w.highest);
    else j.Key("low").Null().Key("high").Null();
    j.Close();
}

void WriteTemperatures(JsonText& j, const TripTemperatures& t) {
    // The centre comes from the guaranteed window alone; the specified window gives only its
    // bounds.
    j.Key("temperature").Open('{').Key("unit").Value("celsius").Key("centre");
    if (t.guaranteed.centre) j.Value(*t.guaranteed.centre);
    else j.Null();
    WriteWindow(j, "guaranteed", t.guaranteed);
    WriteWindow(j, "specified", t.specified);
    j.Close();
}

void WriteFunction(JsonText& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    j.Open('{').Key("name");
    if (f.name.empty()) j.Null();
    else j.Value(f.name);
    j.Key("unit").Value(UnitName(a.unit));
    // A hysteresis function without a specified range leaves the specified key out, while any
    // other function keeps it as null.
    if (f.specified) {
        j.Key("specified").Open('{')
            .Key("centre").Value(f.specified->centre)
            .Key("max").Value(f.specified->maximum)
            .Key("min").Value(f.specified->minimum)
            .Close();
    } else if (f.name != "hysteresis") {
        j.Key("specified").Null();
    }
    WriteCorners(j, a, f);
    WriteSpread(j, f.spread);
    WriteMonteCarlo(j, a, f);
    // The temperature member appears only when the function has trip temperatures.
    if (f.temperatures) WriteTemperatures(j, *f.temperatures);
    j.Close();
}

void WriteAnalysis(JsonText& j, const DesignAnalysis& a) {
    // specified_fault appears only when a.specified is not ok, and it carries that fault's
    // message.
    j.Open('{').Key("family").Value(static_cast<long long>(a.family)).Key("variant").Value(static_cast<long long>(a.variant));
    if (!a.specified.ok()) j.Key("specified_fault").Value(FpFaultMessage(a.specified.fault));
    j.Key("points").Open('[');
    // The hysteresis function is kept out of points and written under its own key, or as null when
    // Hysteresis() finds none.
    for (const FunctionAnalysis& f : a.functions)
        if (f.name != "hysteresis") WriteFunction(j, a, f);
    j.Close().Key("hysteresis");
    if (const FunctionAnalysis* h = a.Hysteresis()) WriteFunction(j, a, *h);
    else j.Null();

    j.Key("quantities").Open('[');
    for (const Quantity& q : a.quantities)
        j.Open('{')
            .Key("name").Value(q.name)
            .Key("nominal").Value(q.nominal)
            .Key("low").Value(q.low)
            .Key("high").Value(q.high)
            .Key("mean").Value(q.mean)
            .Key("sigma").Value(q.sigma)
            .Close();
    j.Close();

    // fan_curve is left out when there are no points. A faulted point keeps its temperature and
    // resistance but gives the fault message in place of vfan, max and min.
    if (!a.fanCurve.empty()) {
        j.Key("fan_curve").Open('[');
        for (const FanCurvePoint& p : a.fanCurve) {
            j.Open('{').Key("celsius").Value(p.celsius).Key("rt").Value(p.resistance);
            if (p.fault == FpFault::None) j.Key("vfan").Value(p.nominal).Key("max").Value(p.maximum).Key("min").Value(p.minimum);
            else j.Key("fault").Value(FpFaultMessage(p.fault));
            j.Close();
        }
        j.Close();
    }

    // settings echoes the tolerance and Monte Carlo options stored with the analysis.
    const ToleranceSettings& t = a.options.tolerances;
    j.Key("settings").Open('{')
        .Key("rtol_percent").Value(t.resistorTolerancePercent)
        .Key("vbe_spread").Value(t.vbeSpread)
        .Key("vd1_spread").Value(t.diodeDropSpread)
        .Key("r25").Value(t.thermistor.r25)
        .Key("r25_tol_percent").Value(t.thermistor.r25TolerancePercent)
        .Key("beta").Value(t.thermistor.beta)
        .Key("beta_tol_percent").Value(t.thermistor.betaTolerancePercent)
        .Key("samples").Value(static_cast<unsigned long long>(a.options.monteCarlo.samples))
        .Key("seed").Value(static_cast<unsigned long long>(a.options.monteCarlo.seed))
        .Key("distribution").Value(DistributionName(a.options.monteCarlo.distribution))
        .Close();
    // cancelled is the last member, and this Close ends the analysis object.
    j.Key("cancelled").Value(a.cancelled).Close();
}

}  // namespace

// Any unit other than Ohm is named V.
std::string_view UnitName(ResultUnit unit) { return unit == ResultUnit::Ohm ? "ohm" : "V"; }
std::string_view DistributionName(Distribution d) { return d == Distribution::Normal ? "normal" : "uniform"; }

std::string AnalysisJson(const DesignAnalysis& analysis) {
    JsonText j;
    WriteAnalysis(j, analysis);
    return j.Text();
}

// One object holding family, variant, the variant's inputs keyed by symbol name, the report with
// bare carriage returns turned into line feeds, and the analysis, or null when none is given.
std::string ExportJson(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis) {
    JsonText j;
    j.Open('{').Key("family").Value(static_cast<long long>(family)).Key("variant").Value(static_cast<long long>(variant));
    j.Key("inputs").Open('{');
    for (const InputValue& v : VariantInputs(family, variant, inputs)) j.Key(v.name).Value(v.value);
    j.Close().Key("report").Value(ReportLines(family, variant, inputs)).Key("analysis");
    if (analysis) WriteAnalysis(j, *analysis);
    else j.Null();
    j.Close();
    return j.Text();
}

}  // namespace zerandi::analysis
