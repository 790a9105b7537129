/*
 * Turns an evaluated expression, stored as an array of nodes addressed by index, into a MathNode
 * tree for typesetting, and gives every piece a source string that parses back to it. Builder
 * starts at the root index. It flattens the outermost chain of + and − or of × into one Row of
 * items, so that a line may break before any operator. Term, Factor and Operand decide which
 * sub-pieces get brackets, Piece dispatches on the node kind, and Quotient builds either a
 * parallel group or a fraction. The brackets that are drawn and the brackets written into the
 * source are chosen separately, because the parser needs some brackets that the page does not.
 */
#include "math_tree.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace zerandi::pictures {

namespace {

using Kind = MathNode::Kind;
using NodeKind = Expression::NodeKind;

// How tightly a piece's source binds, for the brackets the parser needs.
enum class Level { Sum = 1, Product = 2, Atom = 3 };

// Fractions inside a stacked one are written inline with a slash.
constexpr int kStackedDepth = 1;

// "(" + text + ")", written out so that no compiler takes the literal for an overlap.
std::string Bracketed(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '(';
    out += text;
    out += ')';
    return out;
}

MathNode Leaf(Kind kind, std::string base, std::string source) {
    MathNode n;
    n.kind = kind;
    n.base = std::move(base);
    n.source = std::move(source);
    return n;
}

MathNode Operator(const std::string& sign, const std::string& source) { return Leaf(Kind::Operator, sign, source); }

// The source gains the brackets, while the child keeps its own unbracketed source.
MathNode Fence(MathNode inner) {
    MathNode n;
    n.kind = Kind::Fenced;
    n.source = Bracketed(inner.source);
    n.children.push_back(std::move(inner));
    return n;
}

// A single item is returned as it is rather than wrapped in a one-child Row. The source is a plain
// concatenation, so operator items must carry their own spacing, such as " + ".
MathNode Row(std::vector<MathNode> items) {
    if (items.size() == 1) return std::move(items.front());
    MathNode n;
    n.kind = Kind::Row;
    n.source = JoinedSource(items);
    n.children = std::move(items);
    return n;
}

// The first and the last thing a reader sees of a piece.
const MathNode& Leading(const MathNode& n) {
    // An inline "/" fraction starts with its numerator, but a stacked fraction is returned whole,
    // so ProductSign sees Kind::Fraction. An empty Row is returned itself.
    if ((n.kind == Kind::Row || n.kind == Kind::Parallel) && !n.children.empty()) return Leading(n.children.front());
    if (n.kind == Kind::Fraction && n.base == "/") return Leading(n.children.front());
    return n;
}
const MathNode& Trailing(const MathNode& n) {
    if ((n.kind == Kind::Row || n.kind == Kind::Parallel) && !n.children.empty()) return Trailing(n.children.back());
    if (n.kind == Kind::Fraction && n.base == "/") return Trailing(n.children.back());
    return n;
}

bool EndsInDigit(const std::string& s) { return !s.empty() && std::isdigit(static_cast<unsigned char>(s.back())); }

// The sign between two factors: × where juxtaposition would run digits or
// words together, a centred dot between two numbered names (R2·R3), else none.
MathNode ProductSign(const MathNode& left, const MathNode& right) {
    // Worked cases: 2 then R1 gives "" (drawn as 2R1); R1 then R2 gives "·"; R2 then 3 gives ×,
    // because b is a Number; 2 then a stacked fraction gives ×. The source is " × " in every case.
    const MathNode& a = Trailing(left);
    const MathNode& b = Leading(right);
    const bool stacked = b.kind == Kind::Fraction;
    if (b.kind == Kind::Number || a.word || b.word || (a.kind == Kind::Number && stacked)) return Operator("×", " × ");
    if (a.kind == Kind::Symbol && a.sub.empty() && EndsInDigit(a.base) && b.kind == Kind::Symbol)
        return Operator("·", " × ");
    return Operator("", " × ");
}

class Builder {
public:
    explicit Builder(const Expression& e) : nodes_(e.Nodes()) {}

