#pragma once

#include <string>

#include "command.h"
#include "engine/order_check.h"
#include "engine/report.h"

namespace zerandi::cli {

// zerandi-calc [--json] FAMILY VARIANT [FIELD=VALUE]...
Command CalcCommand();

// The --json form of a finished calculation, ending in a line feed; a
// "warnings" member follows the blocks when there are any.
std::string JsonReport(int family, int variant, const Calculation& calculation,
                       const std::vector<OrderWarning>& warnings = {});

// The line the plain report writes to the error output for a warning.
std::string OrderWarningLine(const OrderWarning& warning);

}  // namespace zerandi::cli
