/*
 * Runs the --version command: it refuses any argument, prints the program name and version on one
 * line, and returns kExitOk.
 */
#include "version_command.h"

#include "arguments.h"
#include "zerandi/version.h"

namespace zerandi::cli {

namespace {

constexpr std::string_view kVersionOption = "--version";

int RunVersion(Args args, std::ostream& out, std::ostream&) {
    if (!args.empty())
        throw UsageError(std::string(kVersionOption) + " takes no arguments, not " + Quote(args.front()));
    out << VersionLine() << '\n';
    return kExitOk;
}

}  // namespace

Command VersionCommand() { return {kVersionOption, std::string(kVersionOption), RunVersion}; }

std::string VersionLine() { return std::string(kProgram) + ' ' + kVersion; }

}  // namespace zerandi::cli
