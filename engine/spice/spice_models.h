#pragma once

#include <string_view>
#include <vector>

namespace zerandi::spice {

// A model or subcircuit the netlists use, with what it idealises.
struct SpiceModel {
    std::string_view name;        // as the elements name it
    std::string_view definition;  // .model or .subckt text
    std::string_view idealised;   // one comment line: what it leaves out and what to put in its place
};

const std::vector<SpiceModel>& SpiceModels();

}  // namespace zerandi::spice
