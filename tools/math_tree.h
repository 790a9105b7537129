#pragma once

#include <string>
#include <vector>

#include "engine/expression.h"

namespace zerandi::pictures {

// A formula as it is typeset: what is drawn, and for every piece the formula
// text it stands for. Built from the evaluated expression tree, so the drawn
// formula keeps the table's order of evaluation.
struct MathNode {
    enum class Kind {
        Symbol,    // name: base letters and subscript (V with REF)
        Number,    // literal as written
        Operator,  // + − × · = ∥, or "" for a product written by juxtaposition
        Row,       // items side by side
        Fraction,  // children: numerator, denominator; stacked, or inline with a slash
        Fenced,    // children: the one item in brackets
        Parallel,  // children: the resistances; 1 / (1 / x + 1 / y …) drawn x ∥ y …
    };
    Kind kind = Kind::Row;
    std::string base;   // Symbol: the letters, Number: the literal, Operator: the sign
    std::string sub;    // Symbol: the subscript, may be empty
    bool word = false;  // Symbol: a whole word (drift), never juxtaposed
    std::vector<MathNode> children;
    std::string source;  // formula text that parses back to this piece
};

// How a formula symbol is typeset: VREF as V with subscript REF, Vzmax as V
// with Z,max; R1 stays R1. Also takes result names (Vo, VPFC).
MathNode SymbolNode(const std::string& name);

// The typeset form of a whole formula. The root is a Row whose items are the
// formula's outermost terms and operators: a line may break before any of
// its operators.
MathNode BuildMath(const Expression& expression);

// The source text of a list of items, as the parser reads it.
std::string JoinedSource(const std::vector<MathNode>& items);

}  // namespace zerandi::pictures
