#include "schematic_painter.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "schematic_junctions.h"

namespace zerandi::pictures {

namespace {

constexpr double kLineWidth = 1.6;

QPointF Unit(QPointF v) {
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF(1, 0);
}

}  // namespace

SchematicPainter::SchematicPainter(QPainter& painter, double unit, QPointF origin, const QString& fontFamily)
    : p_(painter), unit_(unit), origin_(origin) {
    nameFont_ = QFont(fontFamily);
    nameFont_.setPixelSize(14);
    valueFont_ = QFont(fontFamily);
    valueFont_.setPixelSize(13);
    signFont_ = QFont(fontFamily);
    signFont_.setPixelSize(12);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p_.setPen(pen);
}

QPointF SchematicPainter::At(GridPoint g) const { return origin_ + QPointF(g.x * unit_, g.y * unit_); }

void SchematicPainter::Draw(const Schematic& schematic) {
    for (const Item& item : schematic) DrawItem(item);
    for (GridPoint dot : JunctionDots(schematic)) Disc(At(dot), std::max(2.6, U(0.2)), true);
}

void SchematicPainter::DrawItem(const Item& item) {
    switch (item.kind) {
    case ItemKind::Wire:
        for (std::size_t i = 1; i < item.points.size(); ++i) Line(At(item.points[i - 1]), At(item.points[i]));
        break;
    case ItemKind::Dot:
        break;  // drawn with the computed junctions
    case ItemKind::Resistor:
    case ItemKind::Thermistor:
    case ItemKind::Diode:
    case ItemKind::Zener:
    case ItemKind::OptoLed:
        DrawTwoTerminal(item);
        break;
    case ItemKind::Npn:
    case ItemKind::Pnp:
        DrawTransistor(item);
        break;
    case ItemKind::Shunt431:
        DrawShunt431(item);
        break;
    case ItemKind::OpAmp:
        DrawOpAmp(item);
        break;
    case ItemKind::Ground:
        DrawGround(item);
        break;
    case ItemKind::Terminal:
        DrawTerminal(item);
        break;
    }
}

void SchematicPainter::DrawTwoTerminal(const Item& item) {
    const QPointF a = At(item.points[0]);
    const QPointF b = At(item.points[1]);
    const QPointF mid = (a + b) / 2;
    const QPointF d = Unit(b - a);
    const QPointF n(d.y(), -d.x());
    auto L = [&](double along, double across) { return mid + d * along + n * across; };
    const bool vertical = std::abs(d.y()) > 0.5;

    double half = 0;        // half the body length along the part
    double labelGap = 0;    // distance of the label from the axis
    switch (item.kind) {
    case ItemKind::Resistor:
    case ItemKind::Thermistor: {
        half = U(1.2);
        const double w = U(0.42);
        Polygon({L(-half, -w), L(half, -w), L(half, w), L(-half, w)}, false);
        labelGap = U(0.8);
        if (item.kind == ItemKind::Thermistor) {
            // Slanted line across the body with a short foot, and the temperature mark.
            const QPointF lo = mid + QPointF(-U(1.0), U(1.0));
            const QPointF hi = mid + QPointF(U(1.0), -U(1.0));
            Polyline({lo + QPointF(-U(0.45), 0), lo, hi});
            TextAt("t°", hi + QPointF(U(0.1), 0), Qt::AlignLeft | Qt::AlignBottom, valueFont_);
            labelGap = U(1.0);
        }
        break;
    }
    case ItemKind::Diode:
    case ItemKind::Zener:
    case ItemKind::OptoLed: {
        half = U(0.5);
        const double w = U(0.55);
        Polygon({L(-half, -w), L(-half, w), L(half, 0)}, true);
        Line(L(half, -w), L(half, w));
        if (item.kind == ItemKind::Zener) {
            Line(L(half, -w), L(half - U(0.25), -w));
            Line(L(half, w), L(half + U(0.25), w));
        }
        labelGap = U(0.9);
        if (item.kind == ItemKind::OptoLed) DrawPhotoTransistor(mid);
        break;
    }
    default:
        break;
    }
    Line(a, mid - d * half);
    Line(mid + d * half, b);

    if (item.kind == ItemKind::OptoLed) return;  // labelled with its photo-transistor
    Side side = item.side;
    if (side == Side::Auto && item.kind == ItemKind::Thermistor) side = vertical ? Side::Left : Side::Below;  // clear of the t° mark
    if (side == Side::Auto) side = vertical ? Side::Right : Side::Above;
    QPointF anchor = mid;
    switch (side) {
    case Side::Left: anchor += QPointF(-labelGap, 0); break;
    case Side::Right: anchor += QPointF(labelGap, 0); break;
    case Side::Above: anchor += QPointF(0, -labelGap); break;
    case Side::Below: anchor += QPointF(0, labelGap); break;
    case Side::Auto: break;
    }
    PartLabel(item, anchor, side);
}

void SchematicPainter::DrawPhotoTransistor(QPointF m) {
    // Light arrows from the LED to the photo-transistor on its right.
    Arrow(m + QPointF(U(0.7), -U(0.35)), m + QPointF(U(1.7), -U(0.35)));
    Arrow(m + QPointF(U(0.7), U(0.35)), m + QPointF(U(1.7), U(0.35)));
    const double bar = m.x() + U(2.1);
    const double leg = m.x() + U(3.0);
    p_.save();
    QPen thick = p_.pen();
    thick.setWidthF(2.6);
    p_.setPen(thick);
    Line(QPointF(bar, m.y() - U(0.75)), QPointF(bar, m.y() + U(0.75)));
    p_.restore();
    Polyline({QPointF(bar, m.y() - U(0.35)), QPointF(leg, m.y() - U(1.1)), QPointF(leg, m.y() - U(2.6))});
    Polyline({QPointF(bar, m.y() + U(0.35)), QPointF(leg, m.y() + U(1.1)), QPointF(leg, m.y() + U(2.6))});
    const QPointF from(bar, m.y() + U(0.35));
    const QPointF to(leg, m.y() + U(1.1));
    Arrow(from + (to - from) * 0.3, from + (to - from) * 0.8);

    p_.save();
    QPen dashed = p_.pen();
    dashed.setWidthF(1.0);
    dashed.setStyle(Qt::DashLine);
    p_.setPen(dashed);
    const QRectF box(QPointF(m.x() - U(1.0), m.y() - U(2.1)), QPointF(m.x() + U(3.7), m.y() + U(2.1)));
    p_.drawRect(box);
    Grow(box);
    p_.restore();
    TextAt("光耦", QPointF(box.right() + U(0.3), m.y()), Qt::AlignLeft | Qt::AlignVCenter, nameFont_);
}

void SchematicPainter::DrawTransistor(const Item& item) {
    const QPointF b = At(item.points.front());
    const double s = (item.flags & kMirror) ? -1 : 1;
    const double barX = b.x() + s * U(1.0);
    const double legX = b.x() + s * U(2.0);
    Disc(QPointF(b.x() + s * U(1.45), b.y()), U(1.2), false);
    Line(b, QPointF(barX, b.y()));
    p_.save();
    QPen thick = p_.pen();
    thick.setWidthF(2.8);
    p_.setPen(thick);
    Line(QPointF(barX, b.y() - U(0.7)), QPointF(barX, b.y() + U(0.7)));
    p_.restore();

    const QPointF upperIn(barX, b.y() - U(0.35)), upperOut(legX, b.y() - U(1.1));
    const QPointF lowerIn(barX, b.y() + U(0.35)), lowerOut(legX, b.y() + U(1.1));
    Polyline({upperIn, upperOut, QPointF(legX, b.y() - U(2))});
    Polyline({lowerIn, lowerOut, QPointF(legX, b.y() + U(2))});
    if (item.kind == ItemKind::Npn)
        Arrow(lowerIn + (lowerOut - lowerIn) * 0.3, lowerIn + (lowerOut - lowerIn) * 0.85);
    else
        Arrow(upperOut + (upperIn - upperOut) * 0.15, upperOut + (upperIn - upperOut) * 0.7);

    const QPointF anchor(b.x() + s * U(2.75), b.y());
    PartLabel(item, anchor, s > 0 ? Side::Right : Side::Left);
}

void SchematicPainter::DrawShunt431(const Item& item) {
    const QPointF k = At(item.points.front());
    const double rs = (item.flags & kMirror) ? 1 : -1;  // side of the reference pin
    const double w = U(0.55);
    const QPointF apex(k.x(), k.y() + U(1.6));
    const double baseY = k.y() + U(2.4);
    Line(k, apex);
    Line(QPointF(k.x(), baseY), QPointF(k.x(), k.y() + U(4)));
    Polygon({apex, QPointF(k.x() - w, baseY), QPointF(k.x() + w, baseY)}, true);
    Line(QPointF(k.x() - w, apex.y()), QPointF(k.x() + w, apex.y()));
    Line(QPointF(k.x() - rs * w, apex.y()), QPointF(k.x() - rs * w, apex.y() + U(0.25)));
    Line(QPointF(k.x() + rs * U(2), k.y() + U(2)), QPointF(k.x() + rs * U(0.3), k.y() + U(2)));
    PartLabel(item, QPointF(k.x() - rs * U(0.9), k.y() + U(2)), rs > 0 ? Side::Left : Side::Right);
}

void SchematicPainter::DrawOpAmp(const Item& item) {
    const QPointF i = At(item.points.front());
    const QPointF lower = i + QPointF(0, U(2));
    const QPointF tip = i + QPointF(U(5), U(1));
    Polygon({i + QPointF(U(1), -U(1.5)), i + QPointF(U(1), U(3.5)), tip}, false);
    Line(i, i + QPointF(U(1), 0));
    Line(lower, lower + QPointF(U(1), 0));
    Line(tip, tip + QPointF(U(1), 0));
    if (item.flags & kPowered) {
        Line(i + QPointF(U(3), -U(0.25)), i + QPointF(U(3), -U(2)));
        Line(i + QPointF(U(3), U(2.25)), i + QPointF(U(3), U(4)));
    }
    const bool minusTop = item.flags & kMinusTop;
    const double arm = std::max(3.5, U(0.25));
    auto sign = [&](QPointF c, bool plus) {
        Line(c - QPointF(arm, 0), c + QPointF(arm, 0));
        if (plus) Line(c - QPointF(0, arm), c + QPointF(0, arm));
    };
    sign(i + QPointF(U(1.5), 0), !minusTop);
    sign(lower + QPointF(U(1.5), 0), minusTop);
    TextAt(QString::fromStdString(item.label), i + QPointF(U(2.9), U(1)), Qt::AlignCenter, signFont_);
}

void SchematicPainter::DrawGround(const Item& item) {
    const QPointF g = At(item.points.front());
    Line(g + QPointF(-U(0.65), 0), g + QPointF(U(0.65), 0));
    Line(g + QPointF(-U(0.4), U(0.25)), g + QPointF(U(0.4), U(0.25)));
    Line(g + QPointF(-U(0.15), U(0.5)), g + QPointF(U(0.15), U(0.5)));
}

void SchematicPainter::DrawTerminal(const Item& item) {
    const QPointF t = At(item.points.front());
    const double r = std::max(3.2, U(0.24));
    Disc(t, r, false);
    const QString name = QString::fromStdString(item.label);
    const double gap = r + 3;
    switch (item.side) {
    case Side::Left: TextAt(name, t - QPointF(gap, 0), Qt::AlignRight | Qt::AlignVCenter, nameFont_); break;
    case Side::Above: TextAt(name, t - QPointF(0, gap), Qt::AlignHCenter | Qt::AlignBottom, nameFont_); break;
    case Side::Below: TextAt(name, t + QPointF(0, gap), Qt::AlignHCenter | Qt::AlignTop, nameFont_); break;
    case Side::Right:
    case Side::Auto: TextAt(name, t + QPointF(gap, 0), Qt::AlignLeft | Qt::AlignVCenter, nameFont_); break;
    }
}

void SchematicPainter::PartLabel(const Item& item, QPointF anchor, Side side) {
    const QString name = QString::fromStdString(item.label);
    const QString value = QString::fromStdString(item.value);
    const QFontMetricsF nm(nameFont_), vm(valueFont_);
    const double nameH = nm.ascent() + nm.descent();
    const double valueH = value.isEmpty() ? 0 : vm.ascent() + vm.descent();
    double top = 0;
    Qt::Alignment h = Qt::AlignLeft;
    double x = anchor.x();
    switch (side) {
    case Side::Left: h = Qt::AlignRight; top = anchor.y() - (nameH + valueH) / 2; break;
    case Side::Right:
    case Side::Auto: h = Qt::AlignLeft; top = anchor.y() - (nameH + valueH) / 2; break;
    case Side::Above: h = Qt::AlignHCenter; top = anchor.y() - nameH - valueH; break;
    case Side::Below: h = Qt::AlignHCenter; top = anchor.y(); break;
    }
    TextAt(name, QPointF(x, top), h | Qt::AlignTop, nameFont_);
    if (!value.isEmpty()) TextAt(value, QPointF(x, top + nameH), h | Qt::AlignTop, valueFont_);
}

void SchematicPainter::Line(QPointF a, QPointF b) {
    p_.drawLine(a, b);
    Grow(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1));
}

