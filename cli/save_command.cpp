#include "save_command.h"

#include "arguments.h"
#include "design_source.h"
#include "option_table.h"

namespace zerandi::cli {

namespace {

int RunSave(Args args, std::ostream&, std::ostream&) {
    static const std::vector<std::string_view> accepted =
        OptionNames({OptionGroup::Analysis, OptionGroup::Tolerance, OptionGroup::Solve, OptionGroup::File});
    const CommandLine line = ParseCommandLine(args, accepted);
    if (line.positionals.empty()) throw UsageError("missing FILE");
    const std::string path(line.positionals.front());
    // The design after FILE is named as for the other commands: FAMILY
    // VARIANT with every field at its initial value, or a design file to
    // start from; then the assignments and options.
    CommandLine typed = line;
    typed.positionals.erase(typed.positionals.begin());
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(typed, settings);
    RequireAtMostPositionals(typed.positionals, design.positionalsUsed);
    RefuseOverwritingSource(design, path);
    const DesignFileError written = WriteDesignFile(path, design.document);
    if (written.status != DesignFileStatus::Ok) throw FileError(DesignFileMessage(written), kExitFault);
    return kExitOk;
}

}  // namespace

Command SaveCommand() {
    return {"--save",
            "--save FILE FAMILY VARIANT [FIELD=VALUE]... " +
                OptionsSynopsis({OptionGroup::Analysis, OptionGroup::Tolerance, OptionGroup::Solve, OptionGroup::File}) +
                "\n--save FILE FROM_FILE [FIELD=VALUE]... [the same options]",
            RunSave};
}

}  // namespace zerandi::cli
