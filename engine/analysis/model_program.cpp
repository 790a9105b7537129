#include "model_program.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zerandi::analysis {

namespace {

constexpr int kStackSize = 64;

FpFault DivisionFault(double x) { return (x == 0 || std::isnan(x)) ? FpFault::InvalidOperation : FpFault::DivisionByZero; }

FpFault ResultFault(double r) {
    if (std::isnan(r)) return FpFault::InvalidOperation;
    if (std::isinf(r)) return FpFault::Overflow;
    return FpFault::None;
}

}  // namespace

bool DivisorSigns::ChangesSign() const {
    return std::any_of(seen.begin(), seen.end(), [](unsigned char s) { return s == 3; });
}

ModelProgram::ModelProgram(const Expression& formula, const std::vector<LiteralBinding>& literals) {
    Compile(formula, formula.Root(), literals);
    int depth = 0, deepest = 0;
    for (const Instruction& ins : code_) {
        depth += (ins.op == Op::Number || ins.op == Op::Slot) ? 1 : -1;
        deepest = std::max(deepest, depth);
    }
    if (deepest > kStackSize) throw std::logic_error("formula too deeply nested: " + formula.Text());
}

void ModelProgram::Compile(const Expression& formula, int index, const std::vector<LiteralBinding>& literals) {
    const Expression::Node& n = formula.Nodes()[static_cast<std::size_t>(index)];
    auto pushSlot = [&](int slot) {
        code_.push_back({Op::Slot, slot, 0});
        if (std::find(slots_.begin(), slots_.end(), slot) == slots_.end()) slots_.push_back(slot);
    };
    switch (n.kind) {
        case Expression::NodeKind::Number: {
            const auto bound = std::find_if(literals.begin(), literals.end(),
                                            [&](const LiteralBinding& b) { return b.literal == n.literal; });
            if (bound != literals.end()) pushSlot(bound->slot);
            else code_.push_back({Op::Number, 0, n.number});
            return;
        }
        case Expression::NodeKind::Symbol:
            pushSlot(static_cast<int>(n.symbol));
            return;
        default:
            break;
    }
    Compile(formula, n.left, literals);
    Compile(formula, n.right, literals);
    const Op op = n.kind == Expression::NodeKind::Add        ? Op::Add
                  : n.kind == Expression::NodeKind::Subtract ? Op::Subtract
                  : n.kind == Expression::NodeKind::Multiply ? Op::Multiply
                                                             : Op::Divide;
    if (op == Op::Divide) code_.push_back({op, divisions_++, 0});
    else code_.push_back({op, 0, 0});
}

Evaluation ModelProgram::Evaluate(const double* slots, DivisorSigns* signs) const {
    double stack[kStackSize];
    int top = -1;
    for (const Instruction& ins : code_) {
        double r = 0;
        switch (ins.op) {
            case Op::Number: stack[++top] = ins.number; continue;
            case Op::Slot: stack[++top] = slots[ins.slot]; continue;
            case Op::Add: r = stack[top - 1] + stack[top]; break;
            case Op::Subtract: r = stack[top - 1] - stack[top]; break;
            case Op::Multiply: r = stack[top - 1] * stack[top]; break;
            case Op::Divide: {
                const double y = stack[top];
                if (signs) signs->seen[static_cast<std::size_t>(ins.slot)] |= y > 0 ? 1 : 2;
                if (y == 0) return {0, DivisionFault(stack[top - 1])};
                r = stack[top - 1] / y;
                break;
            }
        }
        if (const FpFault f = ResultFault(r); f != FpFault::None) return {0, f};
        stack[--top] = r;
    }
    return {stack[0], FpFault::None};
}

// Forward-mode differentiation: every stack entry carries d/d(slot).
Derivative ModelProgram::Differentiate(const double* slots, int slot) const {
    double value[kStackSize], slope[kStackSize];
    int top = -1;
    for (const Instruction& ins : code_) {
        double r = 0, d = 0;
        switch (ins.op) {
            case Op::Number:
                ++top, value[top] = ins.number, slope[top] = 0;
                continue;
            case Op::Slot:
                ++top, value[top] = slots[ins.slot], slope[top] = ins.slot == slot ? 1 : 0;
                continue;
            default:
                break;
        }
        const double x = value[top - 1], dx = slope[top - 1], y = value[top], dy = slope[top];
        switch (ins.op) {
            case Op::Add: r = x + y, d = dx + dy; break;
            case Op::Subtract: r = x - y, d = dx - dy; break;
            case Op::Multiply: r = x * y, d = dx * y + x * dy; break;
            default:
                if (y == 0) return {0, 0, DivisionFault(x)};
                r = x / y, d = (dx - r * dy) / y;
                break;
        }
        if (const FpFault f = ResultFault(r); f != FpFault::None) return {0, 0, f};
        --top, value[top] = r, slope[top] = d;
    }
    return {value[0], slope[0], FpFault::None};
}

}  // namespace zerandi::analysis
