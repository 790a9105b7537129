#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

#include "math_render.h"
#include "schematic_items.h"

namespace zerandi::pictures {

// What a drawing put where: enough to check that labels stand clear.
struct DrawnShape {
    enum class Kind {
        Label,  // a part's name or value, a terminal's name, a quantity, a pin mark
        Body,   // the symbol of a part, with what is drawn inside it
        Port,   // the circle of a terminal
        Wire,   // a wire or a part's lead
    };
    Kind kind;
    QRectF rect;
    std::string text;  // Label: what it says; otherwise the name of the part it belongs to
};

// Draws a schematic description with the symbols of this project, one grid
// unit being `unit` pixels and grid point (0, 0) at `origin`. Everything it
// draws is recorded, so a dry run tells how large a drawing will be.
class SchematicPainter {
public:
    SchematicPainter(QPainter& painter, double unit, QPointF origin, const QString& fontFamily);

    void Draw(const Schematic& schematic);
    QRectF Bounds() const { return bounds_; }
    const std::vector<DrawnShape>& Shapes() const { return shapes_; }

private:
    QPointF At(GridPoint p) const;
    double U(double units) const { return units * unit_; }

    void DrawItem(const Item& item);
    void DrawWire(const Item& item);
    void DrawTwoTerminal(const Item& item);
    void DrawTransistor(const Item& item);
    void DrawShunt431(const Item& item);
    void DrawOpAmp(const Item& item);
    void DrawGround(QPointF at);
    void DrawTerminal(const Item& item);
    void DrawMark(const Item& item);
    void DrawPhotoTransistor(QPointF ledMiddle, const std::string& designator);

    // Primitives; each records what it draws.
    void Line(QPointF a, QPointF b, DrawnShape::Kind kind = DrawnShape::Kind::Wire);
    void Polyline(std::initializer_list<QPointF> points, DrawnShape::Kind kind = DrawnShape::Kind::Body);
    void Polygon(std::initializer_list<QPointF> points, bool filled);
    void Arrow(QPointF from, QPointF to);
    void Disc(QPointF centre, double radius, bool filled, DrawnShape::Kind kind = DrawnShape::Kind::Body);
    QRectF TextAt(const QString& text, QPointF anchor, Qt::Alignment align, const QFont& font,
                  DrawnShape::Kind kind = DrawnShape::Kind::Label);
    // A name as the formulas set it (VREF with its subscript), or plain text.
    QRectF NameAt(const std::string& name, QPointF anchor, Qt::Alignment align);
    void Record(DrawnShape::Kind kind, const QRectF& r, const std::string& text = {});

    // The name and fixed value of a part, stacked, beside `anchor`.
    void PartLabel(const Item& item, QPointF anchor, Side side);

    QPainter& p_;
    double unit_;
    QPointF origin_;
    QFont nameFont_;
    QFont valueFont_;
    QFont pinFont_;
    QFont innerFont_;
    MathTypesetter math_;
    QRectF bounds_;
    std::vector<DrawnShape> shapes_;
    std::string current_;  // the name of the item being drawn, for its shapes
};

}  // namespace zerandi::pictures
