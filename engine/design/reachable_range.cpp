/*
 * Works out, per point, the span of centre values the solved resistors can give, by evaluating
 * every combination of grid values. Each solved resistor is one axis: a fixed one has its single
 * value, any other a logarithmic grid from the series' lowest value to its highest, ten times
 * higher for the divider top. A combination at which a point fails to evaluate is skipped for that
 * point. A point that never evaluates keeps low +∞ and high −∞.
 */
#include "reachable_range.h"

#include <algorithm>
#include <cmath>

#include "typed_resistor.h"

namespace zerandi::design {

namespace {

constexpr int kValuesPerDecade = 2;

std::vector<double> Grid(double lowest, double highest) {
    // Two values per decade: 10 Ω to 10 MΩ gives 12 steps, 13 values; 10 Ω to 100 MΩ gives 15
    // values.
    const int steps = static_cast<int>(std::ceil(std::log10(highest / lowest) * kValuesPerDecade));
    std::vector<double> grid;
    for (int i = 0; i <= steps; ++i) grid.push_back(lowest * std::pow(highest / lowest, double(i) / steps));
    return grid;
}

}  // namespace

std::vector<Bounds> ReachableRanges(const VariantFormulas& formulas, const SolvePlan& plan,
                                    const SolveRequest& request) {
    const std::vector<double> series = SeriesValues(request.series, request.preferredMantissas);
    std::vector<std::pair<int, std::vector<double>>> axes;
    for (int n : SolvedResistors(plan)) {
        const auto fixed = std::find_if(request.fixed.begin(), request.fixed.end(),
                                        [n](const FixedResistor& f) { return f.resistor == n; });
        if (fixed != request.fixed.end()) axes.push_back({n, {fixed->ohms}});
        else axes.push_back({n, Grid(series.front(), series.back() * (n == plan.dividerTop ? 10 : 1))});
    }

    SymbolValues values = BindSymbols(request.inputs);
    std::vector<Bounds> ranges(formulas.points.size(), Bounds{INFINITY, -INFINITY});
    // An odometer with one digit per axis. Two free resistors with 13 and 15 values give 195
    // combinations.
    std::vector<std::size_t> at(axes.size(), 0);
    for (;;) {
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const int n = axes[a].first;
            SetResistorSymbol(values, n, axes[a].second[at[a]]);
        }
        for (std::size_t p = 0; p < formulas.points.size(); ++p) {
            const Evaluation e = formulas.points[p].centre.Evaluate(values);
            if (!e.ok()) continue;
            ranges[p].low = std::min(ranges[p].low, e.value);
            ranges[p].high = std::max(ranges[p].high, e.value);
        }
        std::size_t a = 0;
        while (a < at.size() && ++at[a] == axes[a].second.size()) at[a++] = 0;
        if (a == at.size()) break;
    }
    return ranges;
}

}  // namespace zerandi::design
