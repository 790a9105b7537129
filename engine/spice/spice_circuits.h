#pragma once

#include <string_view>
#include <vector>

#include "engine/formula_table.h"
#include "engine/variants/variant_record.h"

namespace zerandi::spice {

// The circuits are written in the variant records.
using variants::Direction;
using variants::Edge;
using variants::Level;
using variants::PartDefault;
using variants::Trip;

struct SpiceCircuit : variants::SpiceRecord {
    int picture;
};

const std::vector<SpiceCircuit>& SpiceCircuits();  // one per picture, in order

// nullptr when (family, variant) names no variant.
const SpiceCircuit* FindSpiceCircuit(int family, int variant);

// The name under which the netlist's control block prints a point:
// "recovery", "shutdown", "trip" (one swept point) or "output" (an operating point).
std::string_view MeasureName(const SpiceCircuit& circuit, PointKind kind);

}  // namespace zerandi::spice
