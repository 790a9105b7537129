#pragma once

#include <string>

#include "command.h"
#include "engine/report.h"

namespace zerandi::cli {

// zerandi-calc [--json] FAMILY VARIANT [FIELD=VALUE]...
Command CalcCommand();

// The --json form of a finished calculation, ending in a line feed.
std::string JsonReport(int family, int variant, const Calculation& calculation);

}  // namespace zerandi::cli
