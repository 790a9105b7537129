#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbols.h"

namespace zerandi {

// Floating-point faults that stop a calculation. Underflow and inexact results
// are not faults.
enum class FpFault { None, DivisionByZero, Overflow, InvalidOperation };

// "Floating point division by zero", "Floating point overflow",
// "Invalid floating point operation"; empty for None.
std::string_view FpFaultMessage(FpFault fault);

struct Evaluation {
    double value = 0;
    FpFault fault = FpFault::None;
    bool ok() const { return fault == FpFault::None; }
};

// One formula as it is written: the text shown to the user is the text that is
// parsed and evaluated. Binary + − × / with the usual precedence, evaluated
// left to right, each step rounded to double, exactly as the same formula
// written out in C++. Accepts "×"/"*" and "−"/"-".
class Expression {
public:
    enum class NodeKind { Number, Symbol, Add, Subtract, Multiply, Divide };

    struct Node {
        NodeKind kind;
        double number = 0;          // Number
        std::string literal;        // Number, as written ("1.02")
        zerandi::Symbol symbol{};   // Symbol
        int left = -1, right = -1;  // operands of a binary node
    };

    // Throws std::invalid_argument with the position on a syntax error or an
    // unknown symbol.
    explicit Expression(std::string_view text);

    const std::string& Text() const { return text_; }
    const std::vector<Node>& Nodes() const { return nodes_; }
    int Root() const { return root_; }
    // The symbols the formula reads, each once, in order of first appearance.
    const std::vector<zerandi::Symbol>& UsedSymbols() const { return used_; }

    // Stops at the first operation that would trap: x / 0 is a division by
    // zero, 0 / 0 and other not-a-number results are invalid, an infinite
    // result of finite operands is an overflow.
    Evaluation Evaluate(const SymbolValues& values) const;

private:
    // kStrict checks every result; the fast path only notes that some result
    // was not finite and then lets the strict path name the first fault.
    template <bool kStrict>
    Evaluation Run(const SymbolValues& values) const;

    // A stack program in which a number or symbol that is the right operand
    // of an operation is read by that operation directly instead of being
    // pushed first.
    enum class Op : unsigned char { Push, Add, Subtract, Multiply, Divide };
    enum class Operand : unsigned char { Stack, Number, Symbol };
    struct Instruction {
        Op op;
        Operand operand;
        int symbol;
        double number;
    };

    int Parse(std::string_view text);
    void Compile(int node);
    Instruction Leaf(const Node& leaf, Op op);

    std::string text_;
    std::vector<Node> nodes_;
    int root_ = -1;
    std::vector<zerandi::Symbol> used_;
    std::vector<Instruction> code_;
    int maxDepth_ = 0;
};

}  // namespace zerandi
