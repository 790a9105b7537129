#pragma once

#include <ostream>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "engine/exit_status.h"

namespace zerandi::cli {

inline constexpr std::string_view kProgram = "zerandi-calc";

// Exit statuses of every command (engine/exit_status.h): a floating-point
// fault or an output that cannot be written fails with kExitFault; bad usage
// or a design file that cannot be read with kExitUsage.
inline constexpr int kExitOk = kExitDone;
inline constexpr int kExitFault = kExitFailed;
inline constexpr int kExitUsage = kExitBadInput;

using Args = std::span<const std::string_view>;

// One command of zerandi-calc. A command with a name runs when the first
// argument is that name and gets the arguments after it; the command without
// a name runs otherwise and gets them all. A command reports bad usage by
// throwing UsageError (arguments.h); the dispatcher then prints the message
// and the short usage on stderr and exits with kExitUsage.
struct Command {
    std::string_view name;      // "--help"; empty for the default command
    std::string synopsis;  // arguments after the program name, for the usage text; one line per form
    int (*run)(Args args, std::ostream& out, std::ostream& err);
};

// The table of commands, in the order the usage text lists them. A new command
// is a file of its own defining a function that returns its Command, plus one
// line in this table (commands.cpp).
const std::vector<Command>& Commands();

// Short usage: one line per command.
std::string Usage();

// Runs the command line (without the program name); returns the exit status.
// Output that cannot be written is reported on err and fails with kExitFault.
int Dispatch(Args args, std::ostream& out, std::ostream& err);

}  // namespace zerandi::cli
