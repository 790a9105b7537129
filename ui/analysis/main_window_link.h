#pragma once

#include <vector>

#include "engine/design_inputs.h"

namespace zerandi {

class TK042F001;

// The main window's inputs as the compute button would use them: typed text
// that has not taken effect yet is committed first.
DesignInputs CurrentInputs(TK042F001& window);

// Copies resistor rows R<n> (value and unit) from the inputs into the main
// window's fields, only for the listed resistors whose rows are shown.
void WriteResistorRows(TK042F001& window, const DesignInputs& from, const std::vector<int>& resistors);

// Makes the main window show the variant, as choosing its family in the menu
// and then its thumbnail would, and writes the inputs into every field and
// unit list the variant shows.
void ShowDesign(TK042F001& window, int family, int variant, const DesignInputs& inputs);

}  // namespace zerandi
