/*
 * Parses a formula by recursive descent into a flat node list, compiles that tree into a stack
 * program, and runs the program against symbol values. The constructor parses, compiles, then
 * walks the program to find the deepest stack it needs; Evaluate refuses a program deeper than the
 * fixed 64-slot stack. Evaluation first takes a fast pass that only notes whether some result was
 * not finite, and if so reruns a strict pass that stops at the first faulting step, so the
 * reported fault is the earliest one in evaluation order.
 */
#include "expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zerandi {

std::string_view FpFaultMessage(FpFault fault) {
    switch (fault) {
    case FpFault::DivisionByZero: return "Floating point division by zero";
    case FpFault::Overflow: return "Floating point overflow";
    case FpFault::InvalidOperation: return "Invalid floating point operation";
    case FpFault::None: break;
    }
    // None gives an empty message.
    return {};
}

namespace {

// These are multi-byte UTF-8 sequences; Accept matches them as plain byte substrings.
constexpr std::string_view kTimes = "×";  // U+00D7
constexpr std::string_view kMinus = "−";  // U+2212

// Recursive-descent parser over the formula text; builds the node list.
class Parser {
public:
    Parser(std::string_view text, std::vector<Expression::Node>& nodes) : text_(text), nodes_(nodes) {}

    // The whole text must be consumed; anything left after the outermost sum fails as "unexpected
    // text".
    int ParseAll() {
        const int root = ParseSum();
        SkipBlanks();
        if (pos_ != text_.size()) Fail("unexpected text");
        return root;
    }

private:
    // The offset is the byte position pos_ in the formula text.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument("formula \"" + std::string(text_) + "\": " + what + " at offset " +
                                    std::to_string(pos_));
    }

    // Only spaces are skipped; a tab counts as unexpected text.
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    // Blanks are skipped even when the token does not match, leaving pos_ after them.
    bool Accept(std::string_view token) {
        SkipBlanks();
        if (text_.substr(pos_).starts_with(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    // Children are pushed before their parent, so a node's operands always have lower indexes than
    // the node itself.
    int Binary(Expression::NodeKind kind, int left, int right) {
        Expression::Node n{};
        n.kind = kind;
        n.left = left;
        n.right = right;
        nodes_.push_back(std::move(n));
        return static_cast<int>(nodes_.size()) - 1;
    }

    // The loop makes sums left-associative: "a-b-c" becomes Subtract(Subtract(a,b),c). Sums call
    // products, so × and / bind tighter.
    int ParseSum() {
        int left = ParseProduct();
        for (;;) {
            if (Accept("+")) left = Binary(Expression::NodeKind::Add, left, ParseProduct());
            else if (Accept(kMinus) || Accept("-")) left = Binary(Expression::NodeKind::Subtract, left, ParseProduct());
            else return left;
        }
    }

    int ParseProduct() {
        int left = ParseFactor();
        for (;;) {
            if (Accept(kTimes) || Accept("*")) left = Binary(Expression::NodeKind::Multiply, left, ParseFactor());
            else if (Accept("/")) left = Binary(Expression::NodeKind::Divide, left, ParseFactor());
            else return left;
        }
    }

    int ParseFactor() {
        SkipBlanks();
        if (Accept("(")) {
            const int inner = ParseSum();
            if (!Accept(")")) Fail("missing \")\"");
            return inner;
        }
        if (pos_ >= text_.size()) Fail("operand expected");
        const char c = text_[pos_];
        // There is no unary minus: "-1" fails here as "operand expected".
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return ParseNumber();
        if (std::isalpha(static_cast<unsigned char>(c))) return ParseSymbol();
        // Fail does not return, so control never falls off the end.
        Fail("operand expected");
    }

    // Consumes a run of digits and dots; from_chars must use all of it, so "1.2.3" or "." fails as
    // "bad number". No exponent is read: in "1e3" the number is "1" and "e3" is left over, failing
    // as unexpected text.
    int ParseNumber() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        Expression::Node n{};
        n.kind = Expression::NodeKind::Number;
        n.literal = std::string(text_.substr(start, pos_ - start));
        auto [end, ec] = std::from_chars(n.literal.data(), n.literal.data() + n.literal.size(), n.number);
        if (ec != std::errc() || end != n.literal.data() + n.literal.size()) Fail("bad number");
        nodes_.push_back(std::move(n));
        return static_cast<int>(nodes_.size()) - 1;
    }

    // A symbol is a run of letters and digits looked up whole; on failure pos_ returns to its
    // start so the reported offset points at the symbol.
    int ParseSymbol() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        const std::string_view name = text_.substr(start, pos_ - start);
        const auto symbol = FindSymbol(name);
        if (!symbol) {
            pos_ = start;
            Fail("unknown symbol \"" + std::string(name) + "\"");
        }
        Expression::Node n{};
        n.kind = Expression::NodeKind::Symbol;
        n.symbol = *symbol;
        nodes_.push_back(std::move(n));
        return static_cast<int>(nodes_.size()) - 1;
    }

    std::string_view text_;
    std::vector<Expression::Node>& nodes_;
    std::size_t pos_ = 0;
};

}  // namespace

