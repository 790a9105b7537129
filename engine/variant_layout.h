#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "design_inputs.h"

namespace zerandi {

// Groups of controls of the input panel that move, show and hide together.
enum class RowKind {
    ReferencePicker,  // ComboBox1
    ZenerPicker,      // ComboBox2
    Reference,        // L1 T1 U1
    Zener,            // L2 T2 U2 G2
    Transistor,       // L3 T3
    Drift,            // L4 T4 U4
    R1,
    R2,
    R3,
    R4,
    R5,
    R6,
    R7,     // L5 T5 U5 … L11 T11 U11
    Row12,  // L12 T12
    Row13,  // L13 T13
};

bool IsResistorRow(RowKind kind);
int ResistorOfRow(RowKind kind);  // n of the row of R<n>; 0 for any other row

// The inputs of a row: the number of its caption label (L1 … L13, 0 for a
// picker row), its numeric fields from the left and, for a resistor, its
// unit list.
struct RowInputs {
    int label;
    std::vector<NumField> fields;
    std::optional<UnitField> unit;
};
RowInputs InputsOfRow(RowKind kind);

// The row whose caption label is L<label>, label = 1..13.
RowKind RowOfLabel(int label);

// The caption a row's label shows until a layout gives it another: the
// caption of the row's first field ("VREF", "Vz: ", "R1: ").
std::string_view InitialCaption(RowKind kind);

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

const std::vector<VariantLayout>& VariantLayouts();  // one per picture, in order

// nullptr when (family, variant) names no variant.
const VariantLayout* FindVariantLayout(int family, int variant);

// The two device pickers of the window: the reference IC (ComboBox1) and the
// zener (ComboBox2).
enum class DevicePicker { Reference, Zener };
inline constexpr int kDevicePickerCount = 2;
inline constexpr std::array<DevicePicker, kDevicePickerCount> kDevicePickers{DevicePicker::Reference,
                                                                             DevicePicker::Zener};

// The inputs a picker fills in, those of the row below it: VREF and its
// tolerance; the zener's minimum, centre and maximum.
std::vector<NumField> FieldsOfPicker(DevicePicker picker);
// Whether the variant shows the picker.
bool ShowsPicker(int family, int variant, DevicePicker picker);
// The picker's name in a design file: "reference", "zener".
std::string_view PickerKey(DevicePicker picker);

}  // namespace zerandi
