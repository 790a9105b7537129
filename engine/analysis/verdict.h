#pragma once

#include <cmath>
#include <optional>
#include <string>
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
    NoLimits,  // no function was given limits: nothing judged, never a pass
};

// The distance from a proven bound to its limit, in the function's unit:
// positive inside, negative beyond; NaN where the side has no limit or no
// finite bound. `Percent` relates it to the limit's magnitude.
struct Margin {
    double value = NAN;
    double limit = NAN;
    bool Given() const { return !std::isnan(value); }
    double Percent() const { return limit == 0 ? NAN : 100 * value / std::fabs(limit); }
};

struct FunctionVerdict {
    const FunctionAnalysis* function = nullptr;
    SpecLimits limits;
    bool passes = false;
    Margin lower;  // guaranteed minimum above the lower limit
    Margin upper;  // upper limit above the guaranteed maximum
    // Every sample of the Monte Carlo run within the limits; none without a run.
    std::optional<bool> statisticallyPasses;
};

// A design passes only when it has limits and every limited function passes;
// how many of its functions went without limits is told with the verdict.
struct DesignVerdict {
    Verdict verdict = Verdict::NoLimits;
    std::vector<FunctionVerdict> functions;  // the functions with limits, in analysis order
    int unlimited = 0;                       // functions without limits (a one-threshold hysteresis is none)
};

DesignVerdict JudgeDesign(const DesignAnalysis& analysis);

// Several designs: any failing fails the whole; the whole passes only when
// every design passed; otherwise nothing is judged.
DesignVerdict JudgeAll(const std::vector<DesignVerdict>& designs);

// "通过", "不通过", "未判定".
std::string_view VerdictTitle(Verdict verdict);
// The title with the functions left unlimited: "通过（2 项未给限值）".
std::string VerdictText(const DesignVerdict& verdict);
// "统计上通过" or "统计上不通过" (the Monte Carlo samples against the limits).
std::string_view StatisticalTitle(bool passes);

}  // namespace zerandi::analysis
