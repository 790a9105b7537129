#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis_settings.h"
#include "engine/design_inputs.h"
#include "engine/formula_table.h"
#include "model_program.h"

namespace zerandi::analysis {

// How a quantity's value enters its evaluation slot: it is the slot's value,
// or it scales or shifts the value that the slot already has (a temperature
// coefficient acting on a part that has its own tolerance).
enum class Apply { Set, Scale, Shift };

// One toleranced quantity. "−" is low, "+" is high. Monte Carlo draws it
// uniformly over [low, high], or normally with the given mean and sigma
// (tolerance = 3 sigma), truncated to [low, high]: the cut leaves the draws'
// sigma about 1.3 % below tolerance / 3 (sqrt(1 − 6 φ(3) / (2 Φ(3) − 1))).
struct Quantity {
    std::string name;  // as the formulas name it: "R1", "VREF", "Vz", …
    int slot;
    double nominal;
    double low;
    double high;
    double mean;
    double sigma;
    Apply apply = Apply::Set;
    // Monte Carlo: a quantity that follows the board's temperature T rather
    // than a draw of its own: nominal + sign × perKelvin × (T − 25 ℃), kept
    // within [low, high], with one sign (±1, even odds) a board for each sign
    // group; kFixedSign: always +1.
    bool followsTemperature = false;
    double perKelvin = 0;
    int signGroup = kFixedSign;
    static constexpr int kFixedSign = -1;
};

// Puts a value of quantity q into the slots. Quantities are applied in model
// order, which lists every Set before the Scale and Shift of the same slot.
template <class Number>
void ApplyQuantity(const Quantity& q, const Number& value, Number* slotValues) {
    Number& slot = slotValues[q.slot];
    switch (q.apply) {
    case Apply::Set: slot = value; break;
    case Apply::Scale: slot = slot * value; break;
    case Apply::Shift: slot = slot + value; break;
    }
}

// Resistors and VREF never fall below this fraction of their nominal value,
// whatever tolerance is set: a relative spread stays relative and positive.
inline constexpr double kMinRelativeFactor = 0.001;

// "TC(R1)": the temperature coefficient of a part, a quantity that scales it.
std::string DriftName(std::string_view part);
// The part a quantity belongs to: "R1" for "R1" and for "TC(R1)".
std::string PartOf(std::string_view quantity);
bool IsDrift(std::string_view quantity);

Quantity RelativeQuantity(std::string name, int slot, double nominal, double fraction);
Quantity AbsoluteQuantity(std::string name, int slot, double nominal, double spread);
// Between two limits in either order; nominal need not be their midpoint.
Quantity RangeQuantity(std::string name, int slot, double nominal, double limitA, double limitB);

struct PointModel {
    PointKind kind;
    ModelProgram program;  // the centre formula
};

// The nominal model of a variant (its centre formulas) with its toleranced
// quantities. Quantities whose spread is zero stay fixed at their nominal
// value and are not listed.
struct ToleranceModel {
    int family = 0;
    int variant = 0;
    ResultUnit unit = ResultUnit::Volt;
    std::vector<double> nominalSlots;  // symbols, then bound literals
    std::vector<Quantity> quantities;
    std::vector<PointModel> points;  // recovery before shutdown
    TemperatureSpan temperature;     // a Monte Carlo board's temperature is uniform over it
    std::optional<DiodeLimit> diode;  // the formula table's one-threshold rule

    // Indexes into quantities of those a program reads.
    std::vector<int> QuantitiesOf(const ModelProgram& program) const;
    const Quantity* Find(std::string_view name) const;
};

// The model with resistor Rn at other ohms: its slot (and RT's, which reads
// the same row) and its quantities as BuildToleranceModel gives them for
// inputs holding that value, for a search that tries many values.
void SetModelResistor(ToleranceModel& model, const ToleranceSettings& settings, int n, double ohms);

// Throws std::invalid_argument when the pair has no formulas.
ToleranceModel BuildToleranceModel(int family, int variant, const DesignInputs& inputs,
                                   const ToleranceSettings& settings);

}  // namespace zerandi::analysis
