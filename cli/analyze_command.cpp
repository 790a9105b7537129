#include "analyze_command.h"

#include <string>
#include <vector>

#include "arguments.h"
#include "design_source.h"
#include "option_table.h"
#include "engine/analysis/analysis_export.h"
#include "engine/analysis/design_analysis.h"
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

int RunAnalyze(Args args, std::ostream& out, std::ostream&) {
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

    const analysis::DesignAnalysis result = analysis::AnalyseDesign(d.family, d.variant, d.inputs, d.settings.analysis);
    switch (settings.format) {
    case ReportFormat::Json: out << analysis::AnalysisJson(result) << '\n'; break;
    case ReportFormat::Text: out << analysis::ExportText(d.family, d.variant, d.inputs, &result); break;
    case ReportFormat::Csv: out << analysis::ExportCsv(d.family, d.variant, d.inputs, &result); break;
    }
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
            "[--format json|text|csv]\n"
            "--analyze FILE [FIELD=VALUE]... [the same options]",
            RunAnalyze};
}

}  // namespace zerandi::cli
