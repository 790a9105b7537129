#pragma once

#include <string>
#include <vector>

#include "engine/expression.h"

namespace zerandi::analysis {

// A written number of a formula that the analysis treats as a quantity of its
// own (a fixed allowance such as the 1.1 V of a zener-plus-opto detector).
struct LiteralBinding {
    std::string literal;  // as written in the formula, "1.1"
    int slot;
};

// Value and derivative with respect to one slot.
struct Derivative {
    double value = 0;
    double slope = 0;
    FpFault fault = FpFault::None;
    bool ok() const { return fault == FpFault::None; }
};

// For every division of a program: whether its divisor was seen above and
// below zero. A divisor that changes sign over a tolerance box puts a pole
// inside it.
struct DivisorSigns {
    std::vector<unsigned char> seen;  // bit 0: positive, bit 1: zero or negative
    bool ChangesSign() const;
};

// A formula compiled against evaluation slots: slot i < kSymbolCount is the
// symbol i, higher slots are bound literals. Evaluation is allocation-free
// and follows the written order and the fault rules of Expression.
class ModelProgram {
public:
    ModelProgram(const Expression& formula, const std::vector<LiteralBinding>& literals);

    Evaluation Evaluate(const double* slots, DivisorSigns* signs = nullptr) const;
    Derivative Differentiate(const double* slots, int slot) const;

    // Slots the program reads, each once.
    const std::vector<int>& Slots() const { return slots_; }
    int DivisionCount() const { return divisions_; }
    int StackDepth() const { return depth_; }

    // The program for up to kLanes samples at once, operation by operation
    // over all of them: slot s of sample i is lanes[s × kLanes + i]. out[i]
    // gets the value; bad[i] is set where some operation left the finite
    // range, as Evaluate would have stopped with a fault. stack has room for
    // StackDepth() × kLanes numbers.
    static constexpr std::size_t kLanes = 256;
    void EvaluateLanes(const double* lanes, std::size_t count, double* stack, double* out, unsigned char* bad) const;

    // Runs the same compiled formula on another kind of number (an interval,
    // say). ops.Constant(x) turns a written number into one; ops.Divide(x, y,
    // division) divides, division counting the divisions of the formula in
    // written order; +, − and × are the number type's own. stack must have
    // room for StackDepth() numbers.
    template <class Number, class Ops>
    Number Walk(const Number* slotValues, Number* stack, Ops& ops) const;

private:
    // A binary operation takes its right operand from the stack, from a slot
    // or as a number: leaves need no push of their own.
    enum class Op : unsigned char { Number, Slot, Add, Subtract, Multiply, Divide };
    enum class Operand : unsigned char { Stack, Slot, Number };
    struct Instruction {
        Op op;
        Operand operand;
        int slot;      // the operand slot
        int division;  // index of a division, for DivisorSigns
        double number;
    };

    template <bool kStrict, bool kTrackSigns>
    Evaluation Run(const double* slots, DivisorSigns* signs) const;
    void Compile(const Expression& formula, int node, const std::vector<LiteralBinding>& literals);
    int SlotOf(const Expression::Node& leaf, const std::vector<LiteralBinding>& literals) const;

    std::vector<Instruction> code_;
    std::vector<int> slots_;
    int divisions_ = 0;
    int depth_ = 0;
};

template <class Number, class Ops>
Number ModelProgram::Walk(const Number* slotValues, Number* stack, Ops& ops) const {
    int top = -1;
    Number constant{};
    for (const Instruction& ins : code_) {
        const Number* y;
        switch (ins.operand) {
        case Operand::Slot: y = &slotValues[ins.slot]; break;
        case Operand::Number: constant = ops.Constant(ins.number), y = &constant; break;
        default: y = &stack[top--]; break;
        }
        if (ins.op == Op::Number || ins.op == Op::Slot) {
            stack[++top] = *y;
            continue;
        }
        Number& x = stack[top];
        switch (ins.op) {
        case Op::Add: x = x + *y; break;
        case Op::Subtract: x = x - *y; break;
        case Op::Multiply: x = x * *y; break;
        default: x = ops.Divide(x, *y, ins.division); break;
        }
    }
    return stack[0];
}

}  // namespace zerandi::analysis
