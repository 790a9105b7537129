#pragma once

#include <string>
#include <vector>

#include "engine/expression.h"

namespace zerandi::pictures {

enum class SheetLineKind {
    Heading,  // the sheet's title
    Subject,  // what is computed, and its unit
    Section,  // 恢复点： / 关断点：, with the state of the circuit at that point
    Formula,  // label, result symbol and formula text
    Caption,  // 式中： / 常数： / 说明：
    Entry,    // a symbol or constant with its meaning; consecutive ones share a two-column grid
    Note,     // running text
};

struct SheetLine {
    SheetLineKind kind;
    std::string text;                        // for Formula: the formula exactly as the engine evaluates it
    std::string label;                       // Formula: 中心值 / 最大值 / 最小值; Section: the circuit's state
    std::string result;                      // Formula only: Vo, VI, VPFC, RT or VFAN
    const Expression* expression = nullptr;  // Formula only: the formula table's entry
};

// Everything a formula sheet says, in reading order, built from the engine's
// formula table and symbol list plus the notes that belong to the variant.
std::vector<SheetLine> SheetContentOfPicture(int picture);

}  // namespace zerandi::pictures
