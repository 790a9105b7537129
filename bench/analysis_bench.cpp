// Figures for the design analysis: a million Monte Carlo samples of the
// largest variant on one thread (uniform and normal draws) with every part
// toleranced on its own, ten million with the memory they take, the
// guaranteed range of every function of that variant (the aim: under
// 20 ms) and of a non-monotonic hysteresis, the exhaustive corner search, and
// a whole default analysis. Prints figures only.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/analysis/corner_search.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/guaranteed_range.h"
#include "engine/analysis/monte_carlo.h"

namespace zerandi::analysis {
namespace {

DesignInputs TypicalInputs() {
    DesignInputs in;
    for (const auto& [field, value] : {std::pair{NumField::T1, 2.5},
                                       {NumField::U1, 1.0},
                                       {NumField::T2, 14.4},
                                       {NumField::U2, 15.0},
                                       {NumField::G2, 15.6},
                                       {NumField::T5, 47.0},
                                       {NumField::T6, 10.0},
                                       {NumField::T7, 10.0},
                                       {NumField::T8, 10.0},
                                       {NumField::T9, 100.0},
                                       {NumField::T10, 2.0},
                                       {NumField::T12, 12.0},
                                       {NumField::T13, 11.4}})
        in.Set(field, value);
    return in;
}

// Every resistor with a tolerance and a temperature coefficient of its own,
// the reference drifting, the transistor and diode drops spread.
ToleranceSettings EverySpread() {
    ToleranceSettings s;
    s.vbeSpread = 0.05;
    s.diodeDropSpread = 0.05;
    for (int n = 0; n < kToleratedResistors; ++n) {
        s.partTolerancePercent[static_cast<std::size_t>(n)] = 0.1 * (n + 1);
        s.temperatureCoefficientPpm[static_cast<std::size_t>(n)] = 25.0 * (n + 1);
    }
    return s;
}

// The process's peak resident memory so far, in bytes.
double PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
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
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(options.samples));
}
BENCHMARK_CAPTURE(MonteCarloMillion, uniform, Distribution::Uniform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MonteCarloMillion, normal, Distribution::Normal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run's memory does not grow with the samples: the peak resident memory
// the process gains over a run of 1 M and then of 10 M samples.
void MonteCarloMemory(benchmark::State& state) {
    const ToleranceModel model = LargestModel();
    const auto functions = TripFunction::All(model);
    const MonteCarloOptions options{.samples = static_cast<std::size_t>(state.range(0)), .seed = 1};
    const double before = PeakMemory();
    for (auto _ : state) benchmark::DoNotOptimize(RunMonteCarlo(model, functions, options));
    state.counters["peak_gain_MiB"] = (PeakMemory() - before) / (1 << 20);
    state.counters["bytes_per_sample"] = (PeakMemory() - before) / static_cast<double>(options.samples);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(options.samples));
}
BENCHMARK(MonteCarloMemory)->Arg(1000000)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The guaranteed range of every function (points and hysteresis) of the
// largest variant: interval arithmetic on the formulas, branch and bound.
void GuaranteedRangeLargest(benchmark::State& state) {
    const ToleranceModel model = LargestModel();
    const auto functions = TripFunction::All(model);
    std::size_t boxes = 0;
    bool rigorous = true;
    for (auto _ : state) {
        boxes = 0;
        for (const TripFunction& f : functions) {
            const GuaranteedRange r = SearchGuaranteed(model, f);
            boxes += r.boxes;
            rigorous = rigorous && r.Rigorous();
        }
    }
    state.SetLabel("variant " + std::to_string(model.family) + "-" + std::to_string(model.variant) + ", " +
                   std::to_string(model.quantities.size()) + " quantities, " + std::to_string(boxes) + " boxes, " +
                   (rigorous ? "all rigorous" : "not all rigorous"));
}
BENCHMARK(GuaranteedRangeLargest)->Unit(benchmark::kMillisecond);

// A hysteresis whose maximum lies inside the tolerance box (PFC at ±20 %).
void GuaranteedRangeInsideTheBox(benchmark::State& state) {
    DesignInputs in = TypicalInputs();
    for (const auto& [field, value] : {std::pair{NumField::T5, 5.0},
                                       {NumField::T6, 10.0},
                                       {NumField::T7, 5.0},
                                       {NumField::T8, 10.0},
                                       {NumField::T9, 5.0}})
        in.Set(field, value);
    ToleranceSettings s;
    s.resistorTolerancePercent = 20;
    const ToleranceModel model = BuildToleranceModel(6, 1, in, s);
    const TripFunction hysteresis = TripFunction::All(model).back();
    GuaranteedRange r;
    for (auto _ : state) r = SearchGuaranteed(model, hysteresis);
    state.SetLabel(std::to_string(r.boxes) + " boxes, " + (r.Rigorous() ? "rigorous" : "not rigorous"));
}
BENCHMARK(GuaranteedRangeInsideTheBox)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseDesign(model.family, model.variant, TypicalInputs(), options));
}
BENCHMARK(DefaultAnalysisLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zerandi::analysis

BENCHMARK_MAIN();
