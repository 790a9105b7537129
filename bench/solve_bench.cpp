// Times the design-from-target search over E96 across six decades (577
// values): a one-target divider and every hysteretic circuit with three
// resistors to choose, ranked by nominal error; then the same ranked by the
// guaranteed error over every tolerance, which works out the guaranteed
// range of as many proposals as it takes; then the exhaustive PFC search over
// E96 and E192. Prints figures only (bench/figures.sh gathers them); the aim
// is well under 100 ms per E96 search, under 1 s and 3 s for the exhaustive
// ones.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/design/target_solver.h"

namespace zerandi::design {
namespace {

struct Case {
    int family;
    int variant;
    std::vector<double> targets;
};

// Targets each circuit reaches with VREF 2.5 V, VCC/VOH/VOFF 12 V and the
// other resistors at 1 K.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {1, 2, {12}},     {3, 2, {1.2}},    {4, 1, {15, 16}},   {4, 2, {14, 15}},
        {4, 3, {9, 10}},  {4, 4, {10, 12}}, {4, 5, {15, 17}},   {5, 1, {12, 10}},
        {5, 2, {12, 10}}, {5, 3, {10, 9}},  {6, 1, {380, 400}}, {8, 1, {8000, 6000}},
    };
    return cases;
}

SolveRequest RequestFor(const Case& c) {
    SolveRequest r;
    r.family = c.family;
    r.variant = c.variant;
    r.targets = c.targets;
    r.series = ESeries::E96;
    r.inputs.Set(NumField::T1, 2.5);
    r.inputs.Set(NumField::U1, 1);
    r.inputs.Set(NumField::T12, 12);
    r.inputs.Set(NumField::T13, 11);
    return r;
}

void BM_SolveE96(benchmark::State& state) {
    const Case& c = Cases()[static_cast<std::size_t>(state.range(0))];
    SolveRequest request = RequestFor(c);
    request.rankByGuaranteedError = false;
    state.SetLabel(std::to_string(c.family) + "-" + std::to_string(c.variant));
    std::size_t proposals = 0;
    for (auto _ : state) {
        const SolveOutcome out = Solve(request);
        proposals = out.proposals.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["proposals"] = static_cast<double>(proposals);
}
BENCHMARK(BM_SolveE96)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_SolveE96ByGuaranteedError(benchmark::State& state) {
    const Case& c = Cases()[static_cast<std::size_t>(state.range(0))];
    const SolveRequest request = RequestFor(c);
    state.SetLabel(std::to_string(c.family) + "-" + std::to_string(c.variant));
    for (auto _ : state) benchmark::DoNotOptimize(Solve(request));
}
BENCHMARK(BM_SolveE96ByGuaranteedError)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// The exhaustive three-resistor search of the PFC over-voltage detector
// (425 / 435 V, default limits) with every proposal's hysteresis proven:
// aimed at under 1 s over E96 and under 3 s over E192.
void BM_ExhaustivePfcWithProvenHysteresis(benchmark::State& state) {
    SolveRequest request = RequestFor({6, 1, {425, 435}});
    request.series = state.range(0) == 96 ? ESeries::E96 : ESeries::E192;
    state.SetLabel(std::string(SeriesName(request.series)) + " 6-1");
    std::size_t proposals = 0, apart = 0;
    for (auto _ : state) {
        const SolveOutcome out = Solve(request);
        proposals = out.proposals.size();
        apart = 0;
        for (const Proposal& p : out.proposals) apart += p.overlap == Overlap::Apart ? 1u : 0u;
        benchmark::DoNotOptimize(out);
    }
    state.counters["proposals"] = static_cast<double>(proposals);
    state.counters["proven_apart"] = static_cast<double>(apart);
}
BENCHMARK(BM_ExhaustivePfcWithProvenHysteresis)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);

// Requests whose search cost once grew steeply (strings tried at every
// length, a long list, a family whose candidates filled gigabytes, designs
// tied where their points meet), each with its aim: top 10 within 0.5 s over
// E96 and 2 s over E192, top 100 within 3 s over E96, the tied one within
// 1 s, and none over 200 MB. Run one per process for its memory
// (bench/figures.sh does).
struct Aimed {
    int family, variant;
    std::vector<double> targets;
    const char* inputs;  // "T1=2.5 U1=1", over the initial values
};

const std::vector<Aimed>& AimedRequests() {
    static const std::vector<Aimed> requests{
        {1, 3, {181.3}, "T1=1.24 U1=0.5"},
        {7, 1, {188.4, 175.8}, "T1=2.5 U1=1 T7=1 T8=1"},
        {6, 1, {109, 184.3}, "T1=2.5 U1=1 T7=10 T8=10"},
        {4, 3, {18.05, 18.37}, "T1=2.5 U1=1 T5=10 T6=20"},
        {8, 1, {1911, 1450}, ""},
        {4, 4, {10, 12}, "T1=2.5"},
    };
    return requests;
}

DesignInputs Assigned(const std::string& assignments) {
    DesignInputs in;
    std::istringstream words(assignments);
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (const auto f = FindNumField(word.substr(0, eq))) in.Set(*f, std::stod(word.substr(eq + 1)));
    }
    return in;
}

double PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// Arguments: the request, the series (24, 96, 192), the number of proposals.
void SearchAims(benchmark::State& state) {
    const Aimed& a = AimedRequests()[static_cast<std::size_t>(state.range(0))];
    SolveRequest request;
    request.family = a.family;
    request.variant = a.variant;
    request.targets = a.targets;
    request.inputs = Assigned(a.inputs);
    request.series = state.range(1) == 24 ? ESeries::E24 : state.range(1) == 96 ? ESeries::E96 : ESeries::E192;
    request.top = static_cast<int>(state.range(2));
    state.SetLabel(std::to_string(a.family) + "-" + std::to_string(a.variant) + " " +
                   std::string(SeriesName(request.series)) + " top " + std::to_string(request.top));
    const double before = PeakMemory();
    for (auto _ : state) benchmark::DoNotOptimize(Solve(request));
    state.counters["peak_MiB"] = PeakMemory() / (1 << 20);
    state.counters["peak_gain_MiB"] = (PeakMemory() - before) / (1 << 20);
}
BENCHMARK(SearchAims)
    ->Args({0, 96, 10})->Args({0, 192, 10})
    ->Args({1, 96, 10})->Args({1, 192, 10})
    ->Args({2, 96, 10})->Args({2, 192, 10})
    ->Args({3, 96, 10})->Args({3, 192, 10})->Args({3, 96, 1})->Args({3, 96, 100})
    ->Args({4, 96, 10})->Args({4, 192, 10})
    ->Args({5, 24, 10})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zerandi::design

BENCHMARK_MAIN();
