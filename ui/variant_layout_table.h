#pragma once

#include <string_view>
#include <vector>

#include "engine/design_inputs.h"

namespace zerandi {

// Groups of controls of the input panel that move, show and hide together.
enum class RowKind {
    ReferencePicker,  // ComboBox1
    ZenerPicker,      // ComboBox2
    Reference,        // L1 T1 U1
    Zener,            // L2 T2 U2 G2
    Transistor,       // L3 T3
    Drift,            // L4 T4 U4
    R1, R2, R3, R4, R5, R6, R7,  // L5 T5 U5 … L11 T11 U11
    Row12,            // L12 T12
    Row13,            // L13 T13
};

bool IsResistorRow(RowKind kind);

struct LayoutRow {
    RowKind kind;
    std::string_view caption;  // given to the row's label; empty keeps the label's caption
};

enum class PickerAction {
    None,
    ApplyReference,  // select the first reference device and apply it
    ApplyZener,      // select the first zener and apply it
    ShowReference,   // the reference picker is shown but nothing is applied
};

struct Preset {
    NumField field;
    double value;
};

// How the input panel looks for one variant: rows from the top, what the
// device picker does, and the values set after every shown resistor row has
// been reset to 1 "K".
struct VariantLayout {
    int picture;
    std::vector<LayoutRow> rows;
    PickerAction picker;
    std::vector<Preset> presets;
};

const std::vector<VariantLayout>& VariantLayouts();  // one per picture, 1..23 in order

// nullptr when (family, variant) names no variant.
const VariantLayout* FindVariantLayout(int family, int variant);

}  // namespace zerandi
