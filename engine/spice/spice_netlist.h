#pragma once

#include <string>
#include <string_view>

#include "engine/analysis/analysis_settings.h"
#include "engine/design_inputs.h"

namespace zerandi::spice {

struct NetlistRequest {
    int family = 0;
    int variant = 0;
    DesignInputs inputs;
    analysis::ToleranceSettings tolerances;  // the spreads written beside the nominal values
};

enum class NetlistStatus {
    Ok,
    UnknownVariant,  // the pair names no template circuit
    CalculationFault,  // the design's own calculation failed, so the sweep has no range
};

struct NetlistResult {
    NetlistStatus status = NetlistStatus::Ok;
    std::string text;     // the netlist, when ok
    std::string message;  // why not, otherwise
    bool ok() const { return status == NetlistStatus::Ok; }
};

// The drawn circuit of a design as a SPICE netlist for ngspice: the design's
// values and tolerances as parameters, defaults for the parts the calculator
// has no field for, behavioural models, and a control block that finds the
// design's points and prints them as "NAME = VALUE" lines (NAME as
// MeasureName gives it).
NetlistResult WriteNetlist(const NetlistRequest& request);

}  // namespace zerandi::spice
