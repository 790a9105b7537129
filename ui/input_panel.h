#pragma once

#include <array>
#include <vector>

#include "engine/design_inputs.h"
#include "engine/variant_layout.h"

class QComboBox;
class QLabel;
class QWidget;

namespace zerandi {

class NumericField;

inline constexpr int kLabelCount = 13;  // L1 … L13

// The optional controls of the input panel: the two device pickers, the row
// labels, the numeric fields and the resistor unit lists (39 controls).
struct InputPanel {
    QComboBox* comboBox1 = nullptr;
    QComboBox* comboBox2 = nullptr;
    std::array<QLabel*, kLabelCount> labels{};           // L1 … L13
    std::array<NumericField*, kNumFieldCount> fields{};  // by NumField
    std::array<QComboBox*, kUnitFieldCount> units{};     // U5 … U11

    NumericField* field(NumField f) const { return fields[static_cast<std::size_t>(f)]; }
    QComboBox* unit(UnitField u) const { return units[static_cast<std::size_t>(u)]; }
    QLabel* label(int number) const { return labels[static_cast<std::size_t>(number - 1)]; }

    // The controls of a row, label first; the label is nullptr for picker rows.
    std::vector<QWidget*> rowWidgets(RowKind kind) const;
    QLabel* rowLabel(RowKind kind) const;
    std::vector<QWidget*> optionalControls() const;
};

// Creates every optional control inside the panel at its designed place,
// with its designed caption, settings and initial value.
InputPanel CreateInputPanel(QWidget* panel);

}  // namespace zerandi
