#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace zerandi::pictures {

// Schematics are described on a grid; one unit is the spacing of two
// neighbouring terminals. x grows to the right, y downwards.
struct GridPoint {
    double x = 0;
    double y = 0;
    bool operator==(const GridPoint&) const = default;
};

enum class ItemKind {
    Wire,        // polyline through points
    Dot,         // explicit junction dot (crossings that do connect)
    Resistor,    // points: the two terminals
    Thermistor,  // points: the two terminals
    Diode,       // points: anode, cathode
    Zener,       // points: anode, cathode
    OptoLed,     // points: anode, cathode; photo-transistor drawn beside it
    Npn,         // points: base B; collector at B + (2, −2), emitter at B + (2, 2)
    Pnp,         // points: base B; emitter at B + (2, −2), collector at B + (2, 2)
    Shunt431,    // points: cathode K; anode at K + (0, 4), reference at K + (−2, 2)
    OpAmp,       // points: upper input I; lower input I + (0, 2), output I + (6, 1);
                 // supply pins at I + (3, −2) (VCC) and I + (3, 4) (ground), always drawn
    Ground,      // points: where the wire ends; the symbol hangs below
    Terminal,    // points: the connection; an open circle with its name
    Mark,        // points: where a quantity of the formulas acts; its name, set as in the formulas
};

// Where a label goes. Auto: right of a vertical part, above a horizontal one.
enum class Side { Auto, Left, Right, Above, Below };

// Part-specific options.
enum Flags : int {
    kNone = 0,
    kMirror = 1,    // transistor: legs at x − 2 instead of x + 2; 431: reference pin at K + (2, 2)
    kMinusTop = 2,  // op-amp: the inverting input is the upper one
};

struct Item {
    ItemKind kind;
    std::vector<GridPoint> points;
    std::string label;  // name as the formulas use it: R1, Q1, VREF …
    std::string value;  // fixed value printed under the name: 1K, 100R …
    Side side = Side::Auto;
    int flags = kNone;
};

using Schematic = std::vector<Item>;

// Builders that keep the descriptions of the pictures short.
inline Item W(std::initializer_list<GridPoint> pts) { return {ItemKind::Wire, pts, {}, {}, Side::Auto, kNone}; }
inline Item Dot(GridPoint p) { return {ItemKind::Dot, {p}, {}, {}, Side::Auto, kNone}; }
inline Item R(GridPoint a, GridPoint b, std::string name, std::string value = {}, Side side = Side::Auto) {
    return {ItemKind::Resistor, {a, b}, std::move(name), std::move(value), side, kNone};
}
inline Item RT(GridPoint a, GridPoint b, Side side = Side::Auto) {
    return {ItemKind::Thermistor, {a, b}, "RT", {}, side, kNone};
}
inline Item D(GridPoint anode, GridPoint cathode, std::string name, Side side = Side::Auto) {
    return {ItemKind::Diode, {anode, cathode}, std::move(name), {}, side, kNone};
}
inline Item Z(GridPoint anode, GridPoint cathode, std::string name, std::string value = {}, Side side = Side::Auto) {
    return {ItemKind::Zener, {anode, cathode}, std::move(name), std::move(value), side, kNone};
}
// The LED of an opto-coupler; its photo-transistor is drawn to the right, the
// designator above the package.
inline Item Opto(GridPoint anode, GridPoint cathode, std::string designator) {
    return {ItemKind::OptoLed, {anode, cathode}, std::move(designator), {}, Side::Auto, kNone};
}
inline Item Npn(GridPoint base, std::string name, int flags = kNone) {
    return {ItemKind::Npn, {base}, std::move(name), {}, Side::Auto, flags};
}
inline Item Pnp(GridPoint base, std::string name, int flags = kNone) {
    return {ItemKind::Pnp, {base}, std::move(name), {}, Side::Auto, flags};
}
inline Item U431(GridPoint cathode, int flags = kNone) {
    return {ItemKind::Shunt431, {cathode}, "U1", "431", Side::Auto, flags};
}
inline Item Amp(GridPoint upperInput, int flags = kNone) {
    return {ItemKind::OpAmp, {upperInput}, "U1", {}, Side::Auto, flags};
}
inline Item Gnd(GridPoint p) { return {ItemKind::Ground, {p}, {}, {}, Side::Auto, kNone}; }
inline Item Port(GridPoint p, std::string name, Side side) {
    return {ItemKind::Terminal, {p}, std::move(name), {}, side, kNone};
}
// A quantity of the formulas (Vz, VBE, VD1 …) written beside the point where it acts.
inline Item Mark(GridPoint p, std::string quantity, Side side) {
    return {ItemKind::Mark, {p}, std::move(quantity), {}, side, kNone};
}

}  // namespace zerandi::pictures
