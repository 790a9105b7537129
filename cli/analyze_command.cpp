#include "analyze_command.h"

#include <charconv>
#include <string>
#include <vector>

#include "arguments.h"
#include "engine/analysis/analysis_export.h"
#include "engine/analysis/design_analysis.h"
#include "engine/formula_table.h"

namespace zerandi::cli {

namespace {

using analysis::AnalysisOptions;

constexpr std::uint64_t kMaxSamples = 10000000;
constexpr int kMaxBins = 10000;

enum class Format { Json, Text, Csv };

struct AnalyzeSettings {
    AnalysisOptions options;
    Format format = Format::Json;
};

std::uint64_t Whole(std::string_view option, std::string_view text, std::uint64_t minimum, std::uint64_t maximum) {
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

template <class T>
T Choice(std::string_view option, std::string_view text, std::initializer_list<std::pair<std::string_view, T>> choices) {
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
        {"--samples", [](AnalyzeSettings& s, auto o, auto v) { s.options.monteCarlo.samples = Whole(o, v, 0, kMaxSamples); }},
        {"--seed", [](AnalyzeSettings& s, auto o, auto v) { s.options.monteCarlo.seed = Whole(o, v, 0, UINT64_MAX); }},
        {"--rtol", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.resistorTolerancePercent = In(o, v, analysis::kResistorToleranceRange); }},
        {"--dist", [](AnalyzeSettings& s, auto o, auto v) {
             s.options.monteCarlo.distribution = Choice<analysis::Distribution>(
                 o, v, {{"uniform", analysis::Distribution::Uniform}, {"normal", analysis::Distribution::Normal}});
         }},
        {"--vbe-spread", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.vbeSpread = In(o, v, analysis::kVbeSpreadRange); }},
        {"--vd1-spread", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.diodeDropSpread = In(o, v, analysis::kDiodeDropSpreadRange); }},
        {"--r25", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.thermistor.r25 = In(o, v, analysis::kR25Range); }},
        {"--r25-tol", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.thermistor.r25TolerancePercent = In(o, v, analysis::kThermistorToleranceRange); }},
        {"--beta", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.thermistor.beta = In(o, v, analysis::kBetaRange); }},
        {"--beta-tol", [](AnalyzeSettings& s, auto o, auto v) { s.options.tolerances.thermistor.betaTolerancePercent = In(o, v, analysis::kThermistorToleranceRange); }},
        {"--bins", [](AnalyzeSettings& s, auto o, auto v) { s.options.monteCarlo.histogramBins = static_cast<int>(Whole(o, v, 1, kMaxBins)); }},
        {"--fan-from", [](AnalyzeSettings& s, auto o, auto v) { s.options.fanCurve.from = In(o, v, analysis::kFanTemperatureRange); }},
        {"--fan-to", [](AnalyzeSettings& s, auto o, auto v) { s.options.fanCurve.to = In(o, v, analysis::kFanTemperatureRange); }},
        {"--fan-headroom", [](AnalyzeSettings& s, auto o, auto v) { s.options.fanCurve.headroom = In(o, v, analysis::kFanHeadroomRange); }},
        {"--fan-steps", [](AnalyzeSettings& s, auto o, auto v) { s.options.fanCurve.steps = static_cast<int>(Whole(o, v, 1, kMaxBins)); }},
        {"--format", [](AnalyzeSettings& s, auto o, auto v) {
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
        if (!found) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError(std::string(found->name) + " needs a value");
        found->apply(settings, found->name, args[++i]);
    }
    return rest;
}

int RunAnalyze(Args args, std::ostream& out, std::ostream&) {
    AnalyzeSettings settings;
    const std::vector<std::string_view> rest = TakeValuedOptions(args, settings);
    settings.options.runMonteCarlo = settings.options.monteCarlo.samples > 0;
    const CommonArguments parsed = ParseCommonArguments(rest, {});
    const FamilyVariant pair = ParseFamilyVariant(parsed.positionals);
    RequireAtMostPositionals(parsed.positionals, 2);

    const analysis::DesignAnalysis result =
        analysis::AnalyseDesign(pair.family, pair.variant, parsed.inputs, settings.options);
    switch (settings.format) {
        case Format::Json: out << analysis::AnalysisJson(result) << '\n'; break;
        case Format::Text: out << analysis::ExportText(pair.family, pair.variant, parsed.inputs, &result); break;
        case Format::Csv: out << analysis::ExportCsv(pair.family, pair.variant, parsed.inputs, &result); break;
    }
    return kExitOk;
}

}  // namespace

Command AnalyzeCommand() {
    return {"--analyze",
            "--analyze FAMILY VARIANT [FIELD=VALUE]... [--samples N] [--seed S] [--rtol PERCENT] "
            "[--dist uniform|normal] [--vbe-spread V] [--vd1-spread V] [--r25 OHM] [--r25-tol PERCENT] "
            "[--beta K] [--beta-tol PERCENT] [--bins N] [--fan-from C] [--fan-to C] [--fan-steps N] [--fan-headroom V] "
            "[--format json|text|csv]",
            RunAnalyze};
}

}  // namespace zerandi::cli
