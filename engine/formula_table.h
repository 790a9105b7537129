#pragma once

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

struct VariantFormulas {
    int family;
    int variant;
    ResultUnit unit;
    std::vector<PointFormulas> points;  // recovery before shutdown
};

// Every formula set, in picture-number order.
const std::vector<VariantFormulas>& FormulaTable();

// nullptr when the pair has no formulas (variant 0, beyond the family's count,
// family outside 1..10).
const VariantFormulas* FindFormulas(int family, int variant);

}  // namespace zerandi
