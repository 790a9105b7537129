/*
 * Describes the input panel's rows (caption label number, numeric fields, unit list) and serves
 * each variant's layout, gathered once from the variant records. FindVariantLayout turns (family,
 * variant) into a picture number and indexes the list by picture − 1, so entry i must belong to
 * picture i + 1. The picker helpers combine a layout's rows with the Reference and Zener rows
 * below the pickers.
 */
#include "variant_layout.h"

#include <algorithm>

#include "catalogue.h"
#include "variants/variant_record.h"

namespace zerandi {

namespace {

using enum RowKind;
using F = NumField;

// The layouts are written in the variant records; here they are listed in
// picture order.
std::vector<VariantLayout> BuildLayouts() {
    std::vector<VariantLayout> layouts;
    for (const variants::PlacedVariant& v : variants::AllVariants()) {
        const variants::LayoutRecord& l = v.record->layout;
        layouts.push_back({v.picture, l.rows, l.picker, l.presets});
    }
    return layouts;
}

}  // namespace

// Relies on R1..R7 being contiguous in RowKind.
bool IsResistorRow(RowKind kind) { return kind >= RowKind::R1 && kind <= RowKind::R7; }

int ResistorOfRow(RowKind kind) {
    // E.g. R3 gives 3 − 1 + 1 = 3.
    return IsResistorRow(kind) ? static_cast<int>(kind) - static_cast<int>(RowKind::R1) + 1 : 0;
}

RowInputs InputsOfRow(RowKind kind) {
    switch (kind) {
    case ReferencePicker:
    // Picker rows carry no label and no numeric fields.
    case ZenerPicker: return {0, {}, {}};
    case Reference: return {1, {F::T1, F::U1}, {}};
    case Zener: return {2, {F::T2, F::U2, F::G2}, {}};
    case Transistor: return {3, {F::T3}, {}};
    case Drift: return {4, {F::T4, F::U4}, {}};
    case Row12: return {12, {F::T12}, {}};
    case Row13: return {13, {F::T13}, {}};
    default: break;
    }
    // Only resistor rows reach here; R1 gets label 5 and R7 label 11.
    const int n = ResistorOfRow(kind);
    return {4 + n, {ResistorValueField(n)}, ResistorUnitField(n)};
}

// The rows with a label follow the picker rows in label order.
RowKind RowOfLabel(int label) { return static_cast<RowKind>(static_cast<int>(RowKind::Reference) + label - 1); }

std::string_view InitialCaption(RowKind kind) {
    const RowInputs inputs = InputsOfRow(kind);
    // A picker row has no fields, so its caption is empty.
    return inputs.fields.empty() ? std::string_view() : SpecOf(inputs.fields.front()).caption;
}

const std::vector<VariantLayout>& VariantLayouts() {
    // Built on first call and kept for the program's life.
    static const std::vector<VariantLayout> layouts = BuildLayouts();
    return layouts;
}

const VariantLayout* FindVariantLayout(int family, int variant) {
    const int picture = PictureNumber(family, variant);
    // Picture 0 means the pair names no variant.
    if (picture == 0) return nullptr;
    return &VariantLayouts()[static_cast<std::size_t>(picture - 1)];
}

std::vector<NumField> FieldsOfPicker(DevicePicker picker) {
    // Any picker other than Reference is read as the zener.
    return InputsOfRow(picker == DevicePicker::Reference ? RowKind::Reference : RowKind::Zener).fields;
}

bool ShowsPicker(int family, int variant, DevicePicker picker) {
    const VariantLayout* layout = FindVariantLayout(family, variant);
    const RowKind row = picker == DevicePicker::Reference ? RowKind::ReferencePicker : RowKind::ZenerPicker;
    // False for an unknown variant or when no row of the layout is that picker's row.
    return layout && std::ranges::any_of(layout->rows, [row](const LayoutRow& r) { return r.kind == row; });
}

std::string_view PickerKey(DevicePicker picker) { return picker == DevicePicker::Reference ? "reference" : "zener"; }

}  // namespace zerandi