void SchematicPainter::Polyline(std::initializer_list<QPointF> points) {
    const QPolygonF poly(points);
    p_.drawPolyline(poly);
    Grow(poly.boundingRect().adjusted(-1, -1, 1, 1));
}

void SchematicPainter::Polygon(std::initializer_list<QPointF> points, bool filled) {
    const QPolygonF poly(points);
    p_.save();
    p_.setBrush(filled ? Qt::black : Qt::white);
    p_.drawPolygon(poly);
    p_.restore();
    Grow(poly.boundingRect().adjusted(-1, -1, 1, 1));
}

void SchematicPainter::Arrow(QPointF from, QPointF to) {
    Line(from, to);
    const QPointF d = Unit(to - from);
    const QPointF n(-d.y(), d.x());
    const double len = std::max(5.0, U(0.35));
    Polygon({to, to - d * len + n * len * 0.45, to - d * len - n * len * 0.45}, true);
}

void SchematicPainter::Disc(QPointF centre, double radius, bool filled) {
    p_.save();
    p_.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::white));
    p_.drawEllipse(centre, radius, radius);
    p_.restore();
    Grow(QRectF(centre - QPointF(radius + 1, radius + 1), centre + QPointF(radius + 1, radius + 1)));
}

void SchematicPainter::TextAt(const QString& text, QPointF anchor, Qt::Alignment align, const QFont& font) {
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const double h = fm.ascent() + fm.descent();
    double x = anchor.x();
    double y = anchor.y();
    if (align & Qt::AlignRight) x -= w;
    else if (align & Qt::AlignHCenter) x -= w / 2;
    if (align & Qt::AlignBottom) y -= h;
    else if (align & Qt::AlignVCenter) y -= h / 2;
    const QRectF box(x, y, w, h);
    p_.save();
    p_.setFont(font);
    p_.drawText(QPointF(x, y + fm.ascent()), text);
    p_.restore();
    Grow(box);
}

void SchematicPainter::Grow(const QRectF& r) { bounds_ = bounds_.isNull() ? r : bounds_.united(r); }

}  // namespace zerandi::pictures
