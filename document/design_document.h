#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/json_value.h"
#include "engine/analysis/design_analysis.h"
#include "engine/design/target_solver.h"
#include "engine/design_inputs.h"
#include "engine/variant_layout.h"
#include "engine/files/file_system.h"
#include "engine/settings/setting_check.h"
#include "engine/settings/variant_settings.h"

namespace zerandi {

// A search request carries the same settings besides the design and its
// tolerances: one mapping each way, for every front end.
void ApplySearchSettings(const SolveSettings& settings, design::SolveRequest& request);
SolveSettings SearchSettingsOf(const design::SolveRequest& request);

// A device taken from the database: its name as the picker listed it and the
// values it filled in, in the order of FieldsOfPicker. The values tell
// whether the inputs still hold what the device gave them.
struct PickedDevice {
    std::string name;
    std::vector<std::pair<NumField, double>> filled;

    bool operator==(const PickedDevice&) const = default;
};

// The device with the values the inputs hold now in the picker's fields.
PickedDevice PickDevice(DevicePicker picker, std::string name, const DesignInputs& inputs);
// The fields typed over since the device was picked: those whose value is no
// longer the one the device filled in. Empty while the device stands as picked.
std::vector<NumField> ChangedSincePicked(const PickedDevice& device, const DesignInputs& inputs);

// A design as the engineer keeps it: the circuit, every input as the fields
// hold it, the devices picked for it, the settings made for this circuit, and
// a note. The file format is described in docs/design-file.md.
struct DesignDocument {
    int family = 1;
    int variant = 1;
    DesignInputs inputs;
    // By DevicePicker: the device last picked in each picker the variant shows.
    std::array<std::optional<PickedDevice>, kDevicePickerCount> devices;
    VariantSettings settings;  // of this variant
    std::string note;
    // Who prepared, checked and approved the design, for its sign-off report;
    // empty ones are left blank there to sign by hand.
    struct Signoff {
        std::string prepared;
        std::string checked;
        std::string approved;
    } signoff;

    // Settings last used for other variants in this session, by picture
    // number: choosing a variant again brings its own settings back. Not
    // written to a file (a file holds the variant it was saved with).
    std::map<int, VariantSettings> otherVariants;

    // Members this version does not know, kept to be written back: by the
    // path of the object that held them ("" for the top level, "analysis",
    // "analysis.thermistor", …), in the order the file gave them.
    std::map<std::string, std::vector<std::pair<std::string, JsonValue>>> unknownMembers;
};

// What a file holds is the same: the session's memory of other variants
// does not count.
bool SameDesign(const DesignDocument& a, const DesignDocument& b);

// A new design of the variant: initial inputs, reset as choosing the variant
// resets them, and default settings. nullopt when (family, variant) names no
// variant.
std::optional<DesignDocument> DefaultDesign(int family, int variant);

// The device picked in the picker, or none.
inline std::optional<PickedDevice>& DeviceOf(DesignDocument& d, DevicePicker p) {
    return d.devices[static_cast<std::size_t>(p)];
}
inline const std::optional<PickedDevice>& DeviceOf(const DesignDocument& d, DevicePicker p) {
    return d.devices[static_cast<std::size_t>(p)];
}

// Switches the design to another variant as choosing it in the window does:
// the variant's resistor rows go back to 1 K and its preset values are set
// (the device pickers, which read the database, are the window's part; the
// device of a picker the new variant does not show, or whose values its
// presets overwrite, is dropped); the
// settings of the variant left are kept for the session and the new variant's
// own come back, or the defaults. False (nothing changed) when the pair names
// no variant.
bool SelectVariant(DesignDocument& document, int family, int variant);

// Inputs reset for a variant: its shown resistor rows at 1 K, then its presets.
void ResetInputsForVariant(DesignInputs& inputs, int family, int variant);

// ---- the file ----

inline constexpr std::string_view kDesignFormatName = "zerandi-design";
inline constexpr int kDesignFormatVersion = 1;
inline constexpr std::string_view kDesignFileSuffix = ".zerandi";

enum class DesignFileStatus {
    Ok,
    CannotOpen,      // the system refused to open or read the file (system: why)
    NotAFile,        // a folder, device, FIFO or socket
    TooLarge,        // over files::kDesignFileLimit
    Empty,           // 0 bytes
    NotJson,         // detail: what is wrong; line and column: where
    NotADesign,      // "format" is missing or not "zerandi-design"
    MissingKey,      // a key every design has is missing
    NewerVersion,    // a version this program does not read yet (detail: the version)
    WrongType,       // key holds the wrong kind of value (detail: what it should be)
    OutOfRange,      // key holds a value outside its range (detail: the range)
    UnknownVariant,  // family and variant name no circuit (detail: the range)
    Refused,         // a setting that every entry point refuses (setting: why; detail: in English)
    CannotWrite,     // the file could not be saved; it is as it was (system: why)
};

struct DesignFileError {
    DesignFileStatus status = DesignFileStatus::Ok;
    std::string key;     // the key at fault, as a path: "analysis.monte_carlo.samples"
    std::string detail;  // what it should be, or the JSON reader's reason
    std::string path;    // the file, when one was read or written
    files::FileStatus system;   // the file system's fault, for CannotOpen, NotAFile and CannotWrite
    bool replacing = false;     // CannotWrite: a file was there before (and is unchanged)
    std::size_t line = 0;       // NotJson: where, 1-based
    std::size_t column = 0;
    std::optional<settings::SettingFault> setting = std::nullopt;  // Refused: the fault
};

struct DesignReadResult {
    std::optional<DesignDocument> document;  // set exactly when the read succeeded
    DesignFileError error;
    bool ok() const { return document.has_value(); }
};

// Reads a whole design; nothing is half-loaded: either every key was read
// and checked or the result holds no document.
DesignReadResult ParseDesign(std::string_view text);
// Refuses, before reading, what is not a regular file or is larger than
// files::kDesignFileLimit.
DesignReadResult ReadDesignFile(const std::string& path);

// The file's text: the same design always gives the same bytes.
std::string SerializeDesign(const DesignDocument& document);

// Saves with files::SaveFile: all or nothing, through a symbolic link, never
// over a file that is not a regular one or is write-protected.
DesignFileError WriteDesignFile(const std::string& path, const DesignDocument& document);

// Status names for logs and tests ("not-json", "out-of-range", …).
std::string_view DesignFileStatusName(DesignFileStatus status);

}  // namespace zerandi
