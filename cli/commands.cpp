/*
 * Holds the command table, the usage text built from it, and the dispatcher. Dispatch clears errno
 * and lets Run pick a command: a help flag anywhere, then a command named by the first argument,
 * else the unnamed default with all arguments. Run turns UsageError, FileError and bad_alloc into
 * a message and an exit status. Written then flushes the output and replaces the status with
 * kExitFault when the output could not be written.
 */
#include "command.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "analyze_command.h"
#include "arguments.h"
#include "calc_command.h"
#include "design_source.h"
#include "help.h"
#include "save_command.h"
#include "solve_command.h"
#include "spice_command.h"
#include "version_command.h"

namespace zerandi::cli {

const std::vector<Command>& Commands() {
    // Built once on the first call; its order is the order of the usage lines, so the first form
    // of CalcCommand gets the "usage: " prefix.
    static const std::vector<Command> table = {
        CalcCommand(),  HelpCommand(),  AnalyzeCommand(), SolveCommand(),
        SpiceCommand(), SaveCommand(),  VersionCommand(),
    };
    return table;
}

std::string Usage() {
    std::string text;
    bool first = true;
    for (const Command& c : Commands()) {
        // A command may have more than one form, one per line of its synopsis.
        std::string_view forms = c.synopsis;
        // A synopsis "A\nB" gives "usage: zerandi-calc A" and then "       zerandi-calc B"; the
        // seven spaces match the width of "usage: ".
        while (!forms.empty()) {
            const std::size_t end = forms.find('\n');
            text += first ? "usage: " : "       ";
            text += kProgram;
            text += ' ';
            text += forms.substr(0, end);
            text += '\n';
            first = false;
            // After the last form, find gives npos and the empty view ends the loop.
            forms = end == std::string_view::npos ? std::string_view() : forms.substr(end + 1);
        }
    }
    return text;
}

namespace {

// Output that could not be written (a full disk, a closed pipe) fails the
// command, whatever it computed.
int Written(int status, std::ostream& out, std::ostream& err) {
    // Flushing first makes a write fault that is still buffered show up in the stream state.
    out.flush();
    if (out) return status;
    // Dispatch set errno to zero, so a zero here means no call gave a reason, and a general phrase
    // is printed instead.
    const int error = errno;
    err << kProgram << ": cannot write output: " << (error != 0 ? std::strerror(error) : "the output stream failed")
        << '\n';
    return kExitFault;
}

int Run(Args args, std::ostream& out, std::ostream& err) {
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
    // The unnamed command gets every argument, including the first; if the table held more than
    // one unnamed command, the last one would win.
    if (!chosen) {
        for (const Command& c : Commands())
            if (c.name.empty()) chosen = &c;
    }
    // Only these three exceptions are caught; any other leaves Dispatch.
    try {
        return chosen->run(rest, out, err);
    } catch (const UsageError& e) {
        err << kProgram << ": " << e.what() << '\n' << Usage();
        return kExitUsage;
    } catch (const FileError& e) {
        err << kProgram << ": " << e.what() << '\n';
        return e.status();
    } catch (const std::bad_alloc&) {
        err << kProgram << ": not enough memory\n";
        return kExitFault;
    }
}

}  // namespace

int Dispatch(Args args, std::ostream& out, std::ostream& err) {
    errno = 0;
    // Written runs whatever status the command returned, so a write fault turns even a successful
    // run into kExitFault.
    return Written(Run(args, out, err), out, err);
}

}  // namespace zerandi::cli
