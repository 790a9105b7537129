/*
 * Compiles an expression tree into a flat postfix program of stack instructions, then runs that
 * program on values held in numbered slots. The constructor compiles the tree and measures the
 * stack depth the program needs. Evaluate runs it at one point and reports the first
 * floating-point fault in evaluation order, and it can also record the sign of each divisor.
 * EvaluateLanes runs up to kLanes points side by side and only flags which ones left the finite
 * range. Differentiate carries a derivative with respect to one slot through the same
 * instructions.
 */
#include "model_program.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zerandi::analysis {

namespace {

// Run and Differentiate use fixed arrays of this size, so the constructor rejects deeper programs.
constexpr int kStackSize = 64;
constexpr double kLargest = std::numeric_limits<double>::max();

// 0/0 and NaN/0 have no defined result; any other number divided by zero counts as division by
// zero.
FpFault DivisionFault(double x) {
    return (x == 0 || std::isnan(x)) ? FpFault::InvalidOperation : FpFault::DivisionByZero;
}

FpFault ResultFault(double r) {
    if (std::isnan(r)) return FpFault::InvalidOperation;
    if (std::isinf(r)) return FpFault::Overflow;
    return FpFault::None;
}

}  // namespace

// Bit 1 marks a positive divisor and bit 2 a zero, negative or NaN one, so a value of 3 means that
// division saw both.
bool DivisorSigns::ChangesSign() const {
    return std::any_of(seen.begin(), seen.end(), [](unsigned char s) { return s == 3; });
}

ModelProgram::ModelProgram(const Expression& formula, const std::vector<LiteralBinding>& literals) {
    Compile(formula, formula.Root(), literals);
    // Walks the program to find its deepest stack. A push adds one entry. An operator that takes
    // its right operand from the stack removes one. An operator with a folded leaf operand leaves
    // the depth unchanged.
    int depth = 0, deepest = 0;
    for (const Instruction& ins : code_) {
        if (ins.op == Op::Number || ins.op == Op::Slot) ++depth;
        else if (ins.operand == Operand::Stack) --depth;
        deepest = std::max(deepest, depth);
    }
    if (deepest > kStackSize) throw std::logic_error("formula too deeply nested: " + formula.Text());
    depth_ = deepest;
}

// −1 for a plain number.
int ModelProgram::SlotOf(const Expression::Node& leaf, const std::vector<LiteralBinding>& literals) const {
    // A symbol's slot is its own index. A number becomes a slot only when a LiteralBinding names
    // it; otherwise it stays an inline constant.
    if (leaf.kind == Expression::NodeKind::Symbol) return static_cast<int>(leaf.symbol);
    const auto bound = std::find_if(literals.begin(), literals.end(),
                                    [&](const LiteralBinding& b) { return b.literal == leaf.literal; });
    return bound == literals.end() ? -1 : bound->slot;
}

