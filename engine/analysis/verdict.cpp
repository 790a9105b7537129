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

Margin MarginOf(double inside, double outside, double limit, bool bounded) {
    if (!bounded || !std::isfinite(limit) || !std::isfinite(inside) || !std::isfinite(outside)) return {};
    return {inside - outside, limit};
}

}  // namespace

DesignVerdict JudgeDesign(const DesignAnalysis& analysis) {
    DesignVerdict out;
    for (const FunctionAnalysis& f : analysis.functions) {
        if (!f.yield) {
            if (!f.oneThreshold) ++out.unlimited;
            continue;
        }
        const SpecLimits& limits = f.yield->limits;
        const bool bounded = f.guaranteed.Bounded();
        FunctionVerdict v{&f,
                          limits,
                          GuaranteedInside(f.guaranteed, limits),
                          MarginOf(f.guaranteed.minimum.bound, limits.lower, limits.lower, bounded),
                          MarginOf(limits.upper, f.guaranteed.maximum.bound, limits.upper, bounded),
                          std::nullopt};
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

DesignVerdict JudgeAll(const std::vector<DesignVerdict>& designs) {
    DesignVerdict out;
    bool all = !designs.empty(), any = false;
    for (const DesignVerdict& d : designs) {
        out.unlimited += d.unlimited;
        all = all && d.verdict == Verdict::Pass;
        any = any || d.verdict == Verdict::Fail;
    }
    out.verdict = any ? Verdict::Fail : all ? Verdict::Pass : Verdict::NoLimits;
    return out;
}

std::string_view VerdictTitle(Verdict verdict) {
    switch (verdict) {
    case Verdict::Pass: return "通过";
    case Verdict::Fail: return "不通过";
    case Verdict::NoLimits: return "未判定";
    }
    return {};
}

std::string VerdictText(const DesignVerdict& verdict) {
    std::string out(VerdictTitle(verdict.verdict));
    if (verdict.verdict != Verdict::NoLimits && verdict.unlimited > 0)
        out += "（" + std::to_string(verdict.unlimited) + " 项未给限值）";
    return out;
}

std::string_view StatisticalTitle(bool passes) { return passes ? "统计上通过" : "统计上不通过"; }

}  // namespace zerandi::analysis
