#pragma once

#include <QImage>
#include <QString>

#include "schematic_items.h"

namespace zerandi::pictures {

inline constexpr int kSchematicWidth = 406;
inline constexpr int kSchematicHeight = 461;

struct RenderedSchematic {
    QImage image;
    bool fits = true;  // false when the drawing would not fit even at the smallest scale tried
};

// A schematic picture: white, the heading on top, the drawing centred below
// it at the largest scale (up to a comfortable maximum) that fits.
RenderedSchematic RenderSchematic(const Schematic& schematic, const QString& heading, const QString& fontFamily);

}  // namespace zerandi::pictures
