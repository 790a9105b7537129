#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "document/design_document.h"
#include "engine/analysis/design_analysis.h"
#include "engine/design/target_solver.h"
#include "engine/design_inputs.h"

namespace zerandi::report {

// One design as a sign-off report names and analyses it.
struct SignoffSubject {
    std::string fileName;  // the design file's name, as the title block shows it; empty for an unsaved design
    std::string path;      // its full path; empty for an unsaved design
    std::string sha256;    // of the file's bytes as read, in hex; empty for an unsaved design
    std::string modified;  // the file's modification time, "2026-03-09 14:05:33 +08:00"
    std::string note;      // the engineer's note from the design file
    DesignDocument::Signoff signoff;
    int family = 0;
    int variant = 0;
    DesignInputs inputs;
    analysis::AnalysisOptions options;
    // By DevicePicker: the devices picked from the database, as the design file records them.
    std::array<std::optional<PickedDevice>, kDevicePickerCount> devices;
    // The ratings a resistor is held to and the highest operating input, from
    // the design's search settings.
    double maxVoltage = design::kDefaultMaxVoltage;
    double maxPower = design::kDefaultMaxPower;
    std::optional<double> maxInput;
};

// A subject with the analysis its report shows.
struct SignoffDesign {
    SignoffSubject subject;
    analysis::DesignAnalysis analysis;
};

// Runs the analysis of every subject; throws std::invalid_argument for a
// pair without formulas.
std::vector<SignoffDesign> AnalyseSubjects(const std::vector<SignoffSubject>& subjects);

// The title a design goes by in the report: "输出过压电路-1"
std::string CircuitName(const SignoffSubject& subject);

}  // namespace zerandi::report
