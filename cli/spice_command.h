#pragma once

#include "command.h"

namespace zerandi::cli {

// zerandi-calc --spice FILE|FAMILY VARIANT [FIELD=VALUE]... [tolerance options]
// [-o OUT.cir]: writes the design's circuit as a SPICE netlist, to OUT.cir or
// to the standard output. FILE is a saved design: its variant, inputs and
// tolerances, which assignments and options given along change.
Command SpiceCommand();

}  // namespace zerandi::cli
