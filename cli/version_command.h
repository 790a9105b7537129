#pragma once

#include <string>

#include "command.h"

namespace zerandi::cli {

// zerandi-calc --version
Command VersionCommand();

// "zerandi-calc 1.0": the program's name and the version the window reports.
std::string VersionLine();

}  // namespace zerandi::cli
