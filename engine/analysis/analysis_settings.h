#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace zerandi::analysis {

// The values an analysis setting may take, the same in the window and on the
// command line.
struct SettingRange {
    double minimum;
    double maximum;
    bool Contains(double x) const { return x >= minimum && x <= maximum; }
};

inline constexpr SettingRange kResistorToleranceRange{0, 50};         // ± %
inline constexpr SettingRange kVbeSpreadRange{0, 1};                  // ± V
inline constexpr SettingRange kDiodeDropSpreadRange{0, 1};            // ± V
inline constexpr SettingRange kR25Range{1, 1e7};                      // ohm
inline constexpr SettingRange kThermistorToleranceRange{0, 50};       // ± %, of R25 and of B
inline constexpr SettingRange kBetaRange{100, 20000};                 // K
inline constexpr SettingRange kFanTemperatureRange{-55, 250};         // ℃
inline constexpr SettingRange kPartToleranceRange{0.05, 10};          // ± %, one resistor of its own
inline constexpr SettingRange kTemperatureCoefficientRange{0, 1000};  // ± ppm/K
inline constexpr SettingRange kOperatingTemperatureRange{-55, 150};   // ℃
inline constexpr SettingRange kReferenceDriftRange{0, 1000};          // ± ppm/K

// Counts a run may be asked for, the same in the window, on the command line
// and in a design file: Monte Carlo samples (0: no run), histogram bins,
// fan-curve steps.
struct CountRange {
    std::uint64_t minimum;
    std::uint64_t maximum;
    bool Contains(std::uint64_t n) const { return n >= minimum && n <= maximum; }
};
inline constexpr CountRange kSampleCountRange{0, 10'000'000};
inline constexpr CountRange kHistogramBinRange{1, 10'000};
inline constexpr CountRange kFanStepRange{1, 10'000};

// NTC thermistor: R(T) = R25 × exp(B × (1/T − 1/298.15 K)).
struct ThermistorParameters {
    double r25 = 10000;  // ohm
    double r25TolerancePercent = 1;
    double beta = 3435;  // K
    double betaTolerancePercent = 1;

    bool operator==(const ThermistorParameters&) const = default;
};

// VBE of the transistor detectors moves from 0.78 V at −40 ℃ to 0.46 V at
// 120 ℃ (the formula sheet's table, 1 to 5 mA): ± half that span about the
// typed VBE, the box of the corners and the guaranteed range.
inline constexpr double kDefaultVbeSpread = 0.16;
// Within it a Monte Carlo board's VBE follows its temperature from the typed
// value at 25 ℃: about −2 mV/K.
inline constexpr double kVbePerKelvin = -0.002;
// The hysteresis diode's forward drop, 0.4 V in the formulas, lies between
// 0.3 V and 0.5 V over current, temperature and part.
inline constexpr double kDefaultDiodeDropSpread = 0.1;

// Tolerances hold at this temperature; temperature coefficients act from it.
inline constexpr double kReferenceCelsius = 25;
// A reference's drift when its datasheet class is not known: 50 ppm/K.
inline constexpr double kDefaultReferenceDrift = 50;

// The operating temperature range, in ℃.
struct TemperatureSpan {
    double low = -40;
    double high = 85;
    // The farthest the temperature gets from kReferenceCelsius, in K.
    double Excursion() const;

    bool operator==(const TemperatureSpan&) const = default;
};

inline constexpr int kToleratedResistors = 7;  // R1 … R7

// Spreads the user sets; everything else comes from the design inputs.
struct ToleranceSettings {
    double resistorTolerancePercent = 1;  // every resistor without one of its own
    // Per resistor Rn at [n − 1]: its own tolerance (± %) and its temperature
    // coefficient (± ppm/K, either sign).
    std::array<std::optional<double>, kToleratedResistors> partTolerancePercent{};
    std::array<double, kToleratedResistors> temperatureCoefficientPpm{};
    // Per resistor Rn at [n − 1]: the network it belongs to (1, 2, …), whose
    // parts' coefficients track: one sign on a board for all of them; 0 for a
    // part of its own.
    std::array<int, kToleratedResistors> network{};
    TemperatureSpan temperature;
    double referenceDriftPpm = kDefaultReferenceDrift;  // ± ppm/K of VREF
    double vbeSpread = kDefaultVbeSpread;               // ± volts on VBE and VQBE
    double diodeDropSpread = kDefaultDiodeDropSpread;   // ± volts on VD1
    ThermistorParameters thermistor;

    // ± % of resistor Rn (n = 1 … 7).
    double ResistorTolerancePercent(int n) const;

    bool operator==(const ToleranceSettings&) const = default;
};

enum class Distribution { Uniform, Normal };

struct MonteCarloOptions {
    std::size_t samples = 100000;
    std::uint64_t seed = 1;
    Distribution distribution = Distribution::Uniform;
    int histogramBins = 40;

    bool operator==(const MonteCarloOptions&) const = default;
};

// Lets a caller on another thread follow and stop a long run. progress is
// called from the running thread with the finished fraction 0..1.
struct RunControl {
    std::function<void(double fraction)> progress;
    const std::atomic<bool>* cancel = nullptr;

    bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void Report(double fraction) const {
        if (progress) progress(fraction);
    }
};

}  // namespace zerandi::analysis
