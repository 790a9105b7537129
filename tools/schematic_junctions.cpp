/*
 * Finds the points where wires and part terminals meet, so that junction dots can be drawn there.
 * Collect flattens a schematic into wire segments and a list of connection ends: both ends of
 * every wire segment plus every part terminal from Terminals. Count tallies, for one point, the
 * ends equal to it, plus two for each segment that passes through it. JunctionDots then keeps each
 * end whose tally reaches three, except points that already hold a hand-placed Dot or an open
 * Terminal circle.
 */
#include "schematic_junctions.h"

#include <algorithm>
#include <cmath>

namespace zerandi::pictures {

namespace {

bool Near(double a, double b) { return std::abs(a - b) < 1e-6; }
bool Same(GridPoint a, GridPoint b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// True when p lies on the segment a–b but is neither of its ends.
bool Inside(GridPoint p, GridPoint a, GridPoint b) {
    if (Same(p, a) || Same(p, b)) return false;
    // A zero cross product means p is collinear with a–b; the bounding-box test that follows keeps
    // only points between the two ends.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::abs(cross) > 1e-6) return false;
    return p.x >= std::min(a.x, b.x) - 1e-6 && p.x <= std::max(a.x, b.x) + 1e-6 && p.y >= std::min(a.y, b.y) - 1e-6 &&
           p.y <= std::max(a.y, b.y) + 1e-6;
}

GridPoint Offset(GridPoint p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

}  // namespace

std::vector<GridPoint> Terminals(const Item& item) {
    // A part without points takes its terminal offsets from (0, 0); s flips the horizontal offsets
    // of mirrored transistors and of the 431's reference pin.
    const GridPoint p = item.points.empty() ? GridPoint{} : item.points.front();
    const double s = (item.flags & kMirror) ? -1 : 1;
    switch (item.kind) {
    case ItemKind::Resistor:
    case ItemKind::Thermistor:
    case ItemKind::Diode:
    case ItemKind::Zener:
    case ItemKind::OptoLed: return item.points;
    case ItemKind::Npn:
    // For example, an NPN at (12, 8) has its base at (12, 8), collector at (14, 6) and emitter at
    // (14, 10); mirrored, the legs move to (10, 6) and (10, 10).
    case ItemKind::Pnp: return {p, Offset(p, 2 * s, -2), Offset(p, 2 * s, 2)};
    case ItemKind::Shunt431: return {p, Offset(p, 0, 4), Offset(p, -2 * s, 2)};
    case ItemKind::OpAmp: return {p, Offset(p, 0, 2), Offset(p, 6, 1), Offset(p, 3, -2), Offset(p, 3, 4)};
    case ItemKind::Ground:
    case ItemKind::Terminal: return {p};
    case ItemKind::Wire:
    case ItemKind::Dot:
    case ItemKind::Mark: return {};
    }
    return {};
}

namespace {

struct Segment {
    GridPoint a, b;
};

struct Connections {
    std::vector<Segment> segments;
    std::vector<GridPoint> ends;  // wire ends and part terminals, one entry per connection
};

Connections Collect(const Schematic& schematic) {
    Connections c;
    for (const Item& item : schematic) {
        if (item.kind == ItemKind::Wire) {
            // A wire with fewer than two points adds nothing. An inner point of a polyline is
            // pushed twice, once as the end of one segment and once as the start of the next,
            // which is why a corner counts two.
            for (std::size_t i = 1; i < item.points.size(); ++i) {
                c.segments.push_back({item.points[i - 1], item.points[i]});
                c.ends.push_back(item.points[i - 1]);
                c.ends.push_back(item.points[i]);
            }
        } else {
            for (GridPoint t : Terminals(item)) c.ends.push_back(t);
        }
    }
    return c;
}

// A wire's corner counts two, a wire running through counts two, so a corner
// alone is no junction and a T is three.
int Count(const Connections& c, GridPoint p) {
    int connections = 0;
    for (GridPoint e : c.ends)
        if (Same(e, p)) ++connections;
    for (const Segment& s : c.segments)
        if (Inside(p, s.a, s.b)) connections += 2;
    return connections;
}

}  // namespace

int ConnectionCount(const Schematic& schematic, GridPoint p) { return Count(Collect(schematic), p); }

std::vector<GridPoint> JunctionDots(const Schematic& schematic) {
    const Connections c = Collect(schematic);
    std::vector<GridPoint> dots;
    std::vector<GridPoint> ports;  // an open terminal circle already marks its point
    for (const Item& item : schematic) {
        if (item.kind == ItemKind::Dot) dots.push_back(item.points.front());
        if (item.kind == ItemKind::Terminal) ports.push_back(item.points.front());
    }
    auto listed = [](const std::vector<GridPoint>& list, GridPoint p) {
        return std::any_of(list.begin(), list.end(), [&](GridPoint q) { return Same(q, p); });
    };
    // Only connection ends are candidates, so wires crossing mid-span never get a dot. Once a
    // point is added, the dots check skips later ends at the same place, so each computed junction
    // is listed once.
    for (GridPoint p : c.ends) {
        if (listed(dots, p) || listed(ports, p)) continue;
        if (Count(c, p) >= 3) dots.push_back(p);
    }
    return dots;
}

}  // namespace zerandi::pictures
