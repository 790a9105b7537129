#include "command.h"

#include <string>

#include "analyze_command.h"
#include "arguments.h"
#include "calc_command.h"
#include "help.h"
#include "solve_command.h"
#include "version_command.h"

namespace zerandi::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> table = {
        CalcCommand(),
        HelpCommand(),
        AnalyzeCommand(),
        SolveCommand(),
        VersionCommand(),
    };
    return table;
}

std::string Usage() {
    std::string text;
    bool first = true;
    for (const Command& c : Commands()) {
        text += first ? "usage: " : "       ";
        text += kProgram;
        text += ' ';
        text += c.synopsis;
        text += '\n';
        first = false;
    }
    return text;
}

int Dispatch(Args args, std::ostream& out, std::ostream& err) {
    const Command* chosen = nullptr;
    Args rest = args;
    // "--help" or "-h" anywhere asks for help, whatever else is given.
    for (std::string_view a : args)
        if (a == kHelpOption || a == kShortHelpOption) return RunHelp(out);
    for (const Command& c : Commands()) {
        if (!c.name.empty() && !args.empty() && args.front() == c.name) {
            chosen = &c;
            rest = args.subspan(1);
            break;
        }
    }
    if (!chosen) {
        for (const Command& c : Commands())
            if (c.name.empty()) chosen = &c;
    }
    try {
        return chosen->run(rest, out, err);
    } catch (const UsageError& e) {
        err << kProgram << ": " << e.what() << '\n' << Usage();
        return kExitUsage;
    }
}

}  // namespace zerandi::cli
