#pragma once

#include <string>
#include <string_view>

#include "engine/settings/setting_check.h"

namespace zerandi::cli {

// The option of a setting: reads its value onto the settings, as every
// command does. Throws UsageError for text that is not a value of the
// setting; whether the value suits the variant is the settings' check.
void ApplySetting(const settings::Setting& setting, VariantSettings& settings, std::string_view option,
                  std::string_view value);

// What the option sets, with its range and default, for the help.
std::string SettingHelp(const settings::Setting& setting);

// The fault worded for the command line, naming the option (and the
// resistor or point) it came from: "--tol R2: circuit 1 1 has no R2".
std::string SettingFaultMessage(const settings::SettingFault& fault);

}  // namespace zerandi::cli