    // The root is always wrapped in a Row, even when it holds one item, unlike Row(), so the
    // caller can always break lines at its children. It starts at depth 0.
    MathNode Root(int index) {
        std::vector<MathNode> items;
        if (IsSum(index)) SumItems(index, 0, items);
        else if (At(index).kind == NodeKind::Multiply) ProductItems(index, 0, items);
        else items.push_back(Piece(index, 0));
        MathNode root;
        root.kind = Kind::Row;
        root.source = JoinedSource(items);
        root.children = std::move(items);
        return root;
    }

private:
    const Expression::Node& At(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    bool IsSum(int i) const { return At(i).kind == NodeKind::Add || At(i).kind == NodeKind::Subtract; }
    // Only the literal text "1" counts, so a 1 written in another way is not seen as a parallel
    // reciprocal.
    bool IsOne(int i) const { return At(i).kind == NodeKind::Number && At(i).literal == "1"; }

    Level LevelOf(int i) const {
        if (IsSum(i)) return Level::Sum;
        if (At(i).kind == NodeKind::Multiply || At(i).kind == NodeKind::Divide) return Level::Product;
        return Level::Atom;
    }

    // Terms of a chain of + and −, left to right.
    void SumItems(int i, int depth, std::vector<MathNode>& items) {
        const Expression::Node& n = At(i);
        if (!IsSum(i)) {
            items.push_back(Term(i, depth));
            return;
        }
        SumItems(n.left, depth, items);
        items.push_back(n.kind == NodeKind::Add ? Operator("+", " + ") : Operator("−", " − "));
        items.push_back(IsSum(n.right) ? Fence(Piece(n.right, depth)) : Term(n.right, depth));
    }

    // Factors of a chain of ×, left to right.
    void ProductItems(int i, int depth, std::vector<MathNode>& items) {
        const Expression::Node& n = At(i);
        if (n.kind != NodeKind::Multiply) {
            items.push_back(Factor(i, depth, false));
            return;
        }
        ProductItems(n.left, depth, items);
        MathNode right = Factor(n.right, depth, true);
        items.push_back(ProductSign(items.back(), right));
        items.push_back(std::move(right));
    }

    // A product inside a sum needs no brackets, because × binds tighter, so its factors form a
    // bare Row.
    MathNode Term(int i, int depth) {
        if (At(i).kind == NodeKind::Multiply) {
            std::vector<MathNode> items;
            ProductItems(i, depth, items);
            return Row(std::move(items));
        }
        return Operand(i, depth);
    }

    // A factor of a product. On the right a nested product keeps its
    // brackets, so that the drawn formula groups as the table does.
    MathNode Factor(int i, int depth, bool right) {
        if (IsSum(i)) return Fence(Piece(i, depth));
        if (right && At(i).kind == NodeKind::Multiply) return Fence(Piece(i, depth));
        MathNode f = Operand(i, depth);
        if (right && f.kind == Kind::Fraction) {
            // A stacked fraction needs no brackets on the page, the parser does.
            if (f.base == "/") return Fence(std::move(f));
            // The source still needs brackets: a × b / c would parse back as (a × b) / c.
            f.source = Bracketed(f.source);
        }
        return f;
    }

    // A term or factor that is not itself a chain: brackets around ∥.
    MathNode Operand(int i, int depth) {
        // Without brackets, x ∥ y beside other terms or factors would read ambiguously, so a
        // Parallel is always fenced here.
        MathNode p = Piece(i, depth);
        return p.kind == Kind::Parallel ? Fence(std::move(p)) : p;
    }

    // Any sub-expression on its own.
    MathNode Piece(int i, int depth) {
        const Expression::Node& n = At(i);
        switch (n.kind) {
        case NodeKind::Number: return Leaf(Kind::Number, n.literal, n.literal);
        case NodeKind::Symbol: return SymbolNode(std::string(InfoOf(n.symbol).name));
        case NodeKind::Add:
        case NodeKind::Subtract: {
            std::vector<MathNode> items;
            SumItems(i, depth, items);
            return Row(std::move(items));
        }
        case NodeKind::Multiply: return Term(i, depth);
        case NodeKind::Divide: return Quotient(i, depth);
        }
        // This is reached only for a node kind that the switch does not list, and it gives an
        // empty Row.
        return {};
    }

    // The resistances x, y … of 1 / (1 / x + 1 / y …), or none.
    std::vector<int> ParallelBranches(int i) const {
        const Expression::Node& n = At(i);
        if (n.kind != NodeKind::Divide || !IsOne(n.left)) return {};
        std::vector<int> branches;
        int sum = n.right;
        while (At(sum).kind == NodeKind::Add) {
            const Expression::Node& term = At(At(sum).right);
            if (term.kind != NodeKind::Divide || !IsOne(term.left)) return {};
            branches.insert(branches.begin(), term.right);
            sum = At(sum).left;
        }
        const Expression::Node& first = At(sum);
        if (first.kind != NodeKind::Divide || !IsOne(first.left) || branches.empty()) return {};
        branches.insert(branches.begin(), first.right);
        return branches;
    }

    MathNode Quotient(int i, int depth) {
        const Expression::Node& n = At(i);
        if (const std::vector<int> branches = ParallelBranches(i); !branches.empty()) {
            MathNode p;
            p.kind = Kind::Parallel;
            std::string sum;
            for (int b : branches) {
                MathNode branch = IsSum(b) ? Fence(Piece(b, depth)) : Piece(b, depth);
                if (!sum.empty()) sum += " + ";
                // A non-atom branch is bracketed from its unfenced Piece source, so a sum branch
                // gets one pair of brackets, not two.
                sum += "1 / " + (LevelOf(b) == Level::Atom ? branch.source : Bracketed(Piece(b, depth).source));
                // The nested parallel is fenced only after its source was used, so the drawn
                // brackets do not change the sum's text.
                if (branch.kind == Kind::Parallel) branch = Fence(std::move(branch));
                p.children.push_back(std::move(branch));
            }
            p.source = "1 / " + Bracketed(sum);
            return p;
        }

        MathNode f;
        f.kind = Kind::Fraction;
        // Only the outer fraction is stacked. Its parts are built at depth + 1, so a/(b/c) at
        // depth 0 draws b / c inline. Inline fractions do not raise the depth again.
        const bool inlined = depth >= kStackedDepth;
        MathNode num = Piece(n.left, depth + (inlined ? 0 : 1));
        MathNode den = Piece(n.right, depth + (inlined ? 0 : 1));
        std::string numSource = num.source;
        std::string denSource = den.source;
        // The numerator needs brackets only for a sum, since division is read left to right. The
        // denominator needs them for anything that is not an atom, as in a / (b × c).
        if (LevelOf(n.left) == Level::Sum) numSource = Bracketed(numSource);
        if (LevelOf(n.right) != Level::Atom) denSource = Bracketed(denSource);
        if (inlined) {
            // On one line the brackets are drawn as the parser needs them.
            f.base = "/";
            if (LevelOf(n.left) == Level::Sum || num.kind == Kind::Parallel) num = Fence(std::move(num));
            if (LevelOf(n.right) != Level::Atom) den = Fence(std::move(den));
            numSource = num.source;
            denSource = den.source;
        }
        f.source = numSource + " / " + denSource;
        f.children.push_back(std::move(num));
        f.children.push_back(std::move(den));
        return f;
    }

    const std::vector<Expression::Node>& nodes_;
};

}  // namespace

// Examples: "drift" becomes a word. "R1" and "a" stay whole. "VREF" becomes V with REF. "Vzmax"
// has "max" split off after a comma and the part before it uppercased, giving V with Z,max. A bare
// "Vmax" is not split, because sub must be longer than the limit, so it becomes MAX.
MathNode SymbolNode(const std::string& name) {
    MathNode n = Leaf(Kind::Symbol, name, name);
    const bool lower = !name.empty() && std::islower(static_cast<unsigned char>(name.front()));
    if (lower && name.size() > 1) {
        n.word = true;  // drift, temperature
        return n;
    }
    if (name.size() < 2 || (name[0] != 'V' && name[0] != 'R') || std::isdigit(static_cast<unsigned char>(name[1])))
        return n;  // a, R1 … R7
    std::string sub = name.substr(1);
    for (const char* limit : {"max", "min"}) {
        const std::string l(limit);
        if (sub.size() > l.size() && sub.ends_with(l)) sub = sub.substr(0, sub.size() - l.size()) + "," + l;
    }
    const std::size_t comma = sub.find(',');
    for (std::size_t k = 0; k < std::min(comma, sub.size()); ++k)
        sub[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(sub[k])));
    n.base = name.substr(0, 1);
    n.sub = sub;
    return n;
}

// Builder holds a reference to the expression's node array, so it is used only within this call.
MathNode BuildMath(const Expression& expression) { return Builder(expression).Root(expression.Root()); }

std::string JoinedSource(const std::vector<MathNode>& items) {
    std::string s;
    for (const MathNode& item : items) s += item.source;
    return s;
}

}  // namespace zerandi::pictures
