#pragma once

#include <QImage>
#include <QString>

#include "schematic_items.h"

namespace zerandi::pictures {

inline constexpr int kSchematicWidth = 406;
inline constexpr int kSchematicHeight = 461;

// A schematic picture: white, the heading on top, the drawing centred below
// it at the largest scale (up to a comfortable maximum) that fits.
QImage RenderSchematic(const Schematic& schematic, const QString& heading, const QString& fontFamily);

}  // namespace zerandi::pictures