void ModelProgram::Compile(const Expression& formula, int index, const std::vector<LiteralBinding>& literals) {
    const Expression::Node& n = formula.Nodes()[static_cast<std::size_t>(index)];
    auto isLeaf = [](const Expression::Node& node) {
        return node.kind == Expression::NodeKind::Number || node.kind == Expression::NodeKind::Symbol;
    };
    // A leaf as an instruction: pushed, or as the right operand of `op`.
    auto leaf = [&](const Expression::Node& node, Op op, bool pushed) {
        const int slot = SlotOf(node, literals);
        // slots_ lists each slot the program reads once, in the order of first use.
        if (slot >= 0 && std::find(slots_.begin(), slots_.end(), slot) == slots_.end()) slots_.push_back(slot);
        // A plain number stores slot 0 and keeps its value in number.
        Instruction ins{op, slot >= 0 ? Operand::Slot : Operand::Number, std::max(slot, 0), 0, node.number};
        if (pushed) ins.op = slot >= 0 ? Op::Slot : Op::Number;
        code_.push_back(ins);
    };
    if (isLeaf(n)) {
        leaf(n, Op::Number, true);
        return;
    }
    // Every operator kind other than these three is compiled as division.
    const Op op = n.kind == Expression::NodeKind::Add        ? Op::Add
                  : n.kind == Expression::NodeKind::Subtract ? Op::Subtract
                  : n.kind == Expression::NodeKind::Multiply ? Op::Multiply
                                                             : Op::Divide;
    Compile(formula, n.left, literals);
    const Expression::Node& right = formula.Nodes()[static_cast<std::size_t>(n.right)];
    // A leaf right operand is folded into the operator instruction, which saves a push. For
    // example, a*(b+2) with 2 unbound compiles to: push a; push b; Add 2; Multiply with the stack,
    // which needs a depth of 2.
    if (isLeaf(right)) {
        leaf(right, op, false);
    } else {
        Compile(formula, n.right, literals);
        code_.push_back({op, Operand::Stack, 0, 0, 0});
    }
    // The last instruction emitted is always this operator in both branches, so it gets the next
    // division index in emission order.
    if (op == Op::Divide) code_.back().division = divisions_++;
}

// kStrict stops at the first faulting operation, as Expression does. The
// fast path only notes that some result left the finite range and then
// hands over to the strict path, which names the fault.
template <bool kStrict, bool kTrackSigns>
Evaluation ModelProgram::Run(const double* slots, DivisorSigns* signs) const {
    double stack[kStackSize];
    int top = -1;
    bool finite = true;
    for (const Instruction& ins : code_) {
        double y;
        switch (ins.operand) {
        case Operand::Slot: y = slots[ins.slot]; break;
        case Operand::Number: y = ins.number; break;
        // A stack operand is the right-hand side, popped first; the left operand below it is then
        // updated in place.
        default: y = stack[top--]; break;
        }
        if (ins.op == Op::Number || ins.op == Op::Slot) {
            stack[++top] = y;
            continue;
        }
        double& x = stack[top];
        double r = 0;
        switch (ins.op) {
        case Op::Add: r = x + y; break;
        case Op::Subtract: r = x - y; break;
        case Op::Multiply: r = x * y; break;
        default:
            // The sign is recorded before the zero test, so a zero divisor still counts as "not
            // positive".
            if constexpr (kTrackSigns) signs->seen[static_cast<std::size_t>(ins.division)] |= y > 0 ? 1 : 2;
            if (y == 0) {
                // An earlier result may already have left the finite
                // range: that fault came first.
                if constexpr (!kStrict) {
                    // A NaN or infinity produced earlier would have been the first fault, so the
                    // strict path reruns the program to name that fault instead of this division.
                    if (!finite) return Run<true, false>(slots, nullptr);
                }
                return {0, DivisionFault(x)};
            }
            r = x / y;
            break;
        }
        if constexpr (kStrict) {
            if (const FpFault f = ResultFault(r); f != FpFault::None) return {0, f};
        } else {
            // For NaN and infinity the comparison is false, so any non-finite intermediate clears
            // finite.
            finite &= std::abs(r) <= kLargest;
        }
        x = r;
    }
    if constexpr (!kStrict) {
        // The strict rerun repeats the evaluation only when a fault occurred, to name the first
        // one.
        if (!finite) return Run<true, false>(slots, nullptr);
    }
    return {stack[0], FpFault::None};
}

Evaluation ModelProgram::Evaluate(const double* slots, DivisorSigns* signs) const {
    // Sign tracking always takes the strict path, which stops at the first fault.
    return signs ? Run<true, true>(slots, signs) : Run<false, false>(slots, nullptr);
}

