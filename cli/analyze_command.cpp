/*
 * Runs the --analyze command. It accepts the analysis and tolerance options plus --format, loads
 * the design from FILE or from FAMILY VARIANT with the typed fields, and runs the full design
 * analysis on it. It prints the result in the chosen format. Order warnings go inside the JSON, or
 * as separate lines on the error output for text and CSV.
 */
#include "analyze_command.h"

#include <string>
#include <vector>

#include "arguments.h"
#include "calc_command.h"
#include "design_source.h"
#include "option_table.h"
#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/analysis/design_analysis.h"

namespace zerandi::cli {

namespace {

int RunAnalyze(Args args, std::ostream& out, std::ostream& err) {
    // Built once, on the first call, from the two option groups; --format is added by name because
    // it is not taken from either group.
    static const std::vector<std::string_view> accepted = [] {
        std::vector<std::string_view> names = OptionNames({OptionGroup::Analysis, OptionGroup::Tolerance});
        names.push_back("--format");
        return names;
    }();
    const CommandLine line = ParseCommandLine(args, accepted);
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(line, settings);
    // Positionals beyond those the design used are refused: with FAMILY VARIANT the third word
    // fails, and with FILE the second does.
    RequireAtMostPositionals(line.positionals, design.positionalsUsed);
    const DesignDocument& d = design.document;

    // The analysis runs before the format is looked at; the text and CSV exports get a pointer to
    // it along with the design's own inputs.
    const analysis::DesignAnalysis result = analysis::AnalyseDesign(d.family, d.variant, d.inputs, d.settings.analysis);
    switch (settings.format) {
    case ReportFormat::Json: out << analysis::AnalysisJson(result) << '\n'; break;
    case ReportFormat::Text: out << analysis::ExportText(d.family, d.variant, d.inputs, &result); break;
    case ReportFormat::Csv: out << analysis::ExportCsv(d.family, d.variant, d.inputs, &result); break;
    }
    // JSON carries them as "warnings"; the other formats say them beside.
    if (settings.format != ReportFormat::Json)
        for (const OrderWarning& w : result.warnings) err << OrderWarningLine(w) << '\n';
    // Warnings never change the exit status; a design with order warnings still ends with kExitOk.
    return kExitOk;
}

}  // namespace

Command AnalyzeCommand() {
    return {"--analyze",
            "--analyze FAMILY VARIANT [FIELD=VALUE]... " + OptionsSynopsis({OptionGroup::Analysis, OptionGroup::Tolerance}) +
                " [--format json|text|csv]\n"
                "--analyze FILE [FIELD=VALUE]... [the same options]",
            RunAnalyze};
}

}  // namespace zerandi::cli
