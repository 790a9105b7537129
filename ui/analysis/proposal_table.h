#pragma once

#include "engine/design/target_solver.h"
#include "table_view.h"

namespace zerandi {

// One row per proposal, best first: the solved resistors as a resistor row
// holds them, for two-point variants whether the windows overlap, then per
// point its centre, error, specified and guaranteed window; the figures of a
// column take the report's digits when shown (LineUpFigures).
TableData ProposalTable(const design::SolveOutcome& outcome);

// "不重叠", "重叠" or "未证明" (the guaranteed hysteresis not pinned down); "—"
// when not judged.
QString OverlapText(const std::optional<design::Overlap>& overlap);

// What the search says beside its proposals, one sentence each.
QStringList NoticeSentences(const design::SolveOutcome& outcome);

// A plain sentence on the overlap of a two-point proposal's windows; empty
// for single-point variants.
QString OverlapSentence(const design::Proposal& proposal);

}  // namespace zerandi
