#pragma once

#include "schematic_items.h"

namespace zerandi::pictures {

// The circuit drawn for picture number 1..23; throws std::out_of_range otherwise.
const Schematic& SchematicOfPicture(int picture);

}  // namespace zerandi::pictures
