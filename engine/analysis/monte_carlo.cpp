#include "monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "random_source.h"

namespace zerandi::analysis {

namespace {

constexpr std::uint64_t kProgressStep = 1 << 14;

// The values at 0-based ranks r and r + 1 of the data in the order `before`,
// from a heap of the r + 2 first: one pass, no copy of the data.
template <class Before>
std::pair<double, double> RanksFromStart(const std::vector<double>& data, std::size_t r, Before before) {
    const std::size_t keep = std::min(r + 2, data.size());
    std::vector<double> heap(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(keep));
    std::make_heap(heap.begin(), heap.end(), before);
    for (std::size_t i = keep; i < data.size(); ++i) {
        if (!before(data[i], heap.front())) continue;
        std::pop_heap(heap.begin(), heap.end(), before);
        heap.back() = data[i];
        std::push_heap(heap.begin(), heap.end(), before);
    }
    std::sort(heap.begin(), heap.end(), before);
    return {heap[r], heap[std::min(r + 1, keep - 1)]};
}

}  // namespace

double Quantile(const std::vector<double>& data, double p) {
    const double position = p * static_cast<double>(data.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(below);
    if (p <= 0.5) {
        const auto [low, high] = RanksFromStart(data, below, std::less<double>());
        return low + (high - low) * fraction;
    }
    // Counted from the top, the value at `below` has rank n − 1 − below.
    const std::size_t fromTop = data.size() - 1 - below;
    if (fromTop == 0) return RanksFromStart(data, 0, std::greater<double>()).first;
    const auto [aboveIt, atBelow] = RanksFromStart(data, fromTop - 1, std::greater<double>());
    return atBelow + (aboveIt - atBelow) * fraction;
}

namespace {

Histogram MakeHistogram(const std::vector<double>& data, double minimum, double maximum, int bins,
                        std::vector<HistogramMark> marks) {
    Histogram h;
    h.marks = std::move(marks);
    h.low = minimum;
    h.high = maximum;
    const double span = maximum - minimum;
    for (const HistogramMark& m : h.marks) {
        if (!std::isfinite(m.value) || m.value < minimum - span || m.value > maximum + span) continue;
        h.low = std::min(h.low, m.value);
        h.high = std::max(h.high, m.value);
    }
    if (bins <= 0 || data.empty()) return h;
    h.counts.assign(static_cast<std::size_t>(bins), 0);
    const double width = h.high - h.low;
    for (double v : data) {
        std::size_t bin = 0;
        if (width > 0) {
            bin = static_cast<std::size_t>((v - h.low) / width * bins);
            bin = std::min(bin, static_cast<std::size_t>(bins - 1));
        }
        ++h.counts[bin];
    }
    return h;
}

void Summarise(const std::vector<double>& data, SampleStatistics& s, int bins, std::vector<HistogramMark> marks) {
    if (data.empty()) {
        s.histogram.marks = std::move(marks);
        return;
    }
    double sum = 0;
    for (double v : data) sum += v;
    s.mean = sum / static_cast<double>(data.size());
    double squares = 0;
    for (double v : data) squares += (v - s.mean) * (v - s.mean);
    s.sigma = data.size() > 1 ? std::sqrt(squares / static_cast<double>(data.size() - 1)) : 0;
    const auto [lo, hi] = std::minmax_element(data.begin(), data.end());
    s.minimum = *lo;
    s.maximum = *hi;
    s.histogram = MakeHistogram(data, s.minimum, s.maximum, bins, std::move(marks));
    s.p00135 = Quantile(data, 0.00135);
    s.p99865 = Quantile(data, 0.99865);
}

void Draw(const Quantity& q, Distribution distribution, RandomSource& random, double* slots) {
    double v;
    if (distribution == Distribution::Uniform) {
        v = random.Uniform(q.low, q.high);
    } else {
        do v = q.mean + q.sigma * random.StandardNormal();
        while (v < q.low || v > q.high);
    }
    slots[q.slot] = v;
}

}  // namespace

MonteCarloRun RunMonteCarlo(const ToleranceModel& model, const std::vector<TripFunction>& functions,
                            const MonteCarloOptions& options, const RunControl& control,
                            const std::vector<std::vector<HistogramMark>>* marks) {
    MonteCarloRun run;
    run.seed = options.seed;
    run.distribution = options.distribution;
    run.functions.resize(functions.size());

    // Each point program runs once per sample; functions combine the results.
    std::vector<const ModelProgram*> programs;
    std::vector<std::vector<std::pair<std::size_t, double>>> terms(functions.size());
    for (std::size_t f = 0; f < functions.size(); ++f) {
        for (const TripFunction::Term& t : functions[f].Terms()) {
            auto found = std::find(programs.begin(), programs.end(), t.program);
            if (found == programs.end()) found = programs.insert(programs.end(), t.program);
            terms[f].emplace_back(static_cast<std::size_t>(found - programs.begin()), t.weight);
        }
    }

    std::vector<std::vector<double>> values(functions.size());
    for (auto& v : values) v.reserve(options.samples);
    std::vector<double> slots = model.nominalSlots;
    std::vector<Evaluation> results(programs.size());
    RandomSource random(options.seed);

    std::uint64_t drawn = 0;
    for (; drawn < options.samples; ++drawn) {
        if (drawn % kProgressStep == 0 && drawn > 0) {
            if (control.Cancelled()) {
                run.cancelled = true;
                break;
            }
            control.Report(static_cast<double>(drawn) / static_cast<double>(options.samples));
        }
        for (const Quantity& q : model.quantities) Draw(q, options.distribution, random, slots.data());
        for (std::size_t p = 0; p < programs.size(); ++p) results[p] = programs[p]->Evaluate(slots.data());
        for (std::size_t f = 0; f < functions.size(); ++f) {
            double sum = 0;
            bool ok = true;
            for (const auto& [p, weight] : terms[f]) {
                ok = ok && results[p].ok();
                sum += weight * results[p].value;
            }
            if (ok) values[f].push_back(sum);
            else ++run.functions[f].faults;
        }
    }
    for (std::size_t f = 0; f < functions.size(); ++f) {
        run.functions[f].samples = drawn;
        Summarise(values[f], run.functions[f], options.histogramBins, marks ? (*marks)[f] : std::vector<HistogramMark>{});
    }
    control.Report(1.0);
    return run;
}

}  // namespace zerandi::analysis
