#include "spice_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "arguments.h"
#include "tolerance_options.h"
#include "engine/spice/spice_netlist.h"

namespace zerandi::cli {

namespace {

constexpr std::string_view kOutputOption = "-o";

struct SpiceArguments {
    spice::NetlistRequest request;
    std::string outputPath;  // empty: the standard output
};

// Takes -o and the tolerance options out; the rest is left for the common parser.
std::vector<std::string_view> TakeValuedOptions(Args args, SpiceArguments& parsed) {
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const ToleranceOption* tolerance = FindToleranceOption(args[i]);
        if (args[i] != kOutputOption && !tolerance) {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError(std::string(args[i]) + " needs a value");
        if (tolerance) tolerance->apply(parsed.request.tolerances, tolerance->name, args[i + 1]);
        else parsed.outputPath = std::string(args[i + 1]);
        ++i;
    }
    return rest;
}

int RunSpice(Args args, std::ostream& out, std::ostream& err) {
    SpiceArguments parsed;
    const std::vector<std::string_view> rest = TakeValuedOptions(args, parsed);
    const CommonArguments common = ParseCommonArguments(rest, {});
    const FamilyVariant pair = ParseFamilyVariant(common.positionals);
    RequireAtMostPositionals(common.positionals, 2);
    parsed.request.family = pair.family;
    parsed.request.variant = pair.variant;
    parsed.request.inputs = common.inputs;

    const spice::NetlistResult netlist = spice::WriteNetlist(parsed.request);
    if (!netlist.ok()) {
        err << kProgram << ": no netlist: " << netlist.message << '\n';
        return kExitFault;
    }
    if (parsed.outputPath.empty()) {
        out << netlist.text;
        return kExitOk;
    }
    std::ofstream file(parsed.outputPath, std::ios::binary | std::ios::trunc);
    file << netlist.text;
    file.close();
    if (!file) {
        const int error = errno;
        err << kProgram << ": cannot write " << Quote(parsed.outputPath) << ": "
            << (error != 0 ? std::strerror(error) : "the write failed") << '\n';
        return kExitFault;
    }
    return kExitOk;
}

}  // namespace

Command SpiceCommand() {
    return {"--spice", "--spice FAMILY VARIANT [FIELD=VALUE]... [--rtol PERCENT] [--tol Rn=PERCENT]... [-o OUT.cir]",
            RunSpice};
}

}  // namespace zerandi::cli
