#pragma once

#include "command.h"

namespace zerandi::cli {

// zerandi-calc --save FILE FAMILY VARIANT [FIELD=VALUE]... [options]: writes
// the design a command line types as a design file, for scripts and reviews;
// --save FILE FROM_FILE … writes a changed copy of another design.
Command SaveCommand();

}  // namespace zerandi::cli
