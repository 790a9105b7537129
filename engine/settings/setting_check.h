#pragma once

#include <optional>
#include <string>

#include "setting_table.h"

namespace zerandi::settings {

// Why a setting's value is refused, the same for every entry point (a
// design file, the command line, the window); each front end words it.
enum class SettingProblem {
    OutOfRange,    // value (or the item's) outside the setting's range
    LowAboveHigh,  // a span or limit whose low end lies above its high end: low, high
    NotUsable,     // the variant cannot use the setting (it lacks `needs`): it must keep its default
    NoSuchPoint,   // a limit names a point the variant does not have: point
    WrongCount,    // targets: neither none nor one per point (count: the points)
};

struct SettingFault {
    SettingProblem problem = SettingProblem::OutOfRange;
    const Setting* setting = nullptr;
    std::string key;    // the full path at fault: "analysis.own_tolerance.R2", "analysis.limits.shutdown"
    int family = 0;
    int variant = 0;
    int resistor = 0;   // the resistor named, if any
    Needs lacking = Needs::Nothing;  // NotUsable: what the variant does not have
    bool readAsThermistor = false;   // NotUsable of a resistor the variant reads as the thermistor RT
    std::string point;  // NoSuchPoint: the point named ("shutdown")
    double value = 0;   // OutOfRange: the value
    double low = 0;     // LowAboveHigh
    double high = 0;
    int count = 0;      // WrongCount: the variant's points
};

// Checks the settings of one variant against every descriptor: ranges,
// spans in order, limits of points the variant has, and settings the
// variant cannot use left at their defaults. The first fault, in the
// order of the design file, or none.
std::optional<SettingFault> CheckSettings(int family, int variant, const VariantSettings& settings);

// Whether the variant can use the setting at all (for a per-resistor
// setting, whether it can for resistor n).
bool Usable(const Setting& setting, int family, int variant, int n = 0);

// Puts every setting (and resistor of a per-resistor setting) the variant
// cannot use back to its default.
void KeepUsable(int family, int variant, VariantSettings& settings);

// The fault of a setting the variant cannot use (for resistor n of a
// per-resistor setting), as a typed option meets it whatever its value.
SettingFault NotUsableFault(const Setting& setting, int family, int variant, int n = 0);

// The fault as the command line and the design file's messages give it,
// without the option or key it belongs to: "circuit 2 1 has no reference VREF".
std::string FaultReason(const SettingFault& fault);

}  // namespace zerandi::settings
