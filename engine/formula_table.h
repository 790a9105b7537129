#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "expression.h"

namespace zerandi {

enum class ResultUnit { Volt, Ohm };

// Which trip point a block of three results belongs to. Single is the one
// block of a three-line variant, written without a header.
enum class PointKind { Single, Recovery, Shutdown };

// A point's name in exported data ("recovery", "shutdown"; empty for Single)
// and its title as reports and windows show it ("恢复点", "关断点"; "结果"
// for Single).
std::string_view PointName(PointKind kind);
std::string_view PointTitle(PointKind kind);

struct PointFormulas {
    PointKind kind;
    Expression centre;
    Expression maximum;
    Expression minimum;
};

// A hysteresis formula that assumes its feedback diode conducts. The point
// set through the diode can never pass the other point: where its formula
// does, the diode is off, the detector has one threshold, and that point takes
// the other point's value.
enum class Side { AtMost, AtLeast };

struct DiodeLimit {
    PointKind through;         // the point set through the diode
    Side side;                 // where it must stay, against the other point
    bool negativeStays;        // a negative value is kept as computed (the circuit latches)
    std::string_view note;     // the line under the sheet's hysteresis formulas
};

struct VariantFormulas {
    int family;
    int variant;
    ResultUnit unit;
    std::vector<PointFormulas> points;  // recovery before shutdown
    std::optional<DiodeLimit> diode;    // two-point variants whose hysteresis runs through a diode
};

// The value of the point set through the diode, given the other point's value
// in the same row (centre with centre, maximum with maximum, minimum with
// minimum).
double LimitThroughDiode(const DiodeLimit& limit, double through, double other);
// Whether that value is the other point's: the diode is off.
bool DiodeOff(const DiodeLimit& limit, double through, double other);

// Every formula set, in picture-number order.
const std::vector<VariantFormulas>& FormulaTable();

// nullptr when the pair has no formulas (variant 0, beyond the family's count,
// family outside 1..10).
const VariantFormulas* FindFormulas(int family, int variant);

}  // namespace zerandi
