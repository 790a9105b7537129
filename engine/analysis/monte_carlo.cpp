#include "monte_carlo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "random_source.h"

namespace zerandi::analysis {

namespace {

constexpr std::size_t kLanes = ModelProgram::kLanes;
constexpr std::uint64_t kProgressStep = 1 << 14;  // a whole number of batches
static_assert(kProgressStep % kLanes == 0);
constexpr double kLowTail = 0.00135, kHighTail = 0.99865;

// Where Quantile(data, p) reads: the order statistic below position
// p × (n − 1), counted from the bottom, and the fraction towards the next.
std::pair<std::size_t, double> Position(std::uint64_t n, double p) {
    const double position = p * static_cast<double>(n - 1);
    const auto below = static_cast<std::size_t>(position);
    return {below, position - static_cast<double>(below)};
}

// The `keep` values first in the order `before` of all that are offered.
template <class Before>
class Tail {
public:
    explicit Tail(std::size_t keep) : keep_(keep) { heap_.reserve(keep); }

    void Offer(double v) {
        if (heap_.size() < keep_) {
            heap_.push_back(v);
            std::push_heap(heap_.begin(), heap_.end(), before_);
        } else if (before_(v, heap_.front())) {
            std::pop_heap(heap_.begin(), heap_.end(), before_);
            heap_.back() = v;
            std::push_heap(heap_.begin(), heap_.end(), before_);
        }
    }
    // The kept values in order, first first.
    std::vector<double> Sorted() const {
        std::vector<double> sorted = heap_;
        std::sort(sorted.begin(), sorted.end(), before_);
        return sorted;
    }

private:
    std::size_t keep_;
    Before before_;
    std::vector<double> heap_;
};

// Quantile(data, p) of n values read from those at its low end: `smallest`
// holds, in ascending order, at least the order statistics it reads.
double FromBottom(const std::vector<double>& smallest, std::uint64_t n, double p) {
    const auto [below, fraction] = Position(n, p);
    const double a = smallest[below], b = smallest[std::min(below + 1, smallest.size() - 1)];
    return a + (b - a) * fraction;
}

// The same from the high end: `largest` in descending order. Counted from
// the top, the value at `below` has rank n − 1 − below.
double FromTop(const std::vector<double>& largest, std::uint64_t n, double p) {
    const auto [below, fraction] = Position(n, p);
    const std::size_t fromTop = static_cast<std::size_t>(n - 1) - below;
    if (fromTop == 0) return largest[0];
    const double atBelow = largest[fromTop], above = largest[fromTop - 1];
    return atBelow + (above - atBelow) * fraction;
}

// The histogram's bins, their range fixed before counting (Histogram).
class HistogramFill {
public:
    HistogramFill(int bins, std::vector<HistogramMark> marks, std::optional<std::pair<double, double>> range)
        : bins_(std::max(bins, 0)) {
        h_.marks = std::move(marks);
        if (range && std::isfinite(range->first) && std::isfinite(range->second)) Decide(range->first, range->second);
    }

    void Add(double v) {
        if (!decided_) {
            pilot_.push_back(v);
            if (pilot_.size() == kHistogramPilot) DecideFromPilot(true);
            return;
        }
        Count(v);
    }

    Histogram Finish() {
        if (!decided_ && !pilot_.empty()) DecideFromPilot(false);
        return std::move(h_);
    }

private:
    // The range widened to the marks that lie within one span of it.
    void Decide(double low, double high) {
        h_.low = low;
        h_.high = high;
        const double span = high - low;
        for (const HistogramMark& m : h_.marks) {
            if (!std::isfinite(m.value) || m.value < low - span || m.value > high + span) continue;
            h_.low = std::min(h_.low, m.value);
            h_.high = std::max(h_.high, m.value);
        }
        decided_ = true;
        if (bins_ > 0) h_.counts.assign(static_cast<std::size_t>(bins_), 0);
        const double width = h_.high - h_.low;
        binsPerUnit_ = width > 0 ? bins_ / width : 0;
        for (double v : pilot_) Count(v);
        pilot_.clear();
        pilot_.shrink_to_fit();
    }

