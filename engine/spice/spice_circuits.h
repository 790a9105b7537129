#pragma once

#include <string_view>
#include <vector>

#include "engine/formula_table.h"

namespace zerandi::spice {

// The way a sweep passes a trip point: the input rising or falling.
enum class Direction { Up, Down };

// The level of the watched node that marks the trip, and the way the node
// crosses it there.
enum class Edge { Rise, Fall };
struct Level {
    std::string_view param;  // the parameter the level is a fraction of; empty for a fixed level in volts
    double value;            // that fraction, or the level itself
};

// One modelled point of a circuit and how the simulator finds it.
struct Trip {
    PointKind kind;
    Direction direction;    // of the sweep (ignored at an operating point)
    std::string_view node;  // watched node, "out"
    Edge edge;
    Level level;
};

// A drawn part without a calculator field, with the value the netlist gives it.
struct PartDefault {
    std::string_view name;   // parameter name, as the drawing names the part
    std::string_view value;  // SPICE value text, "10k"
    std::string_view why;    // what the part is, for the comment
};

// One template circuit as a netlist: the elements of its drawing with the
// values as parameters in braces, the swept element and the trips.
struct SpiceCircuit {
    int picture;
    std::string_view swept;  // "VIN", "RT"; empty: the result is an operating point
    std::vector<Trip> trips;
    std::vector<PartDefault> parts;
    std::string_view elements;  // netlist lines
    std::string_view notes;     // what this circuit idealises beyond the models, comment lines
};

const std::vector<SpiceCircuit>& SpiceCircuits();  // one per picture, 1..23 in order

// nullptr when (family, variant) names no variant.
const SpiceCircuit* FindSpiceCircuit(int family, int variant);

// The name under which the netlist's control block prints a point:
// "recovery", "shutdown", "trip" (one swept point) or "output" (an operating point).
std::string_view MeasureName(const SpiceCircuit& circuit, PointKind kind);

}  // namespace zerandi::spice
