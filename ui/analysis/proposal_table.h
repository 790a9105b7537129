#pragma once

#include "engine/design/target_solver.h"
#include "table_view.h"

namespace zerandi {

// One row per proposal, best first: the solved resistors as a resistor row
// holds them, for two-point variants whether the windows overlap, then per
// point its centre, error, specified and guaranteed window.
TableData ProposalTable(const design::SolveOutcome& outcome);

// A plain sentence on the overlap of a two-point proposal's windows; empty
// for single-point variants.
QString OverlapSentence(const design::Proposal& proposal);

}  // namespace zerandi
