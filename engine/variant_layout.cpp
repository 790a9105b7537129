#include "variant_layout.h"

#include <algorithm>

#include "catalogue.h"

namespace zerandi {

namespace {

using enum RowKind;
using enum PickerAction;
using F = NumField;

const LayoutRow kRefPicker{ReferencePicker, ""};
const LayoutRow kZenerPicker{ZenerPicker, ""};
const LayoutRow kRef{Reference, ""};
const LayoutRow kVz{Zener, "VZ"};
const LayoutRow kR1{R1, "R1"}, kR2{R2, "R2"}, kR3{R3, "R3"}, kR4{R4, "R4"}, kR5{R5, "R5"}, kR6{R6, "R6"};

const std::vector<Preset> kRef55{{F::T1, 5}, {F::U1, 5}};

const std::vector<VariantLayout> kLayouts{
    {1, {kRefPicker, kRef}, ApplyReference, {}},
    {2, {kRefPicker, kRef, kR1, kR2}, ApplyReference, {}},
    {3, {kRefPicker, kRef, kR1, kR2}, ApplyReference, {}},
    {4, {kZenerPicker, kVz}, ApplyZener, {}},
    {5, {kRef, kR1, kR2}, None, kRef55},
    {6, {kZenerPicker, kVz, {Transistor, "VBE"}, kR2, kR3}, ApplyZener, {{F::T3, 0.65}}},
    {7, {kRefPicker, kRef, kR1, kR2}, ApplyReference, {}},
    {8, {kRef, kR1, kR2}, None, kRef55},
    {9, {kRef, kR1, kR2, kR3, kR4}, None, kRef55},
    {10, {kRefPicker, kRef, kR1, kR2}, ApplyReference, {}},
    {11, {kRef, kR1, kR2, kR3}, None, kRef55},
    {12,
     {kRefPicker, kRef, {Row12, "VCCmax"}, {Row13, "VCCmin"}, kR1, kR2, kR5},
     ApplyReference,
     {{F::T12, 5.1}, {F::T13, 4.9}}},
    {13, {kRef, kR1, kR2, kR3, kR4, kR5}, None, kRef55},
    {14, {kRef, {Row12, "VOH"}, kR1, kR2, kR3, kR4, kR5}, None, {{F::T1, 5}, {F::U1, 5}, {F::T12, 5}}},
    {15, {kRefPicker, kRef, kR3, kR4, kR5}, ShowReference, kRef55},
    {16, {kRefPicker, kRef, kR1, kR2, kR3}, ApplyReference, {}},
    {17, {kRef, kR1, kR2, kR3, kR4}, None, kRef55},
    {18, {kRef, kR1, kR2, kR3, kR4, kR5, kR6}, None, kRef55},
    {19, {kRef, kR1, kR2, kR3, kR4, kR5}, None, kRef55},
    {20, {kRef, kR1, kR2, kR3, kR4, kR5}, None, kRef55},
    // R4 at 10 K: with every resistor at 1 K the recovery formula's
    // denominator is exactly zero, and the template would not compute.
    {21, {kRef, {Row12, "VOFF"}, kR1, kR2, kR3, kR4}, None, {{F::T1, 5}, {F::U1, 5}, {F::T12, 5}, {F::T8, 10}}},
    {22, {{Row12, "VDD"}, kR1, kR2, kR3, kR4, {R5, "RT"}}, None, {{F::T12, 5}}},
    {23,
     {kZenerPicker, kVz, {Transistor, "VQBE"}, {Drift, "温漂"}},
     ApplyZener,
     {{F::T3, 0.65}, {F::T4, 1}, {F::U4, 1}}},
};

}  // namespace

bool IsResistorRow(RowKind kind) { return kind >= RowKind::R1 && kind <= RowKind::R7; }

int ResistorOfRow(RowKind kind) {
    return IsResistorRow(kind) ? static_cast<int>(kind) - static_cast<int>(RowKind::R1) + 1 : 0;
}

RowInputs InputsOfRow(RowKind kind) {
    switch (kind) {
    case ReferencePicker:
    case ZenerPicker: return {0, {}, {}};
    case Reference: return {1, {F::T1, F::U1}, {}};
    case Zener: return {2, {F::T2, F::U2, F::G2}, {}};
    case Transistor: return {3, {F::T3}, {}};
    case Drift: return {4, {F::T4, F::U4}, {}};
    case Row12: return {12, {F::T12}, {}};
    case Row13: return {13, {F::T13}, {}};
    default: break;
    }
    const int n = ResistorOfRow(kind);
    return {4 + n, {ResistorValueField(n)}, ResistorUnitField(n)};
}

// The rows with a label follow the picker rows in label order.
RowKind RowOfLabel(int label) { return static_cast<RowKind>(static_cast<int>(RowKind::Reference) + label - 1); }

std::string_view InitialCaption(RowKind kind) {
    const RowInputs inputs = InputsOfRow(kind);
    return inputs.fields.empty() ? std::string_view() : SpecOf(inputs.fields.front()).caption;
}

const std::vector<VariantLayout>& VariantLayouts() { return kLayouts; }

const VariantLayout* FindVariantLayout(int family, int variant) {
    const int picture = PictureNumber(family, variant);
    if (picture < 1 || picture > static_cast<int>(kLayouts.size())) return nullptr;
    return &kLayouts[static_cast<std::size_t>(picture - 1)];
}

std::vector<NumField> FieldsOfPicker(DevicePicker picker) {
    return InputsOfRow(picker == DevicePicker::Reference ? RowKind::Reference : RowKind::Zener).fields;
}

bool ShowsPicker(int family, int variant, DevicePicker picker) {
    const VariantLayout* layout = FindVariantLayout(family, variant);
    const RowKind row = picker == DevicePicker::Reference ? RowKind::ReferencePicker : RowKind::ZenerPicker;
    return layout && std::ranges::any_of(layout->rows, [row](const LayoutRow& r) { return r.kind == row; });
}

std::string_view PickerKey(DevicePicker picker) { return picker == DevicePicker::Reference ? "reference" : "zener"; }

}  // namespace zerandi
