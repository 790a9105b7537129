/*
 * Runs the whole analysis of one design. It builds the tolerance model, then for each trip
 * function searches corners, finds the guaranteed range, checks the specified bounds against it,
 * and estimates spread and yield. After that it adds trip temperatures, Monte Carlo statistics and
 * the fan curve, according to the variant's capabilities and the options. The order matters: bound
 * checks need the guaranteed range, yield needs the spread, and the Monte Carlo run's withheld
 * flag reads the temperatures. a.functions keeps the order of TripFunction::All, so
 * run.functions[i] and settings[i] line up with it.
 */
#include "design_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "variant_capabilities.h"

namespace zerandi::analysis {

namespace {

// Builds the histogram marks: specified bounds, guaranteed extremes when bounded, and only the
// finite yield limits, so an open limit adds no mark.
std::vector<HistogramMark> MarksOf(const FunctionAnalysis& f) {
    std::vector<HistogramMark> marks;
    if (f.specified) {
        marks.push_back({"specified maximum", f.specified->maximum});
        marks.push_back({"specified minimum", f.specified->minimum});
    }
    if (f.guaranteed.Bounded()) {
        marks.push_back({"guaranteed maximum", f.guaranteed.maximum.Extreme()});
        marks.push_back({"guaranteed minimum", f.guaranteed.minimum.Extreme()});
    }
    if (f.yield) {
        if (std::isfinite(f.yield->limits.upper)) marks.push_back({"upper limit", f.yield->limits.upper});
        if (std::isfinite(f.yield->limits.lower)) marks.push_back({"lower limit", f.yield->limits.lower});
    }
    return marks;
}

FunctionRunSettings RunSettingsOf(const FunctionAnalysis& f) {
    FunctionRunSettings s;
    s.marks = MarksOf(f);
    // The histogram range uses the proven bounds, not Extreme().
    if (f.guaranteed.Bounded()) s.range = {f.guaranteed.minimum.bound, f.guaranteed.maximum.bound};
    if (f.yield) s.limits = f.yield->limits;
    return s;
}

std::optional<Yield> YieldOf(const FunctionAnalysis& f, const AnalysisOptions& options) {
    // Limits are matched by function name and the first match wins; no match means no yield at
    // all.
    const auto given = std::find_if(options.limits.begin(), options.limits.end(),
                                    [&](const FunctionLimits& l) { return l.function == f.name; });
    if (given == options.limits.end()) return std::nullopt;
    Yield y;
    y.limits = given->limits;
    // A failed spread still leaves a Yield with its limits, but without RSS figures.
    if (f.spread.ok()) {
        y.rssSigma = options.monteCarlo.distribution == Distribution::Normal ? f.spread.sigma : f.spread.sigmaUniform;
        y.rss = YieldOfNormal(f.spread.mean, y.rssSigma, y.limits);
    }
    return y;
}

void CheckAgainstGuaranteed(FunctionAnalysis& f) {
    // The hysteresis has no specified point, so both of its checks stay Unknown.
    if (!f.specified) return;
    f.maximumCheck = CheckBound(f.specified->maximum, f.guaranteed, true);
    f.minimumCheck = CheckBound(f.specified->minimum, f.guaranteed, false);
}

bool Latches(const FunctionAnalysis& f, double centre) {
    // Only the recovery point can latch. Writing !(centre > 0) also treats a NaN centre as
    // latching.
    if (f.name != "recovery") return false;
    if (!(centre > 0) || f.guaranteed.unbounded || f.corners.poleInside) return true;
    // This also latches when the lowest value some part combination reaches is zero, negative or
    // NaN.
    return f.guaranteed.evaluated && !(f.guaranteed.minimum.attained > 0);  // some combination reaches it
}

TripTemperatures TemperaturesOf(const FunctionAnalysis& f, const ThermistorParameters& thermistor) {
    TripTemperatures t;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The specified centre is used when there is one; otherwise the spread's nominal value is
    // used.
    const double centre = f.specified ? f.specified->centre : f.spread.nominal;
    if (Latches(f, centre)) {
        t.latches = true;
        return t;
    }
    if (f.guaranteed.Bounded())
        t.guaranteed =
            TripTemperatureWindow(centre, f.guaranteed.minimum.Extreme(), f.guaranteed.maximum.Extreme(), thermistor);
    else t.guaranteed = TripTemperatureWindow(centre, nan, nan, thermistor);
    if (f.specified)
        t.specified = TripTemperatureWindow(centre, f.specified->minimum, f.specified->maximum, thermistor);
    return t;
}

// A point with a pole inside the tolerances, or one that latches, has samples
// on both sides of the pole: its mean and spread mean nothing.
bool WithoutStatistics(const FunctionAnalysis& f) {
    return f.guaranteed.unbounded || f.corners.poleInside || (f.temperatures && f.temperatures->latches);
}

}  // namespace

// scale makes the tolerance relative. With specified 10.0 and extreme 9.9, the difference is 0.1:
// Outside for a maximum and Inside for a minimum.
BoundCheck CheckBound(double specified, double extreme, double scale, bool isMaximum) {
    const double difference = specified - extreme;
    // A scale of 0 leaves only exact equality as Matches.
    if (std::abs(difference) <= kBoundEpsilon * scale) return BoundCheck::Matches;
    return (difference > 0) == isMaximum ? BoundCheck::Outside : BoundCheck::Inside;
}

BoundCheck CheckBound(double specified, const GuaranteedRange& range, bool isMaximum) {
    if (range.unbounded) return BoundCheck::Unbounded;
    if (!range.Bounded()) return BoundCheck::Unknown;
    const GuaranteedSide& side = isMaximum ? range.maximum : range.minimum;
    // The larger magnitude of the two proven bounds, shared by both sides.
    const double scale = std::max(std::abs(range.maximum.bound), std::abs(range.minimum.bound));
    if (side.tight) return CheckBound(specified, side.attained, scale, isMaximum);
    // The true extreme lies between the value reached and the proven bound.
    const double sign = isMaximum ? 1 : -1;
    // For a maximum with bound 12 and attained 11: a specified 12.5 is Outside, 10.5 is Inside,
    // and 11.5 is Unknown because the true maximum lies somewhere in 11 to 12.
    if (sign * (specified - side.bound) >= 0) return BoundCheck::Outside;
    if (sign * (specified - side.attained) < 0) return BoundCheck::Inside;
    return BoundCheck::Unknown;
}

std::string_view BoundCheckName(BoundCheck check) {
    switch (check) {
    case BoundCheck::Unbounded: return "unbounded";
    case BoundCheck::Matches: return "matches";
    case BoundCheck::Inside: return "inside";
    case BoundCheck::Outside: return "outside";
    // Unknown breaks to the shared return, which also covers any value not listed.
    case BoundCheck::Unknown: break;
    }
    return "unknown";
}

const FunctionAnalysis* DesignAnalysis::Hysteresis() const {
    for (const FunctionAnalysis& f : functions)
        if (f.IsHysteresis()) return &f;
    return nullptr;
}

DesignAnalysis AnalyseDesign(int family, int variant, const DesignInputs& inputs, const AnalysisOptions& options,
                             const RunControl& control) {
    const ToleranceModel model = BuildToleranceModel(family, variant, inputs, options.tolerances);
    const std::vector<TripFunction> functions = TripFunction::All(model);

    DesignAnalysis a;
    a.family = family;
    a.variant = variant;
    a.inputs = inputs;
    a.unit = model.unit;
    a.options = options;
    a.specified = Calculate(family, variant, inputs);
    a.warnings = CheckOrder(family, variant, inputs, a.specified);
    a.quantities = model.quantities;

    for (const TripFunction& function : functions) {
        FunctionAnalysis f;
        f.name = function.Name();
        // Set only for the hysteresis, and only when the fixed-formula calculation succeeded.
        f.oneThreshold = function.IsHysteresis() && a.specified.ok() && a.specified.oneThreshold;
        // The hysteresis has a negative Point() and gets no specified values.
        if (function.Point() >= 0 && a.specified.ok())
            f.specified = a.specified.points[static_cast<std::size_t>(function.Point())];
        f.corners = SearchCorners(model, function);
        f.guaranteed = SearchGuaranteed(model, function);
        CheckAgainstGuaranteed(f);
        f.spread = EstimateSpread(model, function);
        f.yield = YieldOf(f, options);
        a.functions.push_back(std::move(f));
    }

    const VariantCapabilities capabilities = CapabilitiesOf(family, variant);
    if (capabilities.tripTemperatures) {
        for (FunctionAnalysis& f : a.functions)
            if (!f.IsHysteresis()) f.temperatures = TemperaturesOf(f, options.tolerances.thermistor);
    }

    if (options.runMonteCarlo) {
        std::vector<FunctionRunSettings> settings;
        for (const FunctionAnalysis& f : a.functions) settings.push_back(RunSettingsOf(f));
        // settings has one entry per function in the same order, because the run is given the
        // functions in that order.
        MonteCarloRun run = RunMonteCarlo(model, functions, options.monteCarlo, control, &settings);
        a.cancelled = run.cancelled;
        for (std::size_t i = 0; i < a.functions.size(); ++i) {
            FunctionAnalysis& f = a.functions[i];
            f.monteCarlo = std::move(run.functions[i]);
            SampleStatistics& m = *f.monteCarlo;
            // Must follow the temperatures block, since WithoutStatistics reads
            // temperatures->latches. A withheld point passes NaN as sigma to the yield.
            m.withheld = WithoutStatistics(f);
            if (f.yield)
                f.yield->monteCarlo = YieldOfSamples(m.inSpec, m.samples, m.mean, m.withheld ? NAN : m.sigma,
                                                     f.yield->limits);
        }
    }
    // The fan curve is computed only for variants whose capabilities include it.
    if (capabilities.fanCurve) {
        a.fanCurve = FanCurve(inputs, options.tolerances, options.fanCurve);
        a.fanCeiling = FanCeiling(inputs, options.fanCurve);
    }
    return a;
}

}  // namespace zerandi::analysis
