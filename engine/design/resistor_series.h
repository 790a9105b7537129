#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zerandi::design {

// The standard preferred-number series for resistors.
enum class ESeries { E6, E12, E24, E48, E96, E192 };

inline constexpr ESeries kAllSeries[] = {ESeries::E6,  ESeries::E12, ESeries::E24,
                                         ESeries::E48, ESeries::E96, ESeries::E192};

std::string_view SeriesName(ESeries series);               // "E24"
std::optional<ESeries> ParseSeriesName(std::string_view);  // "E24" or "e24"

// One decade of the series as three-digit mantissas 100 … 999, ascending:
// E24 gives 100, 110, 120, 130, 150, …, 910.
std::span<const int> SeriesMantissas(ESeries series);

// Every decade from 10 ohms up to and including 10 megohms.
inline constexpr double kLowestOhms = 10;
inline constexpr double kHighestOhms = 10e6;

// Resistances of the series in ohms, ascending, each the double nearest to its
// decimal value (47 K is exactly 47000, 10.2 R the double nearest 10.2).
// preferredMantissas limits them to a stock subset: a value is kept when its
// mantissa is listed (as 100 … 999). An empty list keeps the whole series.
std::vector<double> SeriesValues(ESeries series, std::span<const int> preferredMantissas = {});

// A typed mantissa such as 4.7, 47 or 470 as the three-digit form 470;
// nullopt when it is not positive or has more than three significant digits.
std::optional<int> MantissaOf(double value);

// Checks that every preferred mantissa belongs to the series: the first that
// does not, or nullopt.
std::optional<int> CheckPreferred(ESeries series, std::span<const int> preferredMantissas);

}  // namespace zerandi::design
