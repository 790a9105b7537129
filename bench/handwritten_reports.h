#pragma once

#include <string>

#include "engine/design_inputs.h"

namespace zerandi::bench {

// The reports of pictures 13 and 18 (input over-voltage 3, input under-voltage
// 3: the longest formulas), with their formulas written out in C++ and the
// lines assembled by hand: the floor that the table-driven engine is measured
// against. The same number formatter serves both.
std::string HandwrittenReport13(const DesignInputs& in);
std::string HandwrittenReport18(const DesignInputs& in);

}  // namespace zerandi::bench