    // More samples to come: leave room beyond what the first ones reached.
    void DecideFromPilot(bool moreToCome) {
        const auto [lo, hi] = std::minmax_element(pilot_.begin(), pilot_.end());
        const double margin = moreToCome ? (*hi - *lo) / 8 : 0;
        Decide(*lo - margin, *hi + margin);
    }

    void Count(double v) {
        if (h_.counts.empty()) return;
        if (v < h_.low) {
            ++h_.below;
            return;
        }
        if (v > h_.high) {
            ++h_.above;
            return;
        }
        const auto bin = static_cast<std::size_t>((v - h_.low) * binsPerUnit_);
        ++h_.counts[std::min(bin, h_.counts.size() - 1)];
    }

    int bins_;
    double binsPerUnit_ = 0;
    Histogram h_;
    bool decided_ = false;
    std::vector<double> pilot_;
};

// Everything one function's statistics need, updated sample by sample.
class FunctionStream {
public:
    FunctionStream(std::uint64_t samples, int bins, const FunctionRunSettings& settings, double shift)
        : low_(Keep(samples, kLowTail)),
          high_(Keep(samples, 1 - kHighTail)),
          histogram_(bins, settings.marks, settings.range),
          limits_(settings.limits),
          shift_(shift) {}

    void Faults(std::size_t n) { faults_ += n; }

    // Values in the order drawn, each figure over all of them in turn (the
    // loops are short and simple; the sums add in the same order).
    void Add(const double* values, std::size_t n) {
        valid_ += n;
        double sum = sum_, squares = squares_, minimum = minimum_, maximum = maximum_;
        for (std::size_t i = 0; i < n; ++i) {
            const double d = values[i] - shift_;
            sum += d;
            squares += d * d;
            minimum = std::min(minimum, values[i]);
            maximum = std::max(maximum, values[i]);
        }
        sum_ = sum, squares_ = squares, minimum_ = minimum, maximum_ = maximum;
        for (std::size_t i = 0; i < n; ++i) low_.Offer(values[i]);
        for (std::size_t i = 0; i < n; ++i) high_.Offer(values[i]);
        for (std::size_t i = 0; i < n; ++i) histogram_.Add(values[i]);
        if (limits_)
            for (std::size_t i = 0; i < n; ++i) inSpec_ += limits_->Contains(values[i]);
    }

    SampleStatistics Finish(std::uint64_t drawn) {
        SampleStatistics s;
        s.samples = drawn;
        s.faults = faults_;
        s.inSpec = inSpec_;
        s.histogram = histogram_.Finish();
        if (valid_ == 0) return s;
        const double n = static_cast<double>(valid_);
        s.mean = shift_ + sum_ / n;
        // The sums are of deviations from a value near the mean, so that the
        // squares do not drown in the mean's.
        s.sigma = valid_ > 1 ? std::sqrt(std::max(0.0, (squares_ - sum_ * sum_ / n) / (n - 1))) : 0;
        s.minimum = minimum_;
        s.maximum = maximum_;
        s.p00135 = FromBottom(low_.Sorted(), valid_, kLowTail);
        s.p99865 = FromTop(high_.Sorted(), valid_, kHighTail);
        return s;
    }

private:
    // The order statistics a percentile of up to `samples` values reads.
    static std::size_t Keep(std::uint64_t samples, double tail) {
        return static_cast<std::size_t>(std::ceil(tail * static_cast<double>(samples))) + 2;
    }

    std::uint64_t valid_ = 0, faults_ = 0, inSpec_ = 0;
    double sum_ = 0, squares_ = 0;
    double minimum_ = INFINITY, maximum_ = -INFINITY;
    Tail<std::less<double>> low_;
    Tail<std::greater<double>> high_;
    HistogramFill histogram_;
    std::optional<SpecLimits> limits_;
    double shift_;
};

// Standard normal values taken in turn, made a block at a time.
class NormalSupply {
public:
    explicit NormalSupply(RandomSource& random) : random_(random) {}

