// Times the whole calculation behind the compute button (ComputeReport) for
// each of the 23 variants, its two halves (Calculate, FormatReport), and
// FormatResultNumber over a spread of values, and reading a JSON object
// 100 000 members wide. Prints figures only.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/json_value.h"
#include "engine/catalogue.h"
#include "engine/number_format.h"
#include "engine/report.h"
#include "handwritten_reports.h"

namespace zerandi {
namespace {

// Inputs of a realistic design: the worked example of each family's Parts.
DesignInputs TypicalInputs() {
    DesignInputs in;
    in.Set(NumField::T1, 2.5);
    in.Set(NumField::U1, 1);
    in.Set(NumField::T2, 14.4);
    in.Set(NumField::U2, 15);
    in.Set(NumField::G2, 15.6);
    in.Set(NumField::T5, 10);
    in.Set(NumField::T6, 20);
    in.Set(NumField::T7, 10);
    in.Set(NumField::T8, 47);
    in.Set(NumField::T9, 100);
    in.Set(NumField::T10, 2);
    in.Set(NumField::T12, 12);
    in.Set(NumField::T13, 11.4);
    return in;
}

std::string PairLabel(int picture) {
    const FamilyVariant fv = VariantOfPicture(picture);
    return std::to_string(fv.family) + "-" + std::to_string(fv.variant);
}

void BM_ComputeReport(benchmark::State& state) {
    const FamilyVariant fv = VariantOfPicture(static_cast<int>(state.range(0)));
    const DesignInputs in = TypicalInputs();
    for (auto _ : state) {
        ReportResult r = ComputeReport(fv.family, fv.variant, in);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(PairLabel(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ComputeReport)->DenseRange(1, kPictureCount);

void BM_Calculate(benchmark::State& state) {
    const FamilyVariant fv = VariantOfPicture(static_cast<int>(state.range(0)));
    const DesignInputs in = TypicalInputs();
    for (auto _ : state) {
        Calculation c = Calculate(fv.family, fv.variant, in);
        benchmark::DoNotOptimize(c);
    }
    state.SetLabel(PairLabel(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Calculate)->DenseRange(1, kPictureCount);

void BM_FormatReport(benchmark::State& state) {
    const FamilyVariant fv = VariantOfPicture(static_cast<int>(state.range(0)));
    const Calculation c = Calculate(fv.family, fv.variant, TypicalInputs());
    for (auto _ : state) {
        std::string text = FormatReport(c);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(PairLabel(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FormatReport)->Arg(1)->Arg(13);  // three lines; eight lines

// The engine's report beside the same report written out by hand, for the
// two variants with the longest formulas: the ratio of the two lines is the
// cost of the table-driven evaluation and report assembly.
void BM_ReportEngine(benchmark::State& state) {
    const FamilyVariant fv = VariantOfPicture(static_cast<int>(state.range(0)));
    const DesignInputs in = TypicalInputs();
    for (auto _ : state) {
        ReportResult r = ComputeReport(fv.family, fv.variant, in);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(PairLabel(static_cast<int>(state.range(0))) + " engine");
}

void BM_ReportHandwritten(benchmark::State& state) {
    const int picture = static_cast<int>(state.range(0));
    const DesignInputs in = TypicalInputs();
    const auto report = picture == 13 ? bench::HandwrittenReport13 : bench::HandwrittenReport18;
    for (auto _ : state) {
        std::string text = report(in);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(PairLabel(picture) + " hand-written floor");
}
BENCHMARK(BM_ReportEngine)->Arg(13);
BENCHMARK(BM_ReportHandwritten)->Arg(13);
BENCHMARK(BM_ReportEngine)->Arg(18);
BENCHMARK(BM_ReportHandwritten)->Arg(18);

// All 23 reports, one after the other: the per-iteration time divided by 23 is
// the mean cost of one report.
void BM_ComputeReportAllVariants(benchmark::State& state) {
    const DesignInputs in = TypicalInputs();
    for (auto _ : state) {
        for (int k = 1; k <= kPictureCount; ++k) {
            const FamilyVariant fv = VariantOfPicture(k);
            ReportResult r = ComputeReport(fv.family, fv.variant, in);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictureCount);
}
BENCHMARK(BM_ComputeReportAllVariants);

// A spread of values: every magnitude the reports show, both signs, values
// that round up across a power of ten, zero, subnormal and huge.
std::vector<double> Spread() {
    std::vector<double> v = {0.0,       -0.0,  0.004,   -0.006, 0.125, 2.675, 9.995, 9999.4,   9999.6,
                             12345.678, 19996, 99999.5, 5e4,    2.5e9, 1e16,  -35.5, 4.9e-324, 1.7976931348623157e308};
    for (double x = 1.234567e-5; x < 1e13; x *= 3.7) {
        v.push_back(x);
        v.push_back(-x * 1.01);
    }
    return v;
}

void BM_FormatResultNumber(benchmark::State& state) {
    const std::vector<double> values = Spread();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = FormatResultNumber(values[i]);
        benchmark::DoNotOptimize(s);
        if (++i == values.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(values.size()) + " values in turn");
}
BENCHMARK(BM_FormatResultNumber);

void BM_FormatResultNumberTypical(benchmark::State& state) {
    const double values[] = {9.048749999999998, 9.474276375, 8.635692624999997, 6800, 21.12345, 13.75};
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = FormatResultNumber(values[i]);
        benchmark::DoNotOptimize(s);
        if (++i == std::size(values)) i = 0;
    }
}
BENCHMARK(BM_FormatResultNumberTypical);

// A design file's reader on an object of 100 000 members: each name is
// checked against those before it, which must not cost more as they grow.
void BM_ParseWideJson(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; i < 100000; ++i) text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text.back() = '}';
    for (auto _ : state) {
        JsonParseResult r = ParseJson(text);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ParseWideJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zerandi

BENCHMARK_MAIN();
