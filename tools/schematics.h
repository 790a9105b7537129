#pragma once

#include <string_view>
#include <vector>

#include "schematic_items.h"

namespace zerandi::pictures {

// The drawing under a key that a variant record names (its `drawing`);
// nullptr for a key nothing is drawn under. Adding a variant adds one
// drawing under its record's key.
const Schematic* FindDrawing(std::string_view key);
// Every key a drawing is made under.
std::vector<std::string_view> DrawingKeys();

// The circuit drawn for a picture number; throws std::out_of_range for a
// number no variant has, or a variant nothing is drawn for.
const Schematic& SchematicOfPicture(int picture);

}  // namespace zerandi::pictures
