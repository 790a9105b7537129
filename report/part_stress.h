#pragma once

#include <optional>
#include <vector>

#include "engine/design/resistor_load.h"
#include "signoff_subject.h"

namespace zerandi::report {

// What each resistor of a design stands: the voltage across it and the power
// in it, at the design's worst case (the highest trip point the guaranteed
// range reaches) and, for a divider that follows a rising input, at the
// highest operating input; against the ratings of the design's search
// settings (max_voltage, max_power), which default to the search's own.
struct ResistorStress {
    int resistor = 0;  // R1 … R7
    double ohms = 0;
    design::ResistorLoad atWorstCase;
    std::optional<design::ResistorLoad> atHighestInput;
    bool overVoltage = false;
    bool overPower = false;
};

struct PartStress {
    bool computed = false;  // false for a variant without a divider plan
    double worstCaseVolts = 0;  // the watched input at the worst case
    std::optional<double> highestInput;
    bool highestInputTyped = false;  // from the design file, not the default factor
    double ratedVoltage = 0;
    double ratedPower = 0;
    std::vector<ResistorStress> resistors;

    bool OverStressed() const;
};

PartStress PartStressOf(const SignoffSubject& subject, const analysis::DesignAnalysis& analysis);

}  // namespace zerandi::report
