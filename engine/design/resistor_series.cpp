#include "resistor_series.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace zerandi::design {

namespace {

// The three oldest series are historical tables, not the rounded geometric
// sequence (that would give 2.6, 2.9, 3.2, 3.5, 4.2 … where the table has
// 2.7, 3.0, 3.3, 3.6, 4.3), so they are typed out.
constexpr std::array<int, 6> kE6{100, 150, 220, 330, 470, 680};
constexpr std::array<int, 12> kE12{100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};
constexpr std::array<int, 24> kE24{100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                   330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};

// E48, E96 and E192 are 10^(i/n) rounded to three digits, with the one
// exception of the published E192 table: 10^(185/192) = 9.194… is listed as
// 9.20, not 9.19.
template <std::size_t N>
std::array<int, N> GeometricSeries() {
    std::array<int, N> m{};
    for (std::size_t i = 0; i < N; ++i)
        m[i] = static_cast<int>(std::lround(std::pow(10.0, 2.0 + static_cast<double>(i) / static_cast<double>(N))));
    if constexpr (N == 192) m[185] = 920;
    return m;
}

const std::array<int, 48> kE48 = GeometricSeries<48>();
const std::array<int, 96> kE96 = GeometricSeries<96>();
const std::array<int, 192> kE192 = GeometricSeries<192>();

struct SeriesEntry {
    ESeries series;
    std::string_view name;
    std::span<const int> mantissas;
};

const std::array<SeriesEntry, 6>& SeriesTable() {
    static const std::array<SeriesEntry, 6> table{{
        {ESeries::E6, "E6", kE6},
        {ESeries::E12, "E12", kE12},
        {ESeries::E24, "E24", kE24},
        {ESeries::E48, "E48", kE48},
        {ESeries::E96, "E96", kE96},
        {ESeries::E192, "E192", kE192},
    }};
    return table;
}

const SeriesEntry& EntryOf(ESeries series) { return SeriesTable()[static_cast<std::size_t>(series)]; }

// Mantissa m (100 … 999) in the decade starting at 10^exponent, as the double
// nearest the decimal value: integers are exact, 10.2 R is 102 / 10.
double Ohms(int mantissa, int exponent) {
    const int shift = exponent - 2;
    if (shift >= 0) return mantissa * std::pow(10.0, shift);
    return mantissa / std::pow(10.0, -shift);
}

}  // namespace

std::string_view SeriesName(ESeries series) { return EntryOf(series).name; }

std::optional<ESeries> ParseSeriesName(std::string_view text) {
    for (const SeriesEntry& e : SeriesTable()) {
        if (text.size() == e.name.size() && std::toupper(static_cast<unsigned char>(text[0])) == 'E' &&
            text.substr(1) == e.name.substr(1))
            return e.series;
    }
    return std::nullopt;
}

std::span<const int> SeriesMantissas(ESeries series) { return EntryOf(series).mantissas; }

std::vector<double> SeriesValues(ESeries series, std::span<const int> preferredMantissas) {
    const auto kept = [&](int m) {
        return preferredMantissas.empty() ||
               std::find(preferredMantissas.begin(), preferredMantissas.end(), m) != preferredMantissas.end();
    };
    std::vector<double> values;
    for (int exponent = 1; exponent < 7; ++exponent) {
        for (int m : SeriesMantissas(series))
            if (kept(m)) values.push_back(Ohms(m, exponent));
    }
    if (kept(100)) values.push_back(kHighestOhms);
    return values;
}

std::optional<int> MantissaOf(double value) {
    if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
    const int exponent = static_cast<int>(std::floor(std::log10(value)));
    const double scaled = value * std::pow(10.0, 2 - exponent);
    const double rounded = std::round(scaled);
    if (std::abs(scaled - rounded) > 1e-6 * rounded) return std::nullopt;
    int m = static_cast<int>(rounded);
    if (m == 1000) m = 100;  // log10 landed just below a power of ten
    if (m < 100 || m > 999) return std::nullopt;
    return m;
}

std::optional<int> CheckPreferred(ESeries series, std::span<const int> preferredMantissas) {
    const std::span<const int> all = SeriesMantissas(series);
    for (int m : preferredMantissas)
        if (std::find(all.begin(), all.end(), m) == all.end()) return m;
    return std::nullopt;
}

}  // namespace zerandi::design
