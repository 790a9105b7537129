#pragma once

#include "command.h"

namespace zerandi::cli {

// zerandi-calc --spice FAMILY VARIANT [FIELD=VALUE]... [tolerance options]
// [-o OUT.cir]: writes the design's circuit as a SPICE netlist, to OUT.cir or
// to the standard output.
Command SpiceCommand();

}  // namespace zerandi::cli