namespace {

template <class Operation>
void Lanes(double* x, const double* y, std::size_t count, unsigned char* bad, Operation op) {
    for (std::size_t i = 0; i < count; ++i) {
        const double r = op(x[i], y[i]);
        // A division by zero is not caught here; it yields an infinity or NaN, which this flag
        // records. bad does not say which fault occurred.
        bad[i] |= !(std::abs(r) <= kLargest);
        x[i] = r;
    }
}

template <class Operation>
void LanesWithNumber(double* x, double y, std::size_t count, unsigned char* bad, Operation op) {
    for (std::size_t i = 0; i < count; ++i) {
        const double r = op(x[i], y);
        bad[i] |= !(std::abs(r) <= kLargest);
        x[i] = r;
    }
}

}  // namespace

void ModelProgram::EvaluateLanes(const double* lanes, std::size_t count, double* stack, double* out,
                                 unsigned char* bad) const {
    // Lane inputs are slot-major: slot s occupies kLanes doubles starting at s × kLanes. count
    // must not exceed kLanes, or the rows would overlap.
    std::fill(bad, bad + count, 0);
    int top = -1;
    // The stack buffer holds one row of kLanes doubles per level, so it needs at least depth_
    // rows.
    const auto row = [&](int index) { return stack + static_cast<std::size_t>(index) * kLanes; };
    for (const Instruction& ins : code_) {
        const double* operand =
            ins.operand == Operand::Slot ? lanes + static_cast<std::size_t>(ins.slot) * kLanes : nullptr;
        if (ins.op == Op::Number || ins.op == Op::Slot) {
            double* pushed = row(++top);
            if (operand) std::copy(operand, operand + count, pushed);
            else std::fill(pushed, pushed + count, ins.number);
            continue;
        }
        // The right-hand row is popped, and the operation then writes into the left row beneath
        // it.
        if (ins.operand == Operand::Stack) operand = row(top--);
        double* x = row(top);
        const auto apply = [&](auto op) {
            if (operand) Lanes(x, operand, count, bad, op);
            else LanesWithNumber(x, ins.number, count, bad, op);
        };
        switch (ins.op) {
        case Op::Add: apply([](double a, double b) { return a + b; }); break;
        case Op::Subtract: apply([](double a, double b) { return a - b; }); break;
        case Op::Multiply: apply([](double a, double b) { return a * b; }); break;
        default: apply([](double a, double b) { return a / b; }); break;
        }
    }
    std::copy(row(0), row(0) + count, out);
}

// Forward-mode differentiation: every stack entry carries d/d(slot).
Derivative ModelProgram::Differentiate(const double* slots, int slot) const {
    double value[kStackSize], slope[kStackSize];
    int top = -1;
    for (const Instruction& ins : code_) {
        double y, dy;
        switch (ins.operand) {
        // Only the slot being differentiated has slope 1; every other slot and every constant has
        // slope 0.
        case Operand::Slot: y = slots[ins.slot], dy = ins.slot == slot ? 1 : 0; break;
        case Operand::Number: y = ins.number, dy = 0; break;
        default: y = value[top], dy = slope[top], --top; break;
        }
        if (ins.op == Op::Number || ins.op == Op::Slot) {
            ++top, value[top] = y, slope[top] = dy;
            continue;
        }
        const double x = value[top], dx = slope[top];
        double r = 0, d = 0;
        switch (ins.op) {
        case Op::Add: r = x + y, d = dx + dy; break;
        case Op::Subtract: r = x - y, d = dx - dy; break;
        case Op::Multiply: r = x * y, d = dx * y + x * dy; break;
        default:
            if (y == 0) return {0, 0, DivisionFault(x)};
            // Quotient rule: d(x/y) = (dx·y − x·dy)/y², which equals (dx − r·dy)/y with r = x/y.
            // For example, x = 6, dx = 1, y = 2, dy = 0 gives r = 3 and d = 0.5.
            r = x / y, d = (dx - r * dy) / y;
            break;
        }
        if (const FpFault f = ResultFault(r); f != FpFault::None) return {0, 0, f};
        value[top] = r, slope[top] = d;
    }
    return {value[0], slope[0], FpFault::None};
}

}  // namespace zerandi::analysis
