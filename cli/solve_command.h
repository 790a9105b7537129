#pragma once

#include <string>
#include <vector>

#include "command.h"
#include "engine/design/solve_limits.h"
#include "engine/design/target_solver.h"

namespace zerandi::cli {

// zerandi-calc --solve FAMILY VARIANT TARGET [TARGET2] [--series E24] [--top N] ...
Command SolveCommand();

// The most proposals --top asks for: as many as the search gives.
inline constexpr int kMaxTop = design::kMostProposals;

// What the search says beside its proposals, in the command line's words.
std::vector<std::string> NoticeTexts(const design::SolveOutcome& outcome);

// The JSON answer of a finished search, ending in a line feed.
std::string JsonProposals(const design::SolveRequest& request, const design::SolveOutcome& outcome);

}  // namespace zerandi::cli
