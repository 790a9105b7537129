#include "schematic_image.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "schematic_painter.h"

namespace zerandi::pictures {

namespace {

constexpr double kMaxUnit = 18;  // pixels per grid unit for small circuits
const QRectF kDrawingArea(14, 58, kSchematicWidth - 28, kSchematicHeight - 58 - 14);

QRectF MeasureAt(const Schematic& schematic, double unit, const QString& fontFamily) {
    QImage scratch(kSchematicWidth, kSchematicHeight, QImage::Format_RGB32);
    QPainter painter(&scratch);
    SchematicPainter measure(painter, unit, QPointF(0, 0), fontFamily);
    measure.Draw(schematic);
    return measure.Bounds();
}

}  // namespace

RenderedSchematic RenderSchematic(const Schematic& schematic, const QString& heading, const QString& fontFamily) {
    double unit = kMaxUnit;
    QRectF bounds = MeasureAt(schematic, unit, fontFamily);
    // Text keeps its size while the grid shrinks, so shrink step by step.
    for (int i = 0; i < 8 && (bounds.width() > kDrawingArea.width() || bounds.height() > kDrawingArea.height()); ++i) {
        const double fit = std::min(kDrawingArea.width() / bounds.width(), kDrawingArea.height() / bounds.height());
        unit *= std::min(fit, 0.97);
        bounds = MeasureAt(schematic, unit, fontFamily);
    }

    QImage image(kSchematicWidth, kSchematicHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    QFont headingFont(fontFamily);
    headingFont.setPixelSize(22);
    headingFont.setBold(true);
    painter.setFont(headingFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 10, kSchematicWidth, 34), Qt::AlignCenter, heading);

    const QPointF origin = kDrawingArea.center() - bounds.center();
    SchematicPainter draw(painter, unit, origin, fontFamily);
    draw.Draw(schematic);
    const bool fits = bounds.width() <= kDrawingArea.width() && bounds.height() <= kDrawingArea.height();
    return {image, fits};
}

}  // namespace zerandi::pictures
