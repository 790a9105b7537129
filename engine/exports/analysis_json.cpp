/*
 * Serialises a DesignAnalysis into JSON by passing one JsonWriter down through helper writers,
 * each appending its keys and values where the writer currently stands, so the call order in
 * WriteAnalysis and WriteFunction fixes the key order of the output. Each helper that opens an
 * object or array also closes it, except WriteSpread, whose sensitivity, parts, dominant and
 * tighten keys land in the caller's function object. AnalysisJson writes the analysis alone.
 * ExportJson wraps it with the family, variant, the variant's named inputs and the report text,
 * and writes null for the analysis when none is given. Absent figures are written as null or as
 * NAN numbers, so most keys appear whether or not a figure exists.
 */
#include <cmath>

#include "analysis_json.h"

#include "document/json_writer.h"
#include "engine/analysis/analysis_export.h"
#include "settings_echo.h"

// Each key stays beside its value in the writer chains.
// clang-format off

namespace zerandi::analysis {

namespace {

void WriteCorner(JsonWriter& j, const DesignAnalysis& a, const CornerSearch& s, std::uint32_t corner) {
    j.BeginObject();
    // DescribeCorner yields (quantity name, sign character) pairs; each sign is written as a
    // one-character string keyed by the quantity's name.
    for (const auto& [name, sign] : DescribeCorner(a.quantities, s, corner))
        j.Key(name).String(std::string_view(&sign, 1));
    j.End();
}

void WriteCorners(JsonWriter& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    const CornerSearch& s = f.corners;
    j.Key("corners").BeginObject();
    // When the search found no corner, all four keys are still written, as null, so readers see
    // the same keys either way.
    if (s.found) {
        j.Key("max").Number(s.maximum).Key("min").Number(s.minimum);
        j.Key("max_corner");
        WriteCorner(j, a, s, s.maximumCorner);
        j.Key("min_corner");
        WriteCorner(j, a, s, s.minimumCorner);
    } else {
        j.Key("max").Null().Key("min").Null().Key("max_corner").Null().Key("min_corner").Null();
    }
    j.Key("exhaustive").Bool(s.exhaustive);
    j.Key("count").Integer(static_cast<unsigned long long>(s.corners));
    j.Key("faults").Integer(static_cast<unsigned long long>(s.faults));
    // The first fault and the corner where it happened are written only when at least one corner
    // faulted.
    if (s.faults > 0) {
        j.Key("first_fault").String(FpFaultMessage(s.firstFault)).Key("first_fault_corner");
        WriteCorner(j, a, s, s.firstFaultCorner);
    }
    j.Key("pole_inside").Bool(s.poleInside);
    // The bound checks exist only for a function with a specified range; otherwise both keys are
    // left out.
    if (f.specified) {
        j.Key("max_check").String(BoundCheckName(f.maximumCheck));
        j.Key("min_check").String(BoundCheckName(f.minimumCheck));
    }
    j.End();
}

// The combination of a function's quantities where a side was reached.
void WriteAt(JsonWriter& j, const DesignAnalysis& a, const FunctionAnalysis& f, const GuaranteedSide& side) {
    j.BeginObject();
    const std::vector<int>& quantities = f.corners.quantities;
    // side.at[i] pairs with quantities[i], an index into a.quantities; the loop stops at the
    // shorter of the two lists.
    for (std::size_t i = 0; i < side.at.size() && i < quantities.size(); ++i)
        j.Key(a.quantities[static_cast<std::size_t>(quantities[i])].name).Number(side.at[i]);
    j.End();
}

void WriteGuaranteed(JsonWriter& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    const GuaranteedRange& g = f.guaranteed;
    j.Key("guaranteed").BeginObject();
    // An unbounded or unevaluated range writes NAN for both ends instead of an extreme.
    j.Key("min").Number(g.Bounded() ? g.minimum.Extreme() : NAN).Key("max").Number(g.Bounded() ? g.maximum.Extreme() : NAN);
    j.Key("rigorous").Bool(g.Rigorous()).Key("unbounded").Bool(g.unbounded);
    // The attained values and the points that reach them are written only when the range was
    // evaluated and is bounded.
    if (g.evaluated && !g.unbounded) {
        j.Key("min_attained").Number(g.minimum.attained).Key("max_attained").Number(g.maximum.attained);
        j.Key("min_at");
        WriteAt(j, a, f, g.minimum);
        j.Key("max_at");
        WriteAt(j, a, f, g.maximum);
    }
    j.End();
}

// All three keys are always written, NAN when there are no figures, so the Monte Carlo and RSS
// blocks share one layout.
void WriteYieldFigures(JsonWriter& j, const std::optional<YieldFigures>& y) {
    j.Key("percent_in_spec").Number(y ? y->percentInSpec : NAN);
    j.Key("ppm_out").Number(y ? y->ppmOut : NAN);
    j.Key("cpk").Number(y ? y->cpk : NAN);
}

// The figures of the Monte Carlo run first (null without one), then those of
// the RSS estimate.
void WriteYield(JsonWriter& j, const Yield& y) {
    j.Key("yield").BeginObject();
    j.Key("lower").Number(y.limits.lower).Key("upper").Number(y.limits.upper);
    // The Monte Carlo figures sit directly in the yield object; the RSS figures go into a nested
    // "rss" object together with the sigma they were derived from.
    WriteYieldFigures(j, y.monteCarlo);
    j.Key("rss").BeginObject();
    WriteYieldFigures(j, y.rss);
    j.Key("sigma").Number(y.rssSigma).End();
    j.End();
}

void WriteSpread(JsonWriter& j, const SpreadEstimate& s) {
    j.Key("rss").BeginObject();
    // A failed estimate writes a null sigma and the fault's message in place of the four figures.
    if (s.ok()) {
        j.Key("sigma").Number(s.sigma).Key("sigma_uniform").Number(s.sigmaUniform).Key("nominal").Number(s.nominal)
            .Key("mean").Number(s.mean);
    } else {
        j.Key("sigma").Null().Key("fault").String(FpFaultMessage(s.fault));
    }
    j.Key("basis").String("centred on the inputs' means (each quantity's mean); sigma_i = tolerance_i / 3 (a normal run cuts its draws at the "
                          "tolerance, which leaves their sigma about 1.3 % below); "
                          "sigma_uniform = sqrt(3) * sigma").End();

    // These arrays are siblings of "rss" in the function object, because the rss object was
    // already closed by the End after "basis".
    j.Key("sensitivity").BeginArray();
    for (const QuantitySensitivity& q : s.sensitivities)
        j.BeginObject()
            .Key("quantity").String(q.quantity)
            .Key("part").String(q.part)
            .Key("kind").String(q.drift ? "temperature_coefficient" : "tolerance")
            .Key("share").Number(q.share)
            .Key("normalised").Number(q.normalised)
            .Key("derivative").Number(q.derivative)
            .End();
    j.End();
    j.Key("parts").BeginArray();
    for (const PartShare& p : s.parts)
        j.BeginObject()
            .Key("part").String(p.part)
            .Key("share").Number(p.share)
            .Key("tolerance_share").Number(p.toleranceShare)
            .Key("temperature_coefficient_share").Number(p.driftShare)
            .End();
    j.End();
    // An empty Dominant() result means no dominant part and is written as null.
    if (const std::string d = s.Dominant(); d.empty()) j.Key("dominant").Null();
    else j.Key("dominant").String(d);
    j.Key("tighten");
    // tighten is optional; without it the key holds null.
    if (s.tighten)
        j.BeginObject()
            .Key("quantity").String(s.tighten->quantity)
            .Key("part").String(s.tighten->part)
            .Key("kind").String(s.tighten->drift ? "temperature_coefficient" : "tolerance")
            .Key("sigma_if_halved").Number(s.tighten->sigmaAfter)
            .End();
    else j.Null();
}

void WriteMonteCarlo(JsonWriter& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    j.Key("monte_carlo");
    // Without a Monte Carlo run the key holds null and nothing else of the run is written.
    if (!f.monteCarlo) {
        j.Null();
        return;
    }
    const SampleStatistics& m = *f.monteCarlo;
    j.BeginObject()
        .Key("samples").Integer(static_cast<unsigned long long>(m.samples))
        .Key("seed").Integer(static_cast<unsigned long long>(a.options.monteCarlo.seed))
        .Key("distribution").String(DistributionName(a.options.monteCarlo.distribution))
        .Key("faults").Integer(static_cast<unsigned long long>(m.faults));
    // Each kSampleFigures entry pairs a key with a member pointer into SampleStatistics;
    // m.*figure.value reads that member. Without figures every key is still written, as null.
    for (const SampleFigure& figure : kSampleFigures) {
        if (m.HasFigures()) j.Key(figure.key).Number(m.*figure.value);
        else j.Key(figure.key).Null();
    }
    // A point without a bound: the share of samples that latch or lie beyond
    // the pole, in place of the figures.
    j.Key("withheld").Bool(m.withheld);
    // beyond_share is written only for a withheld run, where it stands in for the figures.
    if (m.withheld) j.Key("beyond_share").Number(m.BeyondShare());
    j.Key("histogram").BeginObject().Key("low").Number(m.histogram.low).Key("high").Number(m.histogram.high);
    j.Key("counts").BeginArray();
    for (std::uint64_t c : m.histogram.counts) j.Integer(static_cast<unsigned long long>(c));
    j.End().Key("marks").BeginArray();
    for (const HistogramMark& mark : m.histogram.marks)
        j.BeginObject().Key("label").String(mark.label).Key("value").Number(mark.value).End();
    // Closes the marks array, the histogram object and the monte_carlo object, in that order.
    j.End().End().End();
}

// A temperature, or null with a note where it lies beyond the thermistor's range.
void WriteCelsius(JsonWriter& j, std::string_view key, const std::optional<double>& celsius, Beyond beyond) {
    // The note key is derived from the value's key, so "low" gets "low_note".
    j.Key(key).Number(celsius ? *celsius : NAN);
    if (beyond != Beyond::No)
        j.Key(std::string(key) + "_note").String(std::string(BeyondText(beyond)) + ": outside the thermistor's range");
}

void WriteWindow(JsonWriter& j, std::string_view key, const TemperatureWindow& w) {
    j.Key(key).BeginObject();
    WriteCelsius(j, "low", w.lowest, w.lowestBeyond);
    WriteCelsius(j, "high", w.highest, w.highestBeyond);
    j.End();
}

void WriteTemperatures(JsonWriter& j, const TripTemperatures& t) {
    j.Key("temperature").BeginObject().Key("unit").String("celsius").Key("latches").Bool(t.latches);
    if (t.latches) j.Key("note").String(kLatchesText);
    // The centre comes from the guaranteed window and sits at the top of the temperature object,
    // beside the two windows.
    WriteCelsius(j, "centre", t.guaranteed.centre, t.guaranteed.centreBeyond);
    WriteWindow(j, "guaranteed", t.guaranteed);
    WriteWindow(j, "specified", t.specified);
    j.End();
}

void WriteFunction(JsonWriter& j, const DesignAnalysis& a, const FunctionAnalysis& f) {
    j.BeginObject().Key("name");
    // An empty name is written as null.
    if (f.name.empty()) j.Null();
    else j.String(f.name);
    j.Key("unit").String(UnitName(a.unit));
    // A hysteresis function without a specified range omits the "specified" key entirely; any
    // other function writes it as null.
    if (f.specified) {
        j.Key("specified").BeginObject()
            .Key("centre").Number(f.specified->centre)
            .Key("max").Number(f.specified->maximum)
            .Key("min").Number(f.specified->minimum)
            .End();
    } else if (!f.IsHysteresis()) {
        j.Key("specified").Null();
    }
    if (f.IsHysteresis()) {
        const bool bounded = f.guaranteed.Bounded();
        const std::optional<HysteresisOrder> order = HysteresisOrderOf(a.family);
        j.Key("definition");
        // A family with no known hysteresis order writes a null definition.
        if (order) j.String(*order == HysteresisOrder::ShutdownMinusRecovery ? "shutdown - recovery" : "recovery - shutdown");
        else j.Null();
        j.Key("nominal").Number(f.spread.ok() ? f.spread.nominal : NAN);
        j.Key("guaranteed_min").Number(bounded ? f.guaranteed.minimum.Extreme() : NAN);
        j.Key("guaranteed_max").Number(bounded ? f.guaranteed.maximum.Extreme() : NAN);
    }
    WriteGuaranteed(j, a, f);
    if (f.yield) WriteYield(j, *f.yield);
    WriteCorners(j, a, f);
    WriteSpread(j, f.spread);
    WriteMonteCarlo(j, a, f);
    if (f.temperatures) WriteTemperatures(j, *f.temperatures);
    j.End();
}

void WriteAnalysis(JsonWriter& j, const DesignAnalysis& a) {
    j.BeginObject().Key("family").Integer(static_cast<long long>(a.family)).Key("variant").Integer(static_cast<long long>(a.variant));
    if (!a.specified.ok()) j.Key("specified_fault").String(FpFaultMessage(a.specified.fault));
    // WriteOrderWarnings is handed the writer right after the "warnings" key, so it writes that
    // key's value.
    WriteOrderWarnings(j.Key("warnings"), a.warnings);
    // one_threshold appears only when true; readers should treat its absence as false.
    if (a.specified.oneThreshold) j.Key("one_threshold").Bool(true);
    j.Key("points").BeginArray();
    // Points hold every non-hysteresis function in order; the hysteresis function goes under its
    // own key, or null when there is none.
    for (const FunctionAnalysis& f : a.functions)
        if (!f.IsHysteresis()) WriteFunction(j, a, f);
    j.End().Key("hysteresis");
    if (const FunctionAnalysis* h = a.Hysteresis()) WriteFunction(j, a, *h);
    else j.Null();

    j.Key("quantities").BeginArray();
    for (const Quantity& q : a.quantities)
        j.BeginObject()
            .Key("name").String(q.name)
            .Key("nominal").Number(q.nominal)
            .Key("low").Number(q.low)
            .Key("high").Number(q.high)
            .Key("mean").Number(q.mean)
            .Key("sigma").Number(q.sigma)
            .End();
    j.End();

    // fan_curve and fan_ceiling are written only when the analysis produced a fan curve.
    if (!a.fanCurve.empty()) {
        j.Key("fan_curve").BeginArray();
        for (const FanCurvePoint& p : a.fanCurve) {
            j.BeginObject().Key("celsius").Number(p.celsius).Key("rt").Number(p.resistance);
            // A faulted curve point writes the fault message instead of the nominal, maximum and
            // minimum voltages.
            if (p.fault == FpFault::None) j.Key("vfan").Number(p.nominal).Key("max").Number(p.maximum).Key("min").Number(p.minimum);
            else j.Key("fault").String(FpFaultMessage(p.fault));
            j.Key("clipped").Bool(p.clipped);
            j.End();
        }
        j.End();
        j.Key("fan_ceiling").Number(a.fanCeiling);
    }

    j.Key("settings");
    WriteSettingsEcho(j, a.options);
    // Closes the analysis object opened at the start of WriteAnalysis.
    j.Key("cancelled").Bool(a.cancelled).End();
}

}  // namespace

std::string AnalysisJson(const DesignAnalysis& analysis) {
    JsonWriter j;
    WriteAnalysis(j, analysis);
    return j.Text();
}

std::string ExportJson(int family, int variant, const DesignInputs& inputs, const DesignAnalysis* analysis) {
    JsonWriter j;
    j.BeginObject().Key("family").Integer(static_cast<long long>(family)).Key("variant").Integer(static_cast<long long>(variant));
    j.Key("inputs").BeginObject();
    // Only the inputs VariantInputs lists for this family and variant are written, each under its
    // own name.
    for (const InputValue& v : VariantInputs(family, variant, inputs)) j.Key(v.name).Number(v.value);
    j.End().Key("report").String(ReportLines(family, variant, inputs)).Key("analysis");
    if (analysis) WriteAnalysis(j, *analysis);
    else j.Null();
    j.End();
    return j.Text();
}

}  // namespace zerandi::analysis
