#pragma once

#include <string_view>

namespace zerandi {

// The exit statuses of zerandi-calc, zerandi-report and zerandi: one table
// for every program, printed by each --help and in the README.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;     // a failure while working or writing the output
inline constexpr int kExitBadInput = 2;   // bad usage, or an input that cannot be read
inline constexpr int kExitViolation = 3;  // --fail-on-violation: a design fails its limits

inline constexpr std::string_view kExitStatusHelp =
    "exit status:\n"
    "  0  done\n"
    "  1  a failure while working or writing the output (nothing half-written is left)\n"
    "  2  bad usage, or an input that cannot be read (named in the message)\n"
    "  3  with --fail-on-violation: a design fails its limits\n";

}  // namespace zerandi
