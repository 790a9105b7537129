/*
 * Operations on a DesignDocument: comparing two designs by their serialized text, copying search
 * settings to and from a solver request, recording a picked device and finding the fields typed
 * over since, resetting inputs for a variant, and switching variants. SelectVariant relies on
 * ResetInputsForVariant and then drops devices the new variant hides or overwrites. Status names
 * for the file errors come last.
 */
#include "design_document.h"

#include <algorithm>

#include "engine/catalogue.h"
#include "engine/variant_layout.h"

namespace zerandi {

// otherVariants and the session's other state are not written, so they do not affect the result;
// each call serializes both designs in full.
bool SameDesign(const DesignDocument& a, const DesignDocument& b) {
    // The file's text holds every key in a fixed order: equal texts are equal designs.
    return SerializeDesign(a) == SerializeDesign(b);
}

// This and SearchSettingsOf must copy the same fields; a field missing from one of them is lost on
// a round trip.
void ApplySearchSettings(const SolveSettings& settings, design::SolveRequest& request) {
    request.targets = settings.targets;
    request.series = settings.series;
    request.preferredMantissas = settings.preferredMantissas;
    request.top = settings.top;
    request.fixed = settings.fixed;
    request.dividerCurrent = settings.dividerCurrent;
    request.dividerTotal = settings.dividerTotal;
    request.maxPower = settings.maxPower;
    request.maxVoltage = settings.maxVoltage;
    request.maxInput = settings.maxInput;
}

SolveSettings SearchSettingsOf(const design::SolveRequest& request) {
    SolveSettings settings;
    settings.targets = request.targets;
    settings.series = request.series;
    settings.preferredMantissas = request.preferredMantissas;
    settings.top = request.top;
    settings.fixed = request.fixed;
    settings.dividerCurrent = request.dividerCurrent;
    settings.dividerTotal = request.dividerTotal;
    settings.maxPower = request.maxPower;
    settings.maxVoltage = request.maxVoltage;
    settings.maxInput = request.maxInput;
    return settings;
}

PickedDevice PickDevice(DevicePicker picker, std::string name, const DesignInputs& inputs) {
    PickedDevice device{std::move(name), {}};
    // Records the inputs as they are now, so it must run after the device has filled its fields
    // in.
    for (NumField f : FieldsOfPicker(picker)) device.filled.emplace_back(f, inputs[f]);
    return device;
}

std::vector<NumField> ChangedSincePicked(const PickedDevice& device, const DesignInputs& inputs) {
    std::vector<NumField> changed;
    for (const auto& [field, value] : device.filled)
        if (inputs[field] != value) changed.push_back(field);
    return changed;
}

void ResetInputsForVariant(DesignInputs& inputs, int family, int variant) {
    const VariantLayout* layout = FindVariantLayout(family, variant);
    // An unknown variant leaves the inputs untouched.
    if (!layout) return;
    for (const LayoutRow& row : layout->rows) {
        const int n = ResistorOfRow(row.kind);
        // A ResistorOfRow value of 0 marks a row with no resistor.
        if (n == 0) continue;
        inputs.Set(ResistorValueField(n), 1);
        inputs.SetUnit(ResistorUnitField(n), kInitialUnitIndex);
    }
    // Presets come after the resistor defaults, so a preset on a resistor field wins.
    for (const Preset& preset : layout->presets) inputs.Set(preset.field, preset.value);
}

std::optional<DesignDocument> DefaultDesign(int family, int variant) {
    // A picture number of 0 is treated as naming no variant.
    if (PictureNumber(family, variant) == 0) return std::nullopt;
    DesignDocument document;
    document.family = family;
    document.variant = variant;
    ResetInputsForVariant(document.inputs, family, variant);
    return document;
}

bool SelectVariant(DesignDocument& document, int family, int variant) {
    const int picture = PictureNumber(family, variant);
    if (picture == 0) return false;
    // Moving from picture 3 to picture 5 stores the current settings at otherVariants[3]. It then
    // moves otherVariants[5], if present, into settings and erases that entry, so the map never
    // holds the current variant.
    if (const int left = PictureNumber(document.family, document.variant); left != 0)
        document.otherVariants[left] = document.settings;
    const auto own = document.otherVariants.find(picture);
    document.settings = own != document.otherVariants.end() ? own->second : VariantSettings{};
    if (own != document.otherVariants.end()) document.otherVariants.erase(own);
    document.family = family;
    document.variant = variant;
    ResetInputsForVariant(document.inputs, family, variant);
    // A device stays only where its picker is shown and the variant's presets
    // leave the values it filled in alone.
    const std::vector<Preset>& presets = FindVariantLayout(family, variant)->presets;
    for (DevicePicker picker : kDevicePickers) {
        const std::vector<NumField> fields = FieldsOfPicker(picker);
        // Any preset on any of the picker's fields counts as overwriting, even one that sets the
        // value the device gave.
        const bool overwritten = std::ranges::any_of(
            presets, [&fields](const Preset& p) { return std::ranges::find(fields, p.field) != fields.end(); });
        if (overwritten || !ShowsPicker(family, variant, picker)) DeviceOf(document, picker).reset();
    }
    return true;
}

std::string_view DesignFileStatusName(DesignFileStatus status) {
    switch (status) {
    case DesignFileStatus::Ok: return "ok";
    case DesignFileStatus::CannotOpen: return "cannot-open";
    case DesignFileStatus::NotAFile: return "not-a-file";
    case DesignFileStatus::TooLarge: return "too-large";
    case DesignFileStatus::MissingKey: return "missing-key";
    case DesignFileStatus::Empty: return "empty";
    case DesignFileStatus::NotJson: return "not-json";
    case DesignFileStatus::NotADesign: return "not-a-design";
    case DesignFileStatus::NewerVersion: return "newer-version";
    case DesignFileStatus::WrongType: return "wrong-type";
    case DesignFileStatus::OutOfRange: return "out-of-range";
    case DesignFileStatus::UnknownVariant: return "unknown-variant";
    case DesignFileStatus::Refused: return "refused";
    case DesignFileStatus::CannotWrite: return "cannot-write";
    }
    // Reached only by a value outside the enumerators, such as one cast from an out-of-range int.
    return "unknown";
}

}  // namespace zerandi
