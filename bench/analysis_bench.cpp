// Figures for the design analysis: a million Monte Carlo samples of the
// largest variant on one thread (uniform and normal draws), the exhaustive
// corner search, and a whole default analysis. Prints figures only.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/analysis/corner_search.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/monte_carlo.h"

namespace zerandi::analysis {
namespace {

DesignInputs TypicalInputs() {
    DesignInputs in;
    for (const auto& [field, value] : {std::pair{NumField::T1, 2.5}, {NumField::U1, 1.0}, {NumField::T2, 14.4},
                                       {NumField::U2, 15.0}, {NumField::G2, 15.6}, {NumField::T5, 47.0},
                                       {NumField::T6, 10.0}, {NumField::T7, 10.0}, {NumField::T8, 10.0},
                                       {NumField::T9, 100.0}, {NumField::T10, 2.0}, {NumField::T12, 12.0},
                                       {NumField::T13, 11.4}})
        in.Set(field, value);
    return in;
}

ToleranceSettings EverySpread() {
    ToleranceSettings s;
    s.vbeSpread = 0.05;
    s.diodeDropSpread = 0.05;
    return s;
}

std::size_t Instructions(const ToleranceModel& m) {
    std::size_t n = 0;
    for (const VariantFormulas& v : FormulaTable())
        if (v.family == m.family && v.variant == m.variant)
            for (const PointFormulas& p : v.points) n += p.centre.Nodes().size();
    return n;
}

// The variant with the most toleranced quantities, then the longest formulas.
ToleranceModel LargestModel() {
    ToleranceModel best;
    for (const VariantFormulas& v : FormulaTable()) {
        ToleranceModel m = BuildToleranceModel(v.family, v.variant, TypicalInputs(), EverySpread());
        if (best.points.empty() || m.quantities.size() > best.quantities.size() ||
            (m.quantities.size() == best.quantities.size() && Instructions(m) > Instructions(best)))
            best = std::move(m);
    }
    return best;
}

void MonteCarloMillion(benchmark::State& state, Distribution distribution) {
    const ToleranceModel model = LargestModel();
    const auto functions = TripFunction::All(model);
    const MonteCarloOptions options{.samples = 1000000, .seed = 1, .distribution = distribution};
    for (auto _ : state) benchmark::DoNotOptimize(RunMonteCarlo(model, functions, options));
    state.SetLabel("variant " + std::to_string(model.family) + "-" + std::to_string(model.variant) + ", " +
                   std::to_string(model.quantities.size()) + " quantities, " + std::to_string(functions.size()) +
                   " distributions");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * options.samples));
}
BENCHMARK_CAPTURE(MonteCarloMillion, uniform, Distribution::Uniform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MonteCarloMillion, normal, Distribution::Normal)->Unit(benchmark::kMillisecond)->UseRealTime();

void CornerSearchLargest(benchmark::State& state) {
    const ToleranceModel model = LargestModel();
    const auto functions = TripFunction::All(model);
    std::uint32_t corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (const TripFunction& f : functions) corners += SearchCorners(model, f).corners;
    }
    state.SetLabel(std::to_string(corners) + " corners over " + std::to_string(functions.size()) + " functions");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corners));
}
BENCHMARK(CornerSearchLargest)->Unit(benchmark::kMicrosecond);

// Everything but Monte Carlo, for every variant in turn.
void CornersAndSpreadAllVariants(benchmark::State& state) {
    AnalysisOptions options;
    options.tolerances = EverySpread();
    options.runMonteCarlo = false;
    const DesignInputs inputs = TypicalInputs();
    for (auto _ : state)
        for (const VariantFormulas& v : FormulaTable())
            benchmark::DoNotOptimize(AnalyseDesign(v.family, v.variant, inputs, options));
}
BENCHMARK(CornersAndSpreadAllVariants)->Unit(benchmark::kMicrosecond);

// The default analysis a window or the command line runs: 100 000 samples.
void DefaultAnalysisLargest(benchmark::State& state) {
    const ToleranceModel model = LargestModel();
    AnalysisOptions options;
    options.tolerances = EverySpread();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseDesign(model.family, model.variant, TypicalInputs(), options));
}
BENCHMARK(DefaultAnalysisLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zerandi::analysis

BENCHMARK_MAIN();
