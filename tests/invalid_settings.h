// Settings every entry point must refuse alike: the command line, a design
// file and the window. Shared by their tests.
#pragma once

#include <algorithm>
#include <string>

#include "document/design_document.h"
#include "document/json_value.h"
#include "engine/settings/setting_check.h"

namespace zerandi::testing {

struct InvalidSetting {
    const char* name;
    int family;
    int variant;
    const char* command;  // "--analyze", or "--solve" with its targets
    const char* options;  // as typed
    const char* key;      // where a design file holds the value
    const char* json;     // the value there
    settings::SettingProblem problem;
};

inline const InvalidSetting kInvalidSettings[] = {
    {"drift of a reference the circuit lacks", 2, 1, "--analyze", "--vref-drift 80", "analysis.reference_drift", "80",
     settings::SettingProblem::NotUsable},
    {"own tolerance of a resistor the circuit lacks", 1, 1, "--analyze", "--tol R2=0.1", "analysis.own_tolerance",
     "{\"R2\": 0.1}", settings::SettingProblem::NotUsable},
    {"fan curve of a circuit without a fan", 1, 2, "--analyze", "--fan-steps 5", "analysis.fan_curve.steps", "5",
     settings::SettingProblem::NotUsable},
    {"temperatures swapped", 1, 2, "--analyze", "--temp 85:-40", "analysis.temperature",
     "{\"low\": 85, \"high\": -40}", settings::SettingProblem::LowAboveHigh},
    {"limits swapped", 1, 2, "--analyze", "--limits single:3:2", "analysis.limits",
     "{\"single\": {\"low\": 3, \"high\": 2}}", settings::SettingProblem::LowAboveHigh},
    {"limit of a point the circuit lacks", 3, 2, "--analyze", "--limits shutdown:0:1000", "analysis.limits",
     "{\"shutdown\": {\"low\": 0, \"high\": 1000}}", settings::SettingProblem::NoSuchPoint},
    {"divider current no part can meet", 6, 1, "--solve 395 430", "--current 0.002:0.001", "solve.current",
     "{\"low\": 0.002, \"high\": 0.001}", settings::SettingProblem::LowAboveHigh},
};

// The default design of the case's circuit with the bad value put in.
inline std::string FileWith(const InvalidSetting& c) {
    JsonValue root = ParseJson(SerializeDesign(*DefaultDesign(c.family, c.variant))).value;
    JsonValue* at = &root;
    std::string rest = c.key;
    for (std::size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
        const std::string key = rest.substr(0, dot);
        at = &std::find_if(at->members.begin(), at->members.end(), [&](auto& m) { return m.first == key; })->second;
        rest = rest.substr(dot + 1);
    }
    std::find_if(at->members.begin(), at->members.end(), [&](auto& m) { return m.first == rest; })->second =
        ParseJson(c.json).value;
    return FormatJson(root);
}

}  // namespace zerandi::testing
