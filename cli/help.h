#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "command.h"

namespace zerandi::cli {

inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kShortHelpOption = "-h";

// zerandi-calc --help
Command HelpCommand();

// The full help: usage, options, fields, families and variants. Built from the
// engine's tables, so it names exactly what the engine knows.
std::string HelpText();

int RunHelp(std::ostream& out);

}  // namespace zerandi::cli
