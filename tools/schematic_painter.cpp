/*
 * Paints schematic items with Qt, in grid units scaled by unit_ and offset by origin_, and records
 * a rectangle for every primitive, which gives the drawing's size and lets label overlap be
 * checked. Draw paints the items in order and then the computed junction dots on top. Each item
 * method builds its symbol from the primitives Line, Polyline, Polygon, Arrow, Disc, TextAt and
 * NameAt. Each primitive calls Record, which tags the shape with current_ (set per item in
 * DrawItem), except for labels, and grows bounds_. Methods that change the shared pen or brush
 * save and restore the painter around the change.
 */
#include "schematic_painter.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "schematic_junctions.h"

namespace zerandi::pictures {

namespace {

constexpr double kLineWidth = 1.6;

// A zero-length vector yields (1, 0), so callers always get a usable direction instead of a
// division by zero.
QPointF Unit(QPointF v) {
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF(1, 0);
}

// Supply and signal names that the formulas write with a subscript: VREF, Vo, VCC …
bool IsSubscripted(const std::string& name) {
    if (name.size() < 2 || name[0] != 'V') return false;
    return std::isupper(static_cast<unsigned char>(name[1])) || name == "Vo" || name.starts_with("Vz");
}

}  // namespace

// The typesetter is built at size 15, the same size NameAt later uses for the capital height.
SchematicPainter::SchematicPainter(QPainter& painter, double unit, QPointF origin, const QString& fontFamily)
    : p_(painter), unit_(unit), origin_(origin), math_(fontFamily, 15) {
    nameFont_ = QFont(fontFamily);
    nameFont_.setPixelSize(14);
    valueFont_ = QFont(fontFamily);
    valueFont_.setPixelSize(12);
    pinFont_ = QFont(fontFamily);
    pinFont_.setPixelSize(10);
    innerFont_ = QFont(fontFamily);
    innerFont_.setPixelSize(13);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    // Every primitive draws with this 1.6-pixel round-capped pen unless a method swaps it between
    // save and restore.
    p_.setPen(QPen(Qt::black, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Grid to pixels: with unit 10 and origin (5, 5), grid point (2, 3) lands at (25, 35).
QPointF SchematicPainter::At(GridPoint g) const { return origin_ + QPointF(g.x * unit_, g.y * unit_); }

void SchematicPainter::Draw(const Schematic& schematic) {
    for (const Item& item : schematic) DrawItem(item);
    // Dots come after all items so they sit on top of the wires. Their radius is at least 2.8
    // pixels, otherwise 0.22 units, and they are recorded as Wire shapes.
    for (GridPoint dot : JunctionDots(schematic)) Disc(At(dot), std::max(2.8, U(0.22)), true, DrawnShape::Kind::Wire);
}

void SchematicPainter::DrawItem(const Item& item) {
    // Set before drawing, so every non-label shape of this item records the item's label.
    current_ = item.label;
    switch (item.kind) {
    case ItemKind::Wire: DrawWire(item); break;
    case ItemKind::Dot: break;  // drawn with the computed junctions
    case ItemKind::Resistor:
    case ItemKind::Thermistor:
    case ItemKind::Diode:
    case ItemKind::Zener:
    case ItemKind::OptoLed: DrawTwoTerminal(item); break;
    case ItemKind::Npn:
    case ItemKind::Pnp: DrawTransistor(item); break;
    case ItemKind::Shunt431: DrawShunt431(item); break;
    case ItemKind::OpAmp: DrawOpAmp(item); break;
    case ItemKind::Ground: DrawGround(At(item.points.front())); break;
    case ItemKind::Terminal: DrawTerminal(item); break;
    case ItemKind::Mark: DrawMark(item); break;
    }
}

void SchematicPainter::DrawWire(const Item& item) {
    for (std::size_t i = 1; i < item.points.size(); ++i) Line(At(item.points[i - 1]), At(item.points[i]));
}

void SchematicPainter::DrawTwoTerminal(const Item& item) {
    // The body is centred between the first two points. d runs from a to b, and n is its
    // perpendicular; for d = (1, 0), n = (0, −1), which points up on screen.
    const QPointF a = At(item.points[0]);
    const QPointF b = At(item.points[1]);
    const QPointF mid = (a + b) / 2;
    const QPointF d = Unit(b - a);
    const QPointF n(d.y(), -d.x());
    // Maps part-local coordinates, along the axis and across it, to pixels, so one body definition
    // serves any orientation.
    auto L = [&](double along, double across) { return mid + d * along + n * across; };
    // Steeper than 30 degrees counts as vertical, which decides the default label side.
    const bool vertical = std::abs(d.y()) > 0.5;

    double half = 0;      // half the body length along the part
    double labelGap = 0;  // distance of the label from the axis
    switch (item.kind) {
    case ItemKind::Resistor:
    case ItemKind::Thermistor: {
        half = U(1.1);
        const double w = U(0.4);
        // A 2.2 by 0.8 unit rectangle; unfilled polygons are painted white, so the body covers
        // anything drawn beneath it.
        Polygon({L(-half, -w), L(half, -w), L(half, w), L(-half, w)}, false);
        labelGap = U(0.75);
        if (item.kind == ItemKind::Thermistor) {
            // Slanted line across the body with a short foot, and the temperature mark.
            const QPointF lo = mid + QPointF(-U(0.95), U(0.95));
            // The slash uses screen axes rather than L, so it slants the same way whatever the
            // part's direction.
            const QPointF hi = mid + QPointF(U(0.95), -U(0.95));
            Polyline({lo + QPointF(-U(0.45), 0), lo, hi});
            TextAt("t°", hi + QPointF(U(0.1), 0), Qt::AlignLeft | Qt::AlignBottom, valueFont_, DrawnShape::Kind::Body);
            // Pushes the label farther out to clear the slash and the t° mark.
            labelGap = U(1.05);
        }
        break;
    }
    case ItemKind::Diode:
    case ItemKind::Zener:
    case ItemKind::OptoLed: {
        // Big enough that the direction reads at thumbnail size.
        half = U(0.85);
        const double w = U(0.85);
        // The filled triangle points from a towards b, with its bar at the b end, so the symbol
        // reads as conducting from the first point to the second.
        Polygon({L(-half, -w), L(-half, w), L(half, 0)}, true);
        if (item.kind == ItemKind::Zener) {
            // Zener bar with short bent ends, one on each side.
            Polyline({L(half - U(0.3), -w - U(0.05)), L(half, -w), L(half, w), L(half + U(0.3), w + U(0.05))});
        } else {
            Polyline({L(half, -w), L(half, w)});
        }
        labelGap = U(1.25);
        if (item.kind == ItemKind::OptoLed) DrawPhotoTransistor(mid, item.label);
        break;
    }
    default: break;
    }
    // Leads run from each terminal to the body's ends. They meet the body exactly because half
    // matches the body drawn above.
    Line(a, mid - d * half);
    Line(mid + d * half, b);

    if (item.kind == ItemKind::OptoLed) return;  // labelled with its package
    Side side = item.side;
    if (side == Side::Auto && item.kind == ItemKind::Thermistor)
        side = vertical ? Side::Right : Side::Below;  // clear of the t° mark
    // Otherwise an undirected label goes right of a vertical part and above a horizontal one.
    if (side == Side::Auto) side = vertical ? Side::Right : Side::Above;
    QPointF anchor = mid;
    switch (side) {
    case Side::Left: anchor += QPointF(-labelGap, 0); break;
    case Side::Right: anchor += QPointF(labelGap, 0); break;
    case Side::Above: anchor += QPointF(0, -labelGap); break;
    case Side::Below: anchor += QPointF(0, labelGap); break;
    // Unreachable, because the line above has already resolved Auto.
    case Side::Auto: break;
    }
    PartLabel(item, anchor, side);
}

// Laid out in screen coordinates to the right of the LED's middle m. The bar sits 2.3 units out
// and the legs 3.2 units out, reaching 2.4 units above and below.
void SchematicPainter::DrawPhotoTransistor(QPointF m, const std::string& designator) {
    // Light arrows from the LED to the photo-transistor on its right.
    Arrow(m + QPointF(U(0.95), -U(0.4)), m + QPointF(U(1.85), -U(0.4)));
    Arrow(m + QPointF(U(0.95), U(0.4)), m + QPointF(U(1.85), U(0.4)));
    const double bar = m.x() + U(2.3);
    const double leg = m.x() + U(3.2);
    p_.save();
    QPen thick = p_.pen();
    // A fixed 2.6-pixel pen that does not scale with the unit; restore returns to the shared pen.
    thick.setWidthF(2.6);
    p_.setPen(thick);
    Line(QPointF(bar, m.y() - U(0.8)), QPointF(bar, m.y() + U(0.8)), DrawnShape::Kind::Body);
    p_.restore();
    Polyline({QPointF(bar, m.y() - U(0.35)), QPointF(leg, m.y() - U(1.1)), QPointF(leg, m.y() - U(2.4))});
    Polyline({QPointF(bar, m.y() + U(0.35)), QPointF(leg, m.y() + U(1.1)), QPointF(leg, m.y() + U(2.4))});
    const QPointF from(bar, m.y() + U(0.35));
    const QPointF to(leg, m.y() + U(1.1));
    // Emitter arrow on the lower leg, from 30% to 85% of the bent part.
    Arrow(from + (to - from) * 0.3, from + (to - from) * 0.85);

    p_.save();
    QPen dashed = p_.pen();
    dashed.setWidthF(1.0);
    dashed.setStyle(Qt::DashLine);
    p_.setPen(dashed);
    // The dashed box spans from 1.1 units left of the LED to 3.8 units right, and 2 units above
    // and below, enclosing both halves of the coupler.
    const QRectF box(QPointF(m.x() - U(1.1), m.y() - U(2.0)), QPointF(m.x() + U(3.8), m.y() + U(2.0)));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(box);
    p_.restore();
    // drawRect is not a recording primitive, so the box is recorded here, padded by one pixel.
    Record(DrawnShape::Kind::Body, box.adjusted(-1, -1, 1, 1));
    TextAt(QString::fromStdString(designator), QPointF(box.right() + U(0.3), box.center().y()),
           Qt::AlignLeft | Qt::AlignVCenter, nameFont_);
}

void SchematicPainter::DrawTransistor(const Item& item) {
    const QPointF b = At(item.points.front());
    const double s = (item.flags & kMirror) ? -1 : 1;
    // The bar sits 1 unit and the legs 2 units from the base, on the side s points to. The legs
    // end at y ± 2, which matches the terminals Terminals gives for these parts.
    const double barX = b.x() + s * U(1.0);
    const double legX = b.x() + s * U(2.0);
    // The white circle is drawn first, so the bar and legs paint over it.
    Disc(QPointF(b.x() + s * U(1.45), b.y()), U(1.2), false);
    Line(b, QPointF(barX, b.y()));
    p_.save();
    QPen thick = p_.pen();
    thick.setWidthF(2.8);
    p_.setPen(thick);
    Line(QPointF(barX, b.y() - U(0.7)), QPointF(barX, b.y() + U(0.7)), DrawnShape::Kind::Body);
    p_.restore();

    const QPointF upperIn(barX, b.y() - U(0.35)), upperOut(legX, b.y() - U(1.1));
    const QPointF lowerIn(barX, b.y() + U(0.35)), lowerOut(legX, b.y() + U(1.1));
    Polyline({upperIn, upperOut, QPointF(legX, b.y() - U(2))});
    Polyline({lowerIn, lowerOut, QPointF(legX, b.y() + U(2))});
    // An NPN's arrow points out along the lower leg, and a PNP's points in along the upper leg
    // towards the bar.
    if (item.kind == ItemKind::Npn) Arrow(lowerIn + (lowerOut - lowerIn) * 0.3, lowerIn + (lowerOut - lowerIn) * 0.85);
    else Arrow(upperOut + (upperIn - upperOut) * 0.15, upperOut + (upperIn - upperOut) * 0.7);

    const QPointF anchor(b.x() + s * U(2.95), b.y());
    PartLabel(item, anchor, s > 0 ? Side::Right : Side::Left);
}

void SchematicPainter::DrawShunt431(const Item& item) {
    // Cathode on top, anode below, the reference pin entering the triangle's side.
    const QPointF k = At(item.points.front());
    // Unmirrored, rs is −1 and the reference pin lies 2 units left, matching Terminals' offset
    // −2·s with s = 1; mirrored, both move right.
    const double rs = (item.flags & kMirror) ? 1 : -1;  // side of the reference pin
    const double w = U(0.75);
    const double apexY = k.y() + U(1.35);
    const double baseY = k.y() + U(2.65);
    const double refY = k.y() + U(2);
    Line(k, QPointF(k.x(), apexY));
    Line(QPointF(k.x(), baseY), QPointF(k.x(), k.y() + U(4)));
    Polygon({QPointF(k.x(), apexY), QPointF(k.x() - w, baseY), QPointF(k.x() + w, baseY)}, true);
    // The cathode bar, bent at the end away from the reference pin.
    Polyline(
        {QPointF(k.x() + rs * w, apexY), QPointF(k.x() - rs * w, apexY), QPointF(k.x() - rs * w, apexY + U(0.35))});
    // The x at which the triangle's side crosses refY. refY is 0.65 units below the apex out of
    // the triangle's 1.3-unit height, so edgeX is k.x + rs·w·0.5 and the reference lead ends
    // exactly on the edge.
    const double edgeX = k.x() + rs * w * (refY - apexY) / (baseY - apexY);
    Line(QPointF(k.x() + rs * U(2), refY), QPointF(edgeX, refY));

    // Pin names on the reference side, the designator on the other.
    const Qt::Alignment toRef = rs > 0 ? Qt::AlignLeft : Qt::AlignRight;
    TextAt("K", QPointF(k.x() + rs * U(0.3), k.y() + U(0.6)), toRef | Qt::AlignVCenter, pinFont_);
    TextAt("A", QPointF(k.x() + rs * U(0.25), k.y() + U(3.5)), toRef | Qt::AlignVCenter, pinFont_);
    TextAt("REF", QPointF(k.x() + rs * U(2.0), refY + U(0.3)), Qt::AlignHCenter | Qt::AlignTop, pinFont_);
    // The designator goes 1.15 units to the side away from the reference pin, with VREF 1.4 units
    // below it.
    PartLabel(item, QPointF(k.x() - rs * U(1.15), refY), rs > 0 ? Side::Left : Side::Right);
    // The reference voltage the formulas call VREF is the 431's own.
    NameAt("VREF", QPointF(k.x() - rs * U(1.15), refY + U(1.4)),
           (rs > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void SchematicPainter::DrawOpAmp(const Item& item) {
    const QPointF i = At(item.points.front());
    const QPointF lower = i + QPointF(0, U(2));
    const QPointF tip = i + QPointF(U(5), U(1));
    // The triangle runs from x + 1 to its tip at x + 5. Its top edge crosses x + 3 at y −0.25 and
    // its bottom edge at y 2.25, which is where the supply leads below start.
    Polygon({i + QPointF(U(1), -U(1.5)), i + QPointF(U(1), U(3.5)), tip}, false);
    Line(i, i + QPointF(U(1), 0));
    Line(lower, lower + QPointF(U(1), 0));
    Line(tip, tip + QPointF(U(1), 0));

    // Supply pins, the same in every picture: VCC above, ground below.
    Line(i + QPointF(U(3), -U(0.25)), i + QPointF(U(3), -U(2)));
    Line(i + QPointF(U(3), U(2.25)), i + QPointF(U(3), U(4)));
    // A short 0.8-unit bar caps the VCC pin.
    Line(i + QPointF(U(2.6), -U(2)), i + QPointF(U(3.4), -U(2)));
    NameAt("VCC", i + QPointF(U(3), -U(2.2)), Qt::AlignHCenter | Qt::AlignBottom);
    DrawGround(i + QPointF(U(3), U(4)));

    // Input polarity, large enough to read at thumbnail size.
    const bool minusTop = item.flags & kMinusTop;
    const double arm = U(0.4);
    auto sign = [&](QPointF c, bool plus) {
        Line(c - QPointF(arm, 0), c + QPointF(arm, 0), DrawnShape::Kind::Body);
        if (plus) Line(c - QPointF(0, arm), c + QPointF(0, arm), DrawnShape::Kind::Body);
    };
    sign(i + QPointF(U(1.6), 0), !minusTop);
    sign(lower + QPointF(U(1.6), 0), minusTop);
    // Recorded as Body, so the overlap check treats the designator as part of the symbol.
    TextAt(QString::fromStdString(item.label), i + QPointF(U(2.95), U(1)), Qt::AlignCenter, innerFont_,
           DrawnShape::Kind::Body);
}

void SchematicPainter::DrawGround(QPointF g) {
    // Three bars 1.3, 0.8 and 0.3 units wide, 0.27 units apart, with the widest on the ground
    // point.
    Line(g + QPointF(-U(0.65), 0), g + QPointF(U(0.65), 0), DrawnShape::Kind::Body);
    Line(g + QPointF(-U(0.4), U(0.27)), g + QPointF(U(0.4), U(0.27)), DrawnShape::Kind::Body);
    Line(g + QPointF(-U(0.15), U(0.54)), g + QPointF(U(0.15), U(0.54)), DrawnShape::Kind::Body);
}

void SchematicPainter::DrawTerminal(const Item& item) {
    const QPointF t = At(item.points.front());
    // The circle has a radius of at least 3.5 pixels, and the name sits 4 pixels beyond it. The
    // white fill hides the wire end beneath.
    const double r = std::max(3.5, U(0.28));
    Disc(t, r, false, DrawnShape::Kind::Port);
    const double gap = r + 4;
    switch (item.side) {
    case Side::Left: NameAt(item.label, t - QPointF(gap, 0), Qt::AlignRight | Qt::AlignVCenter); break;
    case Side::Above: NameAt(item.label, t - QPointF(0, gap), Qt::AlignHCenter | Qt::AlignBottom); break;
    case Side::Below: NameAt(item.label, t + QPointF(0, gap), Qt::AlignHCenter | Qt::AlignTop); break;
    case Side::Right:
    // Auto is treated as Right.
    case Side::Auto: NameAt(item.label, t + QPointF(gap, 0), Qt::AlignLeft | Qt::AlignVCenter); break;
    }
}

void SchematicPainter::DrawMark(const Item& item) {
    const QPointF t = At(item.points.front());
    switch (item.side) {
    // Unlike a terminal, a mark's text is anchored directly at its point, with no gap.
    case Side::Left: NameAt(item.label, t, Qt::AlignRight | Qt::AlignVCenter); break;
    case Side::Above: NameAt(item.label, t, Qt::AlignHCenter | Qt::AlignBottom); break;
    case Side::Below: NameAt(item.label, t, Qt::AlignHCenter | Qt::AlignTop); break;
    case Side::Right:
    case Side::Auto: NameAt(item.label, t, Qt::AlignLeft | Qt::AlignVCenter); break;
    }
}

QRectF SchematicPainter::NameAt(const std::string& name, QPointF anchor, Qt::Alignment align) {
    if (!IsSubscripted(name)) return TextAt(QString::fromStdString(name), anchor, align, nameFont_);
    // Typeset names are aligned by their ink, not by the font's line box. top is the negative
    // offset of the capitals' top above the baseline, and bottom is the subscript's descent below
    // it.
    const MathBox box = math_.Symbol(name);
    // Align the ink, not the font's full line: from the capitals' top to the subscript's foot.
    QFont capitals = nameFont_;
    // The capital height is taken at the typesetter's size, rounded to whole pixels.
    capitals.setPixelSize(static_cast<int>(std::lround(math_.Size())));
    const double top = -QFontMetricsF(capitals).capHeight() - 1;
    const double bottom = box.descent;
    double x = anchor.x();
    double y = anchor.y();
    if (align & Qt::AlignRight) x -= box.width;
    else if (align & Qt::AlignHCenter) x -= box.width / 2;
    if (align & Qt::AlignBottom) y -= bottom;
    else if (align & Qt::AlignTop) y -= top;
    else y -= (top + bottom) / 2;
    box.Paint(p_, QPointF(x, y));
    // The recorded rectangle treats (x, y) as the baseline, spanning from top above it to the
    // descent below.
    const QRectF rect(x, y + top, box.width, bottom - top);
    Record(DrawnShape::Kind::Label, rect, name);
    return rect;
}

void SchematicPainter::PartLabel(const Item& item, QPointF anchor, Side side) {
    const QString name = QString::fromStdString(item.label);
    const QString value = QString::fromStdString(item.value);
    const QFontMetricsF nm(nameFont_), vm(valueFont_);
    // Heights use the full ascent plus descent, so the stacked lines never overlap. An empty value
    // contributes no height and is not drawn.
    const double nameH = nm.ascent() + nm.descent();
    const double valueH = value.isEmpty() ? 0 : vm.ascent() + vm.descent();
    double top = 0;
    Qt::Alignment h = Qt::AlignLeft;
    // The name–value block is centred vertically on the anchor for Left and Right, ends at the
    // anchor for Above, and starts there for Below.
    switch (side) {
    case Side::Left:
        h = Qt::AlignRight;
        top = anchor.y() - (nameH + valueH) / 2;
        break;
    case Side::Right:
    case Side::Auto:
        h = Qt::AlignLeft;
        top = anchor.y() - (nameH + valueH) / 2;
        break;
    case Side::Above:
        h = Qt::AlignHCenter;
        top = anchor.y() - nameH - valueH;
        break;
    case Side::Below:
        h = Qt::AlignHCenter;
        top = anchor.y();
        break;
    }
    TextAt(name, QPointF(anchor.x(), top), h | Qt::AlignTop, nameFont_);
    if (!value.isEmpty()) TextAt(value, QPointF(anchor.x(), top + nameH), h | Qt::AlignTop, valueFont_);
}

void SchematicPainter::Line(QPointF a, QPointF b, DrawnShape::Kind kind) {
    p_.drawLine(a, b);
    // Padding of 0.8 pixels, half the pen width, gives horizontal and vertical lines a non-zero
    // area.
    Record(kind, QRectF(a, b).normalized().adjusted(-0.8, -0.8, 0.8, 0.8));
}

void SchematicPainter::Polyline(std::initializer_list<QPointF> points, DrawnShape::Kind kind) {
    const QPolygonF poly(points);
    p_.drawPolyline(poly);
    // One rectangle per segment, so an L-shaped run does not claim the empty area inside its
    // corner.
    for (qsizetype i = 1; i < poly.size(); ++i)
        Record(kind, QRectF(poly[i - 1], poly[i]).normalized().adjusted(-0.8, -0.8, 0.8, 0.8));
}

void SchematicPainter::Polygon(std::initializer_list<QPointF> points, bool filled) {
    const QPolygonF poly(points);
    p_.save();
    // Unfilled shapes are painted white, covering whatever was drawn beneath them earlier.
    p_.setBrush(filled ? Qt::black : Qt::white);
    p_.drawPolygon(poly);
    p_.restore();
    Record(DrawnShape::Kind::Body, poly.boundingRect().adjusted(-1, -1, 1, 1));
}

void SchematicPainter::Arrow(QPointF from, QPointF to) {
    Line(from, to, DrawnShape::Kind::Body);
    const QPointF d = Unit(to - from);
    const QPointF n(-d.y(), d.x());
    // The head is at least 5 pixels long and 0.9 of its length wide, with its tip at `to`.
    const double len = std::max(5.0, U(0.35));
    Polygon({to, to - d * len + n * len * 0.45, to - d * len - n * len * 0.45}, true);
}

void SchematicPainter::Disc(QPointF centre, double radius, bool filled, DrawnShape::Kind kind) {
    p_.save();
    p_.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::white));
    p_.drawEllipse(centre, radius, radius);
    p_.restore();
    Record(kind, QRectF(centre - QPointF(radius + 1, radius + 1), centre + QPointF(radius + 1, radius + 1)));
}

// The anchor aligns the font's line box, which is the advance width by ascent plus descent. Top
// alignment needs no shift because only Bottom and VCenter move y.
QRectF SchematicPainter::TextAt(const QString& text, QPointF anchor, Qt::Alignment align, const QFont& font,
                                DrawnShape::Kind kind) {
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const double h = fm.ascent() + fm.descent();
    double x = anchor.x();
    double y = anchor.y();
    if (align & Qt::AlignRight) x -= w;
    else if (align & Qt::AlignHCenter) x -= w / 2;
    if (align & Qt::AlignBottom) y -= h;
    else if (align & Qt::AlignVCenter) y -= h / 2;
    p_.save();
    p_.setFont(font);
    // y is the top of the line box, so the baseline is one ascent below it.
    p_.drawText(QPointF(x, y + fm.ascent()), text);
    p_.restore();
    // The recorded box is the ink's: the font's line box has room above the capitals.
    const QRectF ink = fm.tightBoundingRect(text).translated(x, y + fm.ascent());
    // Text with no ink, such as an empty string, falls back to the line box.
    const QRectF box = ink.isEmpty() ? QRectF(x, y, w, h) : ink.adjusted(-1, -1, 1, 1);
    Record(kind, box, text.toStdString());
    return box;
}

void SchematicPainter::Record(DrawnShape::Kind kind, const QRectF& r, const std::string& text) {
    // Labels record their own text. Every other kind records the item being drawn, including text
    // drawn as Body, such as t° and an op-amp's designator.
    shapes_.push_back({kind, r, kind == DrawnShape::Kind::Label ? text : current_});
    // bounds_ starts null, so the first rectangle replaces it instead of being united with an
    // empty rectangle at the origin.
    bounds_ = bounds_.isNull() ? r : bounds_.united(r);
}

}  // namespace zerandi::pictures
