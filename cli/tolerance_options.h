#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/analysis_settings.h"

namespace zerandi::cli {

// "0 to 50": a setting's range as the help gives it.
std::string RangeText(analysis::SettingRange range);

// An option of --analyze and --solve that sets the tolerances; it takes the
// next argument (or "=VALUE") as its value.
struct ToleranceOption {
    std::string_view name;      // "--tol"
    std::string_view argument;  // "Rn=PERCENT"
    // What it sets, with its unit, range and default, for the help.
    std::string (*help)();
    // Throws UsageError for a value it cannot take.
    void (*apply)(analysis::ToleranceSettings& settings, std::string_view option, std::string_view value);
};

const std::vector<ToleranceOption>& ToleranceOptions();
const ToleranceOption* FindToleranceOption(std::string_view name);

}  // namespace zerandi::cli
