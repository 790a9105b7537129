/*
 * Runs --spice: loads the design as the other commands do, asks the engine for a netlist built
 * from the family, variant, inputs and tolerances, and prints it or writes it to the output path.
 * A netlist failure is reported on err with kExitFault rather than thrown.
 */
#include "spice_command.h"

#include <string>

#include "arguments.h"
#include "design_source.h"
#include "option_table.h"
#include "engine/spice/spice_netlist.h"

namespace zerandi::cli {

namespace {

int RunSpice(Args args, std::ostream& out, std::ostream& err) {
    static const std::vector<std::string_view> accepted = OptionNames({OptionGroup::Tolerance, OptionGroup::Netlist});
    const CommandLine line = ParseCommandLine(args, accepted);
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(line, settings);
    // No positionals are taken beyond those that name the design.
    RequireAtMostPositionals(line.positionals, design.positionalsUsed);
    const DesignDocument& d = design.document;

    const spice::NetlistResult netlist =
        spice::WriteNetlist({d.family, d.variant, d.inputs, d.settings.analysis.tolerances});
    if (!netlist.ok()) {
        err << kProgram << ": no netlist: " << netlist.message << '\n';
        return kExitFault;
    }
    if (!settings.outputPath) {
        out << netlist.text;
        return kExitOk;
    }
    // Refusing first keeps the output path from replacing the design file that was read.
    RefuseOverwritingSource(design, *settings.outputPath);
    SaveOutput(*settings.outputPath, netlist.text);
    return kExitOk;
}

}  // namespace

Command SpiceCommand() {
    return {"--spice",
            "--spice FAMILY VARIANT [FIELD=VALUE]... " + OptionsSynopsis({OptionGroup::Tolerance, OptionGroup::Netlist}) +
                "\n--spice FILE [FIELD=VALUE]... [the same options]",
            RunSpice};
}

}  // namespace zerandi::cli
