/*
 * Converts between a thermistor's resistance and its temperature with the B model, and turns a
 * resistance window into a temperature window. TripTemperatureWindow takes the extremes over both
 * window ends and all four R25/B tolerance corners. It then drops any temperature outside −55 ℃ to
 * 150 ℃, recording which side it fell on.
 */
#include "thermistor.h"

#include <algorithm>
#include <cmath>

namespace zerandi::analysis {

double ThermistorResistance(double celsius, double r25, double beta) {
    return r25 * std::exp(beta * (1 / (celsius + kKelvinAt0C) - 1 / kKelvinAt25C));
}

std::optional<double> ThermistorTemperature(double resistance, double r25, double beta) {
    // Negated comparisons also reject NaN; a zero beta would divide by zero.
    if (!(resistance > 0) || !(r25 > 0) || beta == 0) return std::nullopt;
    // Inverts R = R25·exp(B(1/T − 1/T25)); at R = R25 this gives 1/298.15, so 25 ℃.
    const double inverse = 1 / kKelvinAt25C + std::log(resistance / r25) / beta;
    // A non-positive inverse would mean absolute zero or below.
    if (!(inverse > 0) || !std::isfinite(inverse)) return std::nullopt;
    return 1 / inverse - kKelvinAt0C;
}

std::vector<ThermistorCorner> ThermistorCorners(const ThermistorParameters& t) {
    // Example: r25 10000 at 1 % gives dr 100, so the corners use 9900 and 10100.
    const double dr = t.r25 * t.r25TolerancePercent / 100, db = t.beta * t.betaTolerancePercent / 100;
    return {{t.r25 - dr, t.beta - db}, {t.r25 - dr, t.beta + db}, {t.r25 + dr, t.beta - db}, {t.r25 + dr, t.beta + db}};
}

namespace {

TemperatureWindow WindowOf(double centre, double resistanceA, double resistanceB, const ThermistorParameters& t) {
    TemperatureWindow w;
    w.centre = ThermistorTemperature(centre, t.r25, t.beta);
    double lowest = 0, highest = 0;
    bool first = true;
    for (double r : {resistanceA, resistanceB}) {
        for (const ThermistorCorner& c : ThermistorCorners(t)) {
            const auto celsius = ThermistorTemperature(r, c.r25, c.beta);
            // One failed corner leaves lowest and highest empty, while centre keeps its value.
            if (!celsius) return w;
            lowest = first ? *celsius : std::min(lowest, *celsius);
            highest = first ? *celsius : std::max(highest, *celsius);
            first = false;
        }
    }
    w.lowest = lowest;
    w.highest = highest;
    return w;
}

void LeaveOutBeyond(std::optional<double>& celsius, Beyond& beyond) {
    if (!celsius) return;
    beyond = BeyondRange(*celsius);
    // An empty value keeps its Beyond flag unchanged.
    if (beyond != Beyond::No) celsius.reset();
}

}  // namespace

TemperatureWindow TripTemperatureWindow(double centre, double resistanceA, double resistanceB,
                                        const ThermistorParameters& t) {
    TemperatureWindow w = WindowOf(centre, resistanceA, resistanceB, t);
    LeaveOutBeyond(w.centre, w.centreBeyond);
    LeaveOutBeyond(w.lowest, w.lowestBeyond);
    LeaveOutBeyond(w.highest, w.highestBeyond);
    return w;
}

Beyond BeyondRange(double celsius) {
    if (celsius < kThermistorLowestCelsius) return Beyond::Below;
    if (celsius > kThermistorHighestCelsius) return Beyond::Above;
    return Beyond::No;
}

std::string_view BeyondText(Beyond beyond) {
    switch (beyond) {
    case Beyond::Below: return "below −55 ℃";
    case Beyond::Above: return "above 150 ℃";
    case Beyond::No: break;
    }
    // Reached for No, which gives an empty view.
    return {};
}

}  // namespace zerandi::analysis
