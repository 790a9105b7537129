#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "schematic_items.h"

namespace zerandi::pictures {

// Draws a schematic description with the symbols of this project, one grid
// unit being `unit` pixels and grid point (0, 0) at `origin`. Everything it
// draws is added to Bounds(), so a dry run tells how large a drawing will be.
class SchematicPainter {
public:
    SchematicPainter(QPainter& painter, double unit, QPointF origin, const QString& fontFamily);

    void Draw(const Schematic& schematic);
    QRectF Bounds() const { return bounds_; }

private:
    QPointF At(GridPoint p) const;
    double U(double units) const { return units * unit_; }

    void DrawItem(const Item& item);
    void DrawTwoTerminal(const Item& item);
    void DrawTransistor(const Item& item);
    void DrawShunt431(const Item& item);
    void DrawOpAmp(const Item& item);
    void DrawGround(const Item& item);
    void DrawTerminal(const Item& item);
    void DrawPhotoTransistor(QPointF ledMiddle);

    // Primitives; each keeps Bounds() up to date.
    void Line(QPointF a, QPointF b);
    void Polyline(std::initializer_list<QPointF> points);
    void Polygon(std::initializer_list<QPointF> points, bool filled);
    void Arrow(QPointF from, QPointF to);
    void Disc(QPointF centre, double radius, bool filled);
    void TextAt(const QString& text, QPointF anchor, Qt::Alignment align, const QFont& font);
    void Grow(const QRectF& r);

    // The name and fixed value of a part, stacked, beside `anchor`.
    void PartLabel(const Item& item, QPointF anchor, Side side);

    QPainter& p_;
    double unit_;
    QPointF origin_;
    QFont nameFont_;
    QFont valueFont_;
    QFont signFont_;
    QRectF bounds_;
};

}  // namespace zerandi::pictures
