#include "analyze_command.h"

#include <string>
#include <vector>

#include "arguments.h"
#include "calc_command.h"
#include "design_source.h"
#include "option_table.h"
#include "option_values.h"
#include "engine/analysis/analysis_export.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/variant_capabilities.h"
#include "engine/formula_table.h"

namespace zerandi::cli {

namespace {

// Every point a limit names must be one the variant has.
void CheckLimits(const std::vector<analysis::FunctionLimits>& limits, int family, int variant) {
    const bool twoPoints = FindFormulas(family, variant)->points.size() == 2;
    for (const analysis::FunctionLimits& l : limits)
        if (l.function.empty() == twoPoints)
            throw UsageError("--limits: circuit " + std::to_string(family) + " " + std::to_string(variant) +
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
// refused when typed, naming what the circuit lacks. What a design file
// brings is kept as it is.
void RefuseUnread(const CommandLine& line, const analysis::ToleranceSettings& t, int family, int variant) {
    const analysis::VariantCapabilities reads = analysis::CapabilitiesOf(family, variant);
    const std::string circuit = "circuit " + std::to_string(family) + " " + std::to_string(variant);
    for (const GivenOption& given : line.options) {
        const std::string_view name = given.option->name;
        for (const ReadOnlyBy& r : kReadOnlyBy)
            if (r.option == name && !(reads.*r.reads))
                throw UsageError(std::string(name) + ": " + circuit + " has " + std::string(r.missing));
        if (name != "--tol" && name != "--tcr") continue;
        const std::string resistor = ResistorItem(given.value);
        if (resistor.empty()) continue;
        const auto i = static_cast<std::size_t>(resistor[1] - '1');
        if (i >= reads.resistors.size() || reads.resistors[i]) continue;
        const bool set = name == "--tol" ? t.partTolerancePercent[i].has_value() : t.temperatureCoefficientPpm[i] > 0;
        if (!set) continue;
        const std::string lacks = static_cast<std::size_t>(reads.thermistorInPlaceOf) == i + 1
                                      ? " reads " + resistor + " as the thermistor RT (see --r25-tol)"
                                      : " has no " + resistor;
        throw UsageError(std::string(name) + " " + resistor + ": " + circuit + lacks);
    }
}

int RunAnalyze(Args args, std::ostream& out, std::ostream& err) {
    static const std::vector<std::string_view> accepted = [] {
        std::vector<std::string_view> names = OptionNames({OptionGroup::Analysis, OptionGroup::Tolerance});
        names.push_back("--format");
        return names;
    }();
    const CommandLine line = ParseCommandLine(args, accepted);
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(line, settings);
    RequireAtMostPositionals(line.positionals, design.positionalsUsed);
    const DesignDocument& d = design.document;
    CheckLimits(d.settings.analysis.limits, d.family, d.variant);
    RefuseUnread(line, d.settings.analysis.tolerances, d.family, d.variant);

    const analysis::DesignAnalysis result = analysis::AnalyseDesign(d.family, d.variant, d.inputs, d.settings.analysis);
    switch (settings.format) {
    case ReportFormat::Json: out << analysis::AnalysisJson(result) << '\n'; break;
    case ReportFormat::Text: out << analysis::ExportText(d.family, d.variant, d.inputs, &result); break;
    case ReportFormat::Csv: out << analysis::ExportCsv(d.family, d.variant, d.inputs, &result); break;
    }
    // JSON carries them as "warnings"; the other formats say them beside.
    if (settings.format != ReportFormat::Json)
        for (const OrderWarning& w : result.warnings) err << OrderWarningLine(w) << '\n';
    return kExitOk;
}

}  // namespace

Command AnalyzeCommand() {
    return {"--analyze",
            "--analyze FAMILY VARIANT [FIELD=VALUE]... [--samples N] [--seed S] [--dist uniform|normal] "
            "[--rtol PERCENT] [--tol Rn=PERCENT]... [--tcr Rn=PPM]... [--tcr-track Rn,Rn...]... [--temp LOW:HIGH] [--vref-drift PPM] "
            "[--vbe-spread V] [--vd1-spread V] [--r25 OHM] [--r25-tol PERCENT] "
            "[--beta K] [--beta-tol PERCENT] [--limits POINT:LO:HI]... [--bins N] [--fan-from C] [--fan-to C] "
            "[--fan-steps N] [--fan-headroom V] "
            "[--format json|text|csv]\n"
            "--analyze FILE [FIELD=VALUE]... [the same options]",
            RunAnalyze};
}

}  // namespace zerandi::cli
