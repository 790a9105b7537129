#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "design_analysis.h"

namespace zerandi::analysis {

// A design against its limits, for a sign-off. A function passes only when
// its guaranteed range (the proven bounds, not a sample) lies inside its
// limits; an unbounded or unevaluated range never passes. Whether the
// Monte Carlo samples all kept to the limits is told apart from that.
enum class Verdict {
    Pass,
    Fail,
    NoLimits,  // no function was given limits: nothing to judge
};

struct FunctionVerdict {
    const FunctionAnalysis* function = nullptr;
    SpecLimits limits;
    bool passes = false;
    // Every sample of the Monte Carlo run within the limits; none without a run.
    std::optional<bool> statisticallyPasses;
};

struct DesignVerdict {
    Verdict verdict = Verdict::NoLimits;
    std::vector<FunctionVerdict> functions;  // the functions with limits, in analysis order
};

DesignVerdict JudgeDesign(const DesignAnalysis& analysis);

// "通过", "不通过", "未给限值".
std::string_view VerdictTitle(Verdict verdict);
// "统计上通过" or "统计上不通过" (the Monte Carlo samples against the limits).
std::string_view StatisticalTitle(bool passes);

}  // namespace zerandi::analysis