    // Draws from N(mean, sigma²) truncated to [low, high]: values outside
    // are passed over and the next one tried.
    double Truncated(double mean, double sigma, double low, double high) {
        for (;;) {
            if (next_ == kBlock) {
                random_.StandardNormals(block_.data(), kBlock);
                next_ = 0;
            }
            const double v = mean + sigma * block_[next_++];
            if (v >= low && v <= high) return v;
        }
    }

private:
    static constexpr std::size_t kBlock = 1024;
    RandomSource& random_;
    std::array<double, kBlock> block_;
    std::size_t next_ = kBlock;
};

// The slots of kLanes samples side by side (slot s of sample i at
// s × kLanes + i), the fixed ones filled once. The quantities are drawn
// sample after sample in model order, as one sample at a time would, into
// a table of their own, and then put into the slots quantity by quantity,
// each over all the samples at once.
class Batch {
public:
    explicit Batch(const ToleranceModel& model) : model_(model), lanes_(model.nominalSlots.size() * kLanes) {
        for (std::size_t s = 0; s < model.nominalSlots.size(); ++s)
            std::fill_n(lanes_.begin() + static_cast<std::ptrdiff_t>(s * kLanes), kLanes, model.nominalSlots[s]);
        const std::size_t n = model.quantities.size();
        draws_.resize(n * kLanes);
        std::vector<bool> seen(model.nominalSlots.size());
        for (const Quantity& q : model.quantities) {
            low_.push_back(q.low);
            high_.push_back(q.high);
            span_.push_back(q.high - q.low);
            mean_.push_back(q.mean);
            sigma_.push_back(q.sigma);
            const auto slot = static_cast<std::size_t>(q.slot);
            startsFromNominal_.push_back(!seen[slot] && q.apply != Apply::Set);
            seen[slot] = true;
        }
    }

    void Draw(std::size_t count, Distribution distribution, RandomSource& random, NormalSupply& normals) {
        if (distribution == Distribution::Uniform) DrawUniform(count, random);
        else DrawNormal(count, normals);
        Apply(count);
    }

    const double* Lanes() const { return lanes_.data(); }

private:
    [[gnu::noinline]] void DrawUniform(std::size_t count, RandomSource& random) {
        const std::size_t n = low_.size();
        const double *low = low_.data(), *span = span_.data();
        double* d = draws_.data();
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t q = 0; q < n; ++q) d[q * kLanes + i] = low[q] + span[q] * random.Uniform01();
    }

    [[gnu::noinline]] void DrawNormal(std::size_t count, NormalSupply& normals) {
        const std::size_t n = low_.size();
        const double *low = low_.data(), *high = high_.data(), *mean = mean_.data(), *sigma = sigma_.data();
        double* d = draws_.data();
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t q = 0; q < n; ++q)
                d[q * kLanes + i] = normals.Truncated(mean[q], sigma[q], low[q], high[q]);
    }

    void Apply(std::size_t count) {
        for (std::size_t q = 0; q < model_.quantities.size(); ++q) {
            const Quantity& quantity = model_.quantities[q];
            const auto slot = static_cast<std::size_t>(quantity.slot);
            double* lane = lanes_.data() + slot * kLanes;
            const double* d = draws_.data() + q * kLanes;
            if (startsFromNominal_[q]) std::fill_n(lane, count, model_.nominalSlots[slot]);
            switch (quantity.apply) {
            case Apply::Set: std::copy_n(d, count, lane); break;
            case Apply::Scale:
                for (std::size_t i = 0; i < count; ++i) lane[i] *= d[i];
                break;
            case Apply::Shift:
                for (std::size_t i = 0; i < count; ++i) lane[i] += d[i];
                break;
            }
        }
    }

    const ToleranceModel& model_;
    std::vector<double> lanes_;
    std::vector<double> draws_;  // quantity q of sample i at q × kLanes + i
    std::vector<double> low_, high_, span_, mean_, sigma_;
    std::vector<bool> startsFromNominal_;  // the first of its slot, and not setting it
};

// The `keep` values of the data first in the order `before`, in that order.
template <class Before>
std::vector<double> Extremes(const std::vector<double>& data, std::size_t keep) {
    Tail<Before> tail(keep);
    for (double v : data) tail.Offer(v);
    return tail.Sorted();
}

}  // namespace

