#pragma once

namespace zerandi::design {

// The most proposals a design search is asked for.
inline constexpr int kMostProposals = 1000;

}  // namespace zerandi::design
