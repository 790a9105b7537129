#include "analyze_command.h"

#include <charconv>
#include <string>
#include <vector>

#include "arguments.h"
#include "calc_command.h"
#include "tolerance_options.h"
#include "engine/analysis/analysis_export.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/variant_capabilities.h"
#include "engine/formula_table.h"

namespace zerandi::cli {

namespace {

using analysis::AnalysisOptions;

enum class Format { Json, Text, Csv };

struct AnalyzeSettings {
    AnalysisOptions options;
    Format format = Format::Json;
    std::vector<std::string_view> given;  // the valued options, as named
};

std::uint64_t Whole(std::string_view option, std::string_view text, analysis::CountRange range) {
    const std::uint64_t minimum = range.minimum, maximum = range.maximum;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(std::string(option) + " needs a whole number, not " + Quote(text));
    if (value < minimum || value > maximum)
        throw UsageError(std::string(option) + " must lie between " + std::to_string(minimum) + " and " +
                         std::to_string(maximum) + ", not " + Quote(text));
    return value;
}

double In(std::string_view option, std::string_view text, analysis::SettingRange range) {
    return ParseNumberInRange(option, text, range.minimum, range.maximum);
}

constexpr std::pair<std::string_view, std::string_view> kLimitPoints[] = {
    {"single", ""}, {"recovery", "recovery"}, {"shutdown", "shutdown"}, {"hysteresis", analysis::kHysteresisName}};

// "recovery:14.5:15.5", "hysteresis:0.5:" (an end left out is open).
analysis::FunctionLimits Limits(std::string_view option, std::string_view text) {
    const std::size_t first = text.find(':'),
                      second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        throw UsageError(std::string(option) + " takes POINT:LO:HI, not " + Quote(text));
    const std::string_view point = text.substr(0, first);
    const auto known =
        std::find_if(std::begin(kLimitPoints), std::end(kLimitPoints), [&](const auto& p) { return p.first == point; });
    if (known == std::end(kLimitPoints))
        throw UsageError(std::string(option) + " takes single, recovery, shutdown or hysteresis, not " + Quote(point));
    analysis::FunctionLimits limits{std::string(known->second), {}};
    const auto end = [&](std::string_view t, double open) {
        if (t.empty()) return open;
        if (const auto x = ParseFiniteNumber(t)) return *x;
        throw UsageError(std::string(option) + " limit " + Quote(t) + " is not a number");
    };
    limits.limits = {end(text.substr(first + 1, second - first - 1), -INFINITY),
                     end(text.substr(second + 1), INFINITY)};
    if (limits.limits.lower > limits.limits.upper)
        throw UsageError(std::string(option) + " takes the lower limit first, not " + Quote(text));
    return limits;
}

// Every point a limit names must be one the variant has.
void CheckLimits(const std::vector<analysis::FunctionLimits>& limits, const FamilyVariant& pair) {
    const bool twoPoints = FindFormulas(pair.family, pair.variant)->points.size() == 2;
    for (const analysis::FunctionLimits& l : limits)
        if (l.function.empty() == twoPoints)
            throw UsageError("--limits: circuit " + std::to_string(pair.family) + " " + std::to_string(pair.variant) +
                             (twoPoints ? " has recovery, shutdown and hysteresis, not a single point"
                                        : " has a single point, not " + Quote(l.function)));
}

// Options that set something only some variants read, and what they need.
struct ReadOnlyBy {
    std::string_view option;
    bool analysis::VariantCapabilities::*reads;
    std::string_view missing;  // what the circuit lacks then
};
constexpr ReadOnlyBy kReadOnlyBy[] = {
    {"--vref-drift", &analysis::VariantCapabilities::reference, "no reference VREF"},
    {"--vbe-spread", &analysis::VariantCapabilities::transistor, "no transistor VBE"},
    {"--vd1-spread", &analysis::VariantCapabilities::diode, "no diode drop VD1"},
    {"--r25", &analysis::VariantCapabilities::thermistor, "no thermistor"},
    {"--r25-tol", &analysis::VariantCapabilities::thermistor, "no thermistor"},
    {"--beta", &analysis::VariantCapabilities::thermistor, "no thermistor"},
    {"--beta-tol", &analysis::VariantCapabilities::thermistor, "no thermistor"},
    {"--fan-from", &analysis::VariantCapabilities::fanCurve, "no fan curve"},
    {"--fan-to", &analysis::VariantCapabilities::fanCurve, "no fan curve"},
    {"--fan-steps", &analysis::VariantCapabilities::fanCurve, "no fan curve"},
    {"--fan-headroom", &analysis::VariantCapabilities::fanCurve, "no fan curve"},
};

// A setting the variant does not read would be echoed and change nothing:
// refused, naming what the circuit lacks.
void RefuseUnread(const AnalyzeSettings& settings, const FamilyVariant& pair) {
    const analysis::VariantCapabilities reads = analysis::CapabilitiesOf(pair.family, pair.variant);
    const std::string circuit = "circuit " + std::to_string(pair.family) + " " + std::to_string(pair.variant);
    for (std::string_view given : settings.given)
        for (const ReadOnlyBy& r : kReadOnlyBy)
            if (r.option == given && !(reads.*r.reads))
                throw UsageError(std::string(given) + ": " + circuit + " has " + std::string(r.missing));
    const analysis::ToleranceSettings& t = settings.options.tolerances;
    for (std::size_t i = 0; i < reads.resistors.size(); ++i) {
        if (reads.resistors[i]) continue;
        const std::string name = "R" + std::to_string(i + 1);
        const std::string lacks = static_cast<std::size_t>(reads.thermistorInPlaceOf) == i + 1
                                      ? " reads " + name + " as the thermistor RT (see --r25-tol)"
                                      : " has no " + name;
        if (t.partTolerancePercent[i]) throw UsageError("--tol " + name + ": " + circuit + lacks);
        if (t.temperatureCoefficientPpm[i] > 0) throw UsageError("--tcr " + name + ": " + circuit + lacks);
    }
}

template <class T>
T Choice(std::string_view option, std::string_view text,
         std::initializer_list<std::pair<std::string_view, T>> choices) {
    std::string names;
    for (const auto& [name, value] : choices) {
        if (name == text) return value;
        names += (names.empty() ? "" : " or ") + std::string(name);
    }
    throw UsageError(std::string(option) + " takes " + names + ", not " + Quote(text));
}

struct ValuedOption {
    std::string_view name;
    void (*apply)(AnalyzeSettings& s, std::string_view option, std::string_view value);
};

// Options that take the next argument as their value.
const std::vector<ValuedOption>& ValuedOptions() {
    static const std::vector<ValuedOption> table = {
        {"--samples",
         [](AnalyzeSettings& s, auto o, auto v) { s.options.monteCarlo.samples = Whole(o, v, analysis::kSampleCountRange); }},
        {"--seed", [](AnalyzeSettings& s, auto o, auto v) { s.options.monteCarlo.seed = Whole(o, v, {0, UINT64_MAX}); }},
        {"--dist",
         [](AnalyzeSettings& s, auto o, auto v) {
             s.options.monteCarlo.distribution = Choice<analysis::Distribution>(
                 o, v, {{"uniform", analysis::Distribution::Uniform}, {"normal", analysis::Distribution::Normal}});
         }},
        {"--r25", [](AnalyzeSettings& s, auto o,
                     auto v) { s.options.tolerances.thermistor.r25 = In(o, v, analysis::kR25Range); }},
        {"--r25-tol",
         [](AnalyzeSettings& s, auto o, auto v) {
             s.options.tolerances.thermistor.r25TolerancePercent = In(o, v, analysis::kThermistorToleranceRange);
         }},
        {"--beta", [](AnalyzeSettings& s, auto o,
                      auto v) { s.options.tolerances.thermistor.beta = In(o, v, analysis::kBetaRange); }},
        {"--beta-tol",
         [](AnalyzeSettings& s, auto o, auto v) {
             s.options.tolerances.thermistor.betaTolerancePercent = In(o, v, analysis::kThermistorToleranceRange);
         }},
        {"--bins", [](AnalyzeSettings& s, auto o,
                      auto v) { s.options.monteCarlo.histogramBins = static_cast<int>(Whole(o, v, analysis::kHistogramBinRange)); }},
        {"--fan-from", [](AnalyzeSettings& s, auto o,
                          auto v) { s.options.fanCurve.from = In(o, v, analysis::kFanTemperatureRange); }},
        {"--fan-to",
         [](AnalyzeSettings& s, auto o, auto v) { s.options.fanCurve.to = In(o, v, analysis::kFanTemperatureRange); }},
        {"--fan-headroom", [](AnalyzeSettings& s, auto o,
                              auto v) { s.options.fanCurve.headroom = In(o, v, analysis::kFanHeadroomRange); }},
        {"--fan-steps", [](AnalyzeSettings& s, auto o,
                           auto v) { s.options.fanCurve.steps = static_cast<int>(Whole(o, v, analysis::kFanStepRange)); }},
        {"--limits", [](AnalyzeSettings& s, auto o, auto v) { s.options.limits.push_back(Limits(o, v)); }},
        {"--format",
         [](AnalyzeSettings& s, auto o, auto v) {
             s.format = Choice<Format>(o, v, {{"json", Format::Json}, {"text", Format::Text}, {"csv", Format::Csv}});
         }},
    };
    return table;
}

// Takes the valued options out; everything else is left for the common parser.
std::vector<std::string_view> TakeValuedOptions(Args args, AnalyzeSettings& settings) {
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const ValuedOption* found = nullptr;
        for (const ValuedOption& o : ValuedOptions())
            if (args[i] == o.name) found = &o;
        const ToleranceOption* tolerance = FindToleranceOption(args[i]);
        if (!found && !tolerance) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError(std::string(args[i]) + " needs a value");
        settings.given.push_back(args[i]);
        if (found) found->apply(settings, found->name, args[i + 1]);
        else tolerance->apply(settings.options.tolerances, tolerance->name, args[i + 1]);
        ++i;
    }
    return rest;
}

int RunAnalyze(Args args, std::ostream& out, std::ostream& err) {
    AnalyzeSettings settings;
    const std::vector<std::string_view> rest = TakeValuedOptions(args, settings);
    settings.options.runMonteCarlo = settings.options.monteCarlo.samples > 0;
    const CommonArguments parsed = ParseCommonArguments(rest, {});
    const FamilyVariant pair = ParseFamilyVariant(parsed.positionals);
    RequireAtMostPositionals(parsed.positionals, 2);
    CheckLimits(settings.options.limits, pair);
    RefuseUnread(settings, pair);

    const analysis::DesignAnalysis result =
        analysis::AnalyseDesign(pair.family, pair.variant, parsed.inputs, settings.options);
    switch (settings.format) {
    case Format::Json: out << analysis::AnalysisJson(result) << '\n'; break;
    case Format::Text: out << analysis::ExportText(pair.family, pair.variant, parsed.inputs, &result); break;
    case Format::Csv: out << analysis::ExportCsv(pair.family, pair.variant, parsed.inputs, &result); break;
    }
    // JSON carries them as "warnings"; the other formats say them beside.
    if (settings.format != Format::Json)
        for (const OrderWarning& w : result.warnings) err << OrderWarningLine(w) << '\n';
    return kExitOk;
}

}  // namespace

Command AnalyzeCommand() {
    return {"--analyze",
            "--analyze FAMILY VARIANT [FIELD=VALUE]... [--samples N] [--seed S] [--dist uniform|normal] "
            "[--rtol PERCENT] [--tol Rn=PERCENT]... [--tcr Rn=PPM]... [--temp LOW:HIGH] [--vref-drift PPM] "
            "[--vbe-spread V] [--vd1-spread V] [--r25 OHM] [--r25-tol PERCENT] "
            "[--beta K] [--beta-tol PERCENT] [--limits POINT:LO:HI]... [--bins N] [--fan-from C] [--fan-to C] "
            "[--fan-steps N] [--fan-headroom V] "
            "[--format json|text|csv]",
            RunAnalyze};
}

}  // namespace zerandi::cli
