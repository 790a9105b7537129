#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "schematic_items.h"
#include "schematic_painter.h"

namespace zerandi::pictures {

inline constexpr int kSchematicWidth = 406;
inline constexpr int kSchematicHeight = 461;
// Pixels per grid unit, the same in every picture, so a part has one size.
inline constexpr double kSchematicUnit = 12;

struct RenderedSchematic {
    QImage image;
    std::vector<DrawnShape> shapes;  // in the picture's pixels
    QRectF drawingArea;              // where the drawing may go, below the heading
    bool fits = true;                // false when the drawing overflows its area
};

// A schematic picture: white, the heading on top, the drawing centred below it.
// `scale` multiplies the pixels (3.125 draws the 96-dpi picture at 300 dpi);
// shapes and the drawing area stay in the picture's own pixels.
RenderedSchematic RenderSchematic(const Schematic& schematic, const QString& heading, const QString& fontFamily,
                                  double scale = 1);

}  // namespace zerandi::pictures
