#include "verdict.h"

namespace zerandi::analysis {

namespace {

bool GuaranteedInside(const GuaranteedRange& g, const SpecLimits& limits) {
    // The bounds exactly as the reports and the JSON print them (Extreme): a
    // limit equal to a printed bound passes, one a unit in the last place
    // inside it fails. A range only pinned down from one side must still be
    // inside on the side that is proven, and ±∞ never is.
    return g.Bounded() && g.minimum.Extreme() >= limits.lower && g.maximum.Extreme() <= limits.upper;
}

}  // namespace

DesignVerdict JudgeDesign(const DesignAnalysis& analysis) {
    DesignVerdict out;
    for (const FunctionAnalysis& f : analysis.functions) {
        if (!f.yield) continue;
        FunctionVerdict v{&f, f.yield->limits, GuaranteedInside(f.guaranteed, f.yield->limits), std::nullopt};
        if (f.monteCarlo && f.monteCarlo->samples > 0)
            v.statisticallyPasses = f.monteCarlo->inSpec == f.monteCarlo->samples;
        out.functions.push_back(v);
    }
    if (!out.functions.empty()) {
        bool all = true;
        for (const FunctionVerdict& v : out.functions) all = all && v.passes;
        out.verdict = all ? Verdict::Pass : Verdict::Fail;
    }
    return out;
}

std::string_view VerdictTitle(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass: return "通过";
    case Verdict::Fail: return "不通过";
    case Verdict::NoLimits: return "未给限值";
    }
    return {};
}

std::string_view StatisticalTitle(bool passes) { return passes ? "统计上通过" : "统计上不通过"; }

}  // namespace zerandi::analysis