double Quantile(const std::vector<double>& data, double p) {
    const std::size_t below = Position(data.size(), p).first;
    // Only the order statistics read are kept: those up to one past `below`
    // from the nearer end.
    if (p <= 0.5) return FromBottom(Extremes<std::less<double>>(data, below + 2), data.size(), p);
    return FromTop(Extremes<std::greater<double>>(data, data.size() - below), data.size(), p);
}

MonteCarloRun RunMonteCarlo(const ToleranceModel& model, const std::vector<TripFunction>& functions,
                            const MonteCarloOptions& options, const RunControl& control,
                            const std::vector<FunctionRunSettings>* settings) {
    MonteCarloRun run;
    run.seed = options.seed;
    run.distribution = options.distribution;

    // Each point program runs once per sample; functions combine the results.
    std::vector<const ModelProgram*> programs;
    std::vector<std::vector<std::pair<std::size_t, double>>> terms(functions.size());
    std::size_t depth = 1;
    for (std::size_t f = 0; f < functions.size(); ++f) {
        for (const TripFunction::Term& t : functions[f].Terms()) {
            auto found = std::find(programs.begin(), programs.end(), t.program);
            if (found == programs.end()) found = programs.insert(programs.end(), t.program);
            terms[f].emplace_back(static_cast<std::size_t>(found - programs.begin()), t.weight);
            depth = std::max(depth, static_cast<std::size_t>(t.program->StackDepth()));
        }
    }

    std::vector<FunctionStream> streams;
    const FunctionRunSettings none;
    for (std::size_t f = 0; f < functions.size(); ++f) {
        const Evaluation centre = functions[f].Evaluate(model.nominalSlots.data());
        streams.emplace_back(options.samples, options.histogramBins, settings ? (*settings)[f] : none,
                             centre.ok() ? centre.value : 0);
    }

    Batch batch(model);
    std::vector<double> stack(depth * kLanes), results(programs.size() * kLanes), sums(kLanes);
    std::vector<unsigned char> faults(programs.size() * kLanes), faulty(kLanes);
    RandomSource random(options.seed);
    NormalSupply normals(random);

    std::uint64_t drawn = 0;
    while (drawn < options.samples) {
        if (drawn % kProgressStep == 0 && drawn > 0) {
            if (control.Cancelled()) {
                run.cancelled = true;
                break;
            }
            control.Report(static_cast<double>(drawn) / static_cast<double>(options.samples));
        }
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kLanes, options.samples - drawn));
        batch.Draw(count, options.distribution, random, normals);
        for (std::size_t p = 0; p < programs.size(); ++p)
            programs[p]->EvaluateLanes(batch.Lanes(), count, stack.data(), results.data() + p * kLanes,
                                       faults.data() + p * kLanes);
        for (std::size_t f = 0; f < functions.size(); ++f) {
            std::fill_n(sums.begin(), count, 0.0);
            std::fill_n(faulty.begin(), count, 0);
            for (const auto& [p, weight] : terms[f]) {
                const double* r = results.data() + p * kLanes;
                const unsigned char* bad = faults.data() + p * kLanes;
                for (std::size_t i = 0; i < count; ++i) {
                    sums[i] += weight * r[i];
                    faulty[i] |= bad[i];
                }
            }
            if (const auto& diode = functions[f].Diode()) {
                const double* through = results.data() + terms[f][diode->through].first * kLanes;
                const double* other = results.data() + terms[f][diode->other].first * kLanes;
                for (std::size_t i = 0; i < count; ++i)
                    sums[i] += diode->weight * DiodeTermValue(*diode, through[i], other[i]);
            }
            std::size_t valid = 0;  // the values that evaluated, moved to the front
            for (std::size_t i = 0; i < count; ++i) {
                sums[valid] = sums[i];
                valid += !faulty[i];
            }
            streams[f].Faults(count - valid);
            streams[f].Add(sums.data(), valid);
        }
        drawn += count;
    }
    for (FunctionStream& stream : streams) run.functions.push_back(stream.Finish(drawn));
    control.Report(1.0);
    return run;
}

}  // namespace zerandi::analysis
