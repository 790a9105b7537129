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

// Where the divider current and the loads were checked: the trip points and
// the highest input, and whether that is the default.
QString LoadSentence(const design::SolveOutcome& outcome);

// Why the search refused the request, one sentence.
QString RefusalSentence(const design::SolveRequest& request, const design::SolveRequestError& error);

// A plain sentence on the overlap of a two-point proposal's windows; empty
// for single-point variants.
QString OverlapSentence(const design::Proposal& proposal);

}  // namespace zerandi
