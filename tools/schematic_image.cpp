/*
 * Renders a schematic into a white image in two passes. The first pass draws it at origin zero on
 * a scratch image only to measure its bounds. The second pass draws the heading, then draws the
 * schematic again, shifted so the centre of its bounds falls on the centre of the drawing area.
 * The shapes returned come from that second pass.
 */
#include "schematic_image.h"

#include <QFont>
#include <QPainter>
#include <cmath>

#include "scaled_canvas.h"

namespace zerandi::pictures {

namespace {

// This leaves a 12-pixel margin on the left, right and bottom, below a 56-pixel band for the
// heading.
const QRectF kDrawingArea(12, 56, kSchematicWidth - 24, kSchematicHeight - 56 - 12);

// Nothing drawn here is kept; only the bounds are used, taken at origin zero and without scaling.
QRectF MeasureAt(const Schematic& schematic, const QString& fontFamily) {
    QImage scratch(kSchematicWidth, kSchematicHeight, QImage::Format_RGB32);
    QPainter painter(&scratch);
    SchematicPainter measure(painter, kSchematicUnit, QPointF(0, 0), fontFamily);
    measure.Draw(schematic);
    return measure.Bounds();
}

}  // namespace

RenderedSchematic RenderSchematic(const Schematic& schematic, const QString& heading, const QString& fontFamily,
                                  double scale) {
    const QRectF bounds = MeasureAt(schematic, fontFamily);

    QImage image = ScaledCanvas(kSchematicWidth, kSchematicHeight, scale);
    QPainter painter(&image);
    // Only a print picture is scaled: the 96-dpi pictures are drawn exactly as they always were.
    if (scale != 1) painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    QFont headingFont(fontFamily);
    headingFont.setPixelSize(22);
    headingFont.setBold(true);
    painter.setFont(headingFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 10, kSchematicWidth, 34), Qt::AlignCenter, heading);

    // Whole pixels keep the lines of the grid sharp.
    const QPointF shift = kDrawingArea.center() - bounds.center();
    // Rounding and then adding 0.5 puts one-pixel lines on pixel centres at scale 1. Example: a
    // shift of 10.3 gives an origin of 10.5.
    const QPointF origin(std::round(shift.x()) + 0.5, std::round(shift.y()) + 0.5);
    SchematicPainter draw(painter, kSchematicUnit, origin, fontFamily);
    draw.Draw(schematic);
    // Only the size of the bounds is compared, and the drawing is centred and drawn even when it
    // overflows.
    const bool fits = bounds.width() <= kDrawingArea.width() && bounds.height() <= kDrawingArea.height();
    return {image, draw.Shapes(), kDrawingArea, fits};
}

}  // namespace zerandi::pictures
