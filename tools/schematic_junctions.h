#pragma once

#include <vector>

#include "schematic_items.h"

namespace zerandi::pictures {

// The grid points at which a part connects to wires.
std::vector<GridPoint> Terminals(const Item& item);

// Points where three or more connections meet: wire ends, part terminals and
// wires running through. Two wires that merely cross get no dot.
std::vector<GridPoint> JunctionDots(const Schematic& schematic);

// How many connections meet at a point (a wire running through counts two).
int ConnectionCount(const Schematic& schematic, GridPoint p);

}  // namespace zerandi::pictures