// The parser reads the member copy text_. In the depth walk each Push adds one slot, an operation
// popping a stack operand frees one, and one reading a number or symbol leaves depth unchanged.
// Example: "a+b*c" compiles to Push a, Push b, Multiply by c, Add from stack, with depths 1, 2, 2,
// 1, so maxDepth_ is 2.
Expression::Expression(std::string_view text) : text_(text) {
    root_ = Parser(text_, nodes_).ParseAll();
    Compile(root_);
    int depth = 0;
    for (const Instruction& ins : code_) {
        if (ins.op == Op::Push) ++depth;
        else if (ins.operand == Operand::Stack) --depth;
        maxDepth_ = std::max(maxDepth_, depth);
    }
}

// Symbols are added to used_ the first time a leaf is compiled; compilation runs left to right, so
// the order is that of the text.
Expression::Instruction Expression::Leaf(const Node& leaf, Op op) {
    if (leaf.kind == NodeKind::Number) return {op, Operand::Number, 0, leaf.number};
    if (std::find(used_.begin(), used_.end(), leaf.symbol) == used_.end()) used_.push_back(leaf.symbol);
    return {op, Operand::Symbol, static_cast<int>(leaf.symbol), 0};
}

void Expression::Compile(int index) {
    // Post-order: the left operand is complete before the right one starts,
    // which is the order in which the written formula is evaluated.
    const Node& n = nodes_[static_cast<std::size_t>(index)];
    auto isLeaf = [](const Node& node) { return node.kind == NodeKind::Number || node.kind == NodeKind::Symbol; };
    if (isLeaf(n)) {
        code_.push_back(Leaf(n, Op::Push));
        return;
    }
    // Any kind left after Add, Subtract and Multiply is Divide; leaves were handled above.
    const Op op = n.kind == NodeKind::Add        ? Op::Add
                  : n.kind == NodeKind::Subtract ? Op::Subtract
                  : n.kind == NodeKind::Multiply ? Op::Multiply
                                                 : Op::Divide;
    Compile(n.left);
    const Node& right = nodes_[static_cast<std::size_t>(n.right)];
    // A leaf right operand is folded into the operation instruction instead of being pushed,
    // saving a stack slot.
    if (isLeaf(right)) {
        code_.push_back(Leaf(right, op));
    } else {
        Compile(n.right);
        code_.push_back({op, Operand::Stack, 0, 0});
    }
}

namespace {
constexpr int kStackSize = 64;
}  // namespace

Evaluation Expression::Evaluate(const SymbolValues& values) const {
    // The depth is checked on each call, not in the constructor, so a too-deep formula constructs
    // but throws std::logic_error when evaluated.
    if (maxDepth_ > kStackSize) throw std::logic_error("formula too deeply nested: " + text_);
    return Run<false>(values);
}

template <bool kStrict>
Evaluation Expression::Run(const SymbolValues& values) const {
    // top is the index of the top slot; -1 means empty.
    double stack[kStackSize];
    int top = -1;
    bool finite = true;
    for (const Instruction& ins : code_) {
        double y;
        switch (ins.operand) {
        case Operand::Number: y = ins.number; break;
        case Operand::Symbol: y = values[static_cast<std::size_t>(ins.symbol)]; break;
        // A stack operand pops the right operand; the left one is then at the top and is
        // overwritten with the result.
        default: y = stack[top--]; break;
        }
        if (ins.op == Op::Push) {
            stack[++top] = y;
            continue;
        }
        const double x = stack[top];
        double r;
        switch (ins.op) {
        case Op::Add: r = x + y; break;
        case Op::Subtract: r = x - y; break;
        case Op::Multiply: r = x * y; break;
        default:
            // Division by zero is checked before dividing, in both passes. Example: 0 / 0 or NaN /
            // 0 is InvalidOperation, 1 / 0 is DivisionByZero; in the fast pass an earlier
            // non-finite result sends evaluation to the strict pass so that earlier fault is
            // reported instead.
            if (y == 0) {
                if constexpr (!kStrict) {
                    if (!finite) return Run<true>(values);  // an earlier fault came first
                }
                return {0, (x == 0 || std::isnan(x)) ? FpFault::InvalidOperation : FpFault::DivisionByZero};
            }
            r = x / y;
            break;
        }
        if constexpr (kStrict) {
            if (std::isnan(r)) return {0, FpFault::InvalidOperation};
            if (std::isinf(r)) return {0, FpFault::Overflow};
        } else {
            // Also false for infinity; the fast pass keeps going and only the final check reruns
            // strictly.
            finite &= std::abs(r) <= std::numeric_limits<double>::max();  // false for NaN too
        }
        stack[top] = r;
    }
    if constexpr (!kStrict) {
        if (!finite) return Run<true>(values);
    }
    // A complete program leaves exactly one value, the formula's result, in stack[0].
    return {stack[0], FpFault::None};
}

}  // namespace zerandi
