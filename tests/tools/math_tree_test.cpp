/*
 * Tests how BuildMath and SymbolNode turn formulas into MathNode trees for drawing. Symbol names
 * split into a base and a subscript. A sum of reciprocals under one becomes a Parallel node. Each
 * product shows a sign or none. Fractions stack at the top level and run inline inside. Find and
 * ProductSigns walk the tree depth first to pull out the nodes each test looks at.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/formula_table.h"
#include "math_tree.h"

namespace {

using zerandi::Expression;
using zerandi::pictures::BuildMath;
using zerandi::pictures::MathNode;
using Kind = MathNode::Kind;

// The first node of the given kind, depth first.
const MathNode* Find(const MathNode& n, const std::function<bool(const MathNode&)>& match) {
    // The node is tested before its children, so the outermost match is returned; the fraction
    // test relies on this to get the outer fraction first.
    if (match(n)) return &n;
    for (const MathNode& c : n.children)
        if (const MathNode* hit = Find(c, match)) return hit;
    return nullptr;
}

// Every product sign of the formula in reading order: "" for juxtaposition.
std::vector<std::string> ProductSigns(const MathNode& n) {
    std::vector<std::string> out;
    // A std::function rather than a bare lambda, because the walk has to call itself.
    std::function<void(const MathNode&)> walk = [&](const MathNode& m) {
        // Only operator nodes whose source is the product sign count; their base holds the sign
        // actually drawn, empty for juxtaposition.
        if (m.kind == Kind::Operator && m.source == " × ") out.push_back(m.base);
        for (const MathNode& c : m.children) walk(c);
    };
    walk(n);
    return out;
}

TEST(MathSymbols, NamesTakeTheirSubscripts) {
    const struct {
        const char* name;
        const char* base;
        const char* sub;
        bool word;
    } cases[] = {
        {"VREF", "V", "REF", false},      {"Vzmax", "V", "Z,max", false}, {"Vz", "V", "Z", false},
        {"VCCmin", "V", "CC,min", false}, {"VD1", "V", "D1", false},      {"RT", "R", "T", false},
        {"R1", "R1", "", false},          {"a", "a", "", false},          {"drift", "drift", "", true},
        {"Vo", "V", "O", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MathNode n = zerandi::pictures::SymbolNode(c.name);
        EXPECT_EQ(n.base, c.base);
        EXPECT_EQ(n.sub, c.sub);
        EXPECT_EQ(n.word, c.word);
        // Whatever the split, source keeps the name as written, e.g. "Vzmax" drawn as V with
        // subscript "Z,max" still has source "Vzmax".
        EXPECT_EQ(n.source, c.name);
    }
}

TEST(MathTree, ReciprocalSumsUnderOneAreDrawnAsParallelResistors) {
    const struct {
        const char* formula;
        int branches;  // 0: no ∥ at all
    } cases[] = {
        {"(R1 / R2 + 1) × (1 / (1 / R3 + 1 / R4 + 1 / R5)) × VREF", 3},
        {"1 / (1 / (0.99 × R3) + 1 / (1.01 × R4))", 2},
        {"1.02 / (1 / R3 + 1 / R4 + 1 / R5)", 0},    // not 1 over the sum
        {"((1 / R2 + 1 / R3) × R1 + 1) × VREF", 0},  // a conductance, not a resistance
        {"1 / (1 / R3 + R4)", 0},                    // a term that is no reciprocal
        {"1 / (R4 + R1)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const MathNode root = BuildMath(Expression(c.formula));
        // Only the first Parallel node found is checked, so its child count must equal the number
        // of reciprocal terms, e.g. 1 / R3 + 1 / R4 + 1 / R5 gives 3.
        const MathNode* p = Find(root, [](const MathNode& n) { return n.kind == Kind::Parallel; });
        if (c.branches == 0) {
            EXPECT_EQ(p, nullptr);
        } else {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(static_cast<int>(p->children.size()), c.branches);
        }
    }
}

TEST(MathTree, ProductsShowASignOnlyWhereJuxtapositionWouldMislead) {
    const struct {
        const char* formula;
        std::vector<std::string> signs;
    } cases[] = {
        {"1.02 × R1", {""}},
        {"R2 × R3 / R1", {"·"}},
        {"(1 + a) × VREF", {""}},
        {"(1 + a) × 1.01 × VREF", {"×", ""}},
        {"drift × temperature × 0.001", {"×", "×"}},
        {"R3 × R4 / ((R5 + R6) × 1.01)", {"·", "×"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // Signs come in reading order, e.g. "(1 + a) × 1.01 × VREF" gives "×" before the number
        // and nothing before VREF.
        EXPECT_EQ(ProductSigns(BuildMath(Expression(c.formula))), c.signs);
    }
}

TEST(MathTree, FractionsStackAtTheOuterLevelAndRunInlineInside) {
    const MathNode root = BuildMath(Expression("(R2 / R1 + 1) / (R4 / R3 + 1) × VREF"));
    const MathNode* outer = Find(root, [](const MathNode& n) { return n.kind == Kind::Fraction; });
    ASSERT_NE(outer, nullptr);
    // An empty base marks a stacked fraction; "/" marks an inline one.
    EXPECT_EQ(outer->base, "");  // stacked
    // The search starts from the numerator so that it does not find the outer fraction again.
    const MathNode* inner = Find(outer->children.front(), [](const MathNode& n) { return n.kind == Kind::Fraction; });
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->base, "/");
    // The numerator and denominator are sums without brackets on the page.
    EXPECT_EQ(outer->children[0].kind, Kind::Row);
    EXPECT_EQ(outer->children[1].kind, Kind::Row);
}

}  // namespace
