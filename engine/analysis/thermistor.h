#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "analysis_settings.h"

namespace zerandi::analysis {

inline constexpr double kKelvinAt25C = 298.15;
inline constexpr double kKelvinAt0C = 273.15;

// Resistance of the thermistor at a temperature in ℃.
double ThermistorResistance(double celsius, double r25, double beta);
// Temperature in ℃ at which the thermistor has the resistance; none when the
// resistance is not positive or lies beyond the model (absolute zero or below).
std::optional<double> ThermistorTemperature(double resistance, double r25, double beta);

// The thermistor's four tolerance corners (R25 ±, B ±).
struct ThermistorCorner {
    double r25;
    double beta;
};
std::vector<ThermistorCorner> ThermistorCorners(const ThermistorParameters& t);

// NTC thermistors are made for −55 ℃ to +150 ℃: a trip temperature beyond
// that is not one the part reaches in service, and its value (the B model
// carried on) means nothing.
inline constexpr double kThermistorLowestCelsius = -55;
inline constexpr double kThermistorHighestCelsius = 150;

enum class Beyond { No, Below, Above };
Beyond BeyondRange(double celsius);
// "below −55 ℃", "above 150 ℃"; empty for No.
std::string_view BeyondText(Beyond beyond);

// A resistance window turned into a temperature window, over the window's two
// ends and every thermistor corner (T is monotonic in R, R25 and B each). A
// temperature beyond the thermistor's range is left out and says so.
struct TemperatureWindow {
    std::optional<double> centre;  // nominal R25 and B at the centre resistance
    std::optional<double> lowest;  // none when some corner has no temperature
    std::optional<double> highest;
    Beyond centreBeyond = Beyond::No;
    Beyond lowestBeyond = Beyond::No;
    Beyond highestBeyond = Beyond::No;
};
TemperatureWindow TripTemperatureWindow(double centre, double resistanceA, double resistanceB,
                                        const ThermistorParameters& t);

}  // namespace zerandi::analysis
