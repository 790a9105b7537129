#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zerandi {

// Numeric input fields of the main window, named by their controls.
// Grouped as the rows of fields are.
// clang-format off
enum class NumField : int {
    T1, U1, T2, U2, G2, T3, T4, U4,
    T5, T6, T7, T8, T9, T10, T11,
    T12, T13,
};
// clang-format on
inline constexpr int kNumFieldCount = 17;

// Resistor unit lists U5 … U11 (R1 … R7).
enum class UnitField : int { U5, U6, U7, U8, U9, U10, U11 };
inline constexpr int kUnitFieldCount = 7;
inline constexpr int kResistorCount = 7;

// The typed value (T5 … T11) and the unit list (U5 … U11) of resistor R<n>, n = 1..7.
constexpr NumField ResistorValueField(int n) { return static_cast<NumField>(static_cast<int>(NumField::T5) + n - 1); }
constexpr UnitField ResistorUnitField(int n) { return static_cast<UnitField>(static_cast<int>(UnitField::U5) + n - 1); }

struct NumericFieldSpec {
    NumField field;
    std::string_view name;      // control name, "T1"
    std::string_view quantity;  // what the field holds, for help texts
    std::string_view caption;   // row caption as the window first shows it
    std::string_view unitText;  // shown after the value and stripped from typed text
    int decimals;               // decimals shown
    double initial;
    double minimum;
    double maximum;
};

const std::array<NumericFieldSpec, kNumFieldCount>& NumericFieldSpecs();
const NumericFieldSpec& SpecOf(NumField field);
std::string_view NameOf(UnitField field);
std::optional<NumField> FindNumField(std::string_view name);
std::optional<UnitField> FindUnitField(std::string_view name);

// The four unit choices of a resistor row, in list order.
inline constexpr std::array<std::string_view, 4> kUnitChoices{"R", "K", "M", "NC"};
inline constexpr int kInitialUnitIndex = 1;  // "K"

// 1000 raised to the unit index; an index of 0 or less gives 1.
std::int32_t UnitMultiplier(std::int32_t index);

// A value as a numeric field stores it: within [minimum, maximum].
double ClampToField(NumField field, double value);

// Turns typed text into a value the way a numeric field commits it: the unit
// text is removed wherever it stands (ignoring ASCII letter case), blanks are
// trimmed, and the rest must be a whole finite number. nullopt means "not a
// number": the field keeps its previous value.
std::optional<double> ParseFieldText(NumField field, std::string_view text);

// Unit index from "R"/"K"/"M"/"NC" (any case) or "0".."3".
std::optional<int> ParseUnitChoice(std::string_view text);

// The values of all input controls at the moment of a calculation.
class DesignInputs {
public:
    DesignInputs();  // every field at its initial value

    double operator[](NumField f) const { return values_[Index(f)]; }
    int operator[](UnitField f) const { return units_[Index(f)]; }

    // Stores the value clamped to the field's range, as the field would.
    void Set(NumField f, double value) { values_[Index(f)] = ClampToField(f, value); }
    // Unit indexes outside 0..3 are refused (the list only allows its items).
    bool SetUnit(UnitField f, int index);

    // Resistor R<n> (n = 1..7) in ohms: typed value times UnitMultiplier of its unit.
    double ResistorOhms(int n) const;

    bool operator==(const DesignInputs&) const = default;

private:
    static constexpr std::size_t Index(NumField f) { return static_cast<std::size_t>(f); }
    static constexpr std::size_t Index(UnitField f) { return static_cast<std::size_t>(f); }

    std::array<double, kNumFieldCount> values_;
    std::array<int, kUnitFieldCount> units_;
};

}  // namespace zerandi
