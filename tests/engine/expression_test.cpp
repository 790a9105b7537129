/*
 * Tests of Expression, which parses infix text with ASCII or typographic operators (× and −) and
 * evaluates it against a table of symbol values. It also lists the symbols it uses and reports
 * floating-point traps. Bad syntax or an unknown symbol throws std::invalid_argument from the
 * constructor. Evaluate reports a trap in the returned Evaluation's fault field instead. Every
 * evaluation here uses the table built by Values().
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/expression.h"

namespace zerandi {
namespace {

// Only five symbols are given values; the rest keep what value-initialization of the table gives
// them.
SymbolValues Values() {
    SymbolValues v{};
    At(v, Symbol::VREF) = 2.5;
    At(v, Symbol::a) = 0.01;
    At(v, Symbol::R1) = 4700;
    At(v, Symbol::R2) = 2200;
    At(v, Symbol::VD1) = 0.4;
    return v;
}

// Evaluation must follow the text's grouping and left-to-right order exactly, so it equals the
// same C++ expression bit for bit. Any reassociation would change the rounding.
TEST(Expression, KeepsItsTextAndEvaluatesLeftToRight) {
    const Expression e("((1 + a) × VREF) × (1.02 × R1 / R2 + 1)");
    EXPECT_EQ(e.Text(), "((1 + a) × VREF) × (1.02 × R1 / R2 + 1)");
    const double a = 0.01, vref = 2.5, r1 = 4700, r2 = 2200;
    const double expected = ((1 + a) * vref) * (1.02 * r1 / r2 + 1);
    const Evaluation r = e.Evaluate(Values());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, expected);  // bit for bit
}

// Division and subtraction group to the left: 8 / 4 / 2 is (8 / 4) / 2 = 1, and 8 − 4 − 2 is (8 −
// 4) − 2 = 2. Multiplication binds tighter than addition, so 2 + 3 × 4 is 14.
TEST(Expression, PrecedenceAndAssociativity) {
    SymbolValues v = Values();
    EXPECT_EQ(Expression("8 / 4 / 2").Evaluate(v).value, 1);
    EXPECT_EQ(Expression("8 − 4 − 2").Evaluate(v).value, 2);
    EXPECT_EQ(Expression("2 + 3 × 4").Evaluate(v).value, 14);
    EXPECT_EQ(Expression("2 * (3 - 1)").Evaluate(v).value, 4);
    // (1 × 1) / 3 × 3 is not 1 / (3 × 3).
    EXPECT_EQ(Expression("1 × 1 / 3 × 3").Evaluate(v).value, 1.0 * 1.0 / 3.0 * 3.0);
}

// VREF appears twice but is listed once, and symbols keep the order of their first appearance.
TEST(Expression, ListsUsedSymbolsOnce) {
    const Expression e("VREF × a + VREF − VD1");
    ASSERT_EQ(e.UsedSymbols().size(), 3u);
    EXPECT_EQ(e.UsedSymbols()[0], Symbol::VREF);
    EXPECT_EQ(e.UsedSymbols()[1], Symbol::a);
    EXPECT_EQ(e.UsedSymbols()[2], Symbol::VD1);
}

// R9 is not a known symbol. Two numbers with no operator between them, an unclosed parenthesis, a
// dangling operator and empty text are all rejected at construction.
TEST(Expression, SyntaxErrorsAreReported) {
    EXPECT_THROW(Expression("1 +"), std::invalid_argument);
    EXPECT_THROW(Expression("(1 + 2"), std::invalid_argument);
    EXPECT_THROW(Expression("R9 + 1"), std::invalid_argument);
    EXPECT_THROW(Expression("1 2"), std::invalid_argument);
    EXPECT_THROW(Expression(""), std::invalid_argument);
}

// One parameterized case: the text to evaluate and the fault its evaluation must report.
struct FaultCase {
    const char* text;
    FpFault fault;
};

class ExpressionFaultTest : public testing::TestWithParam<FaultCase> {};

// Only the reported fault is compared; the evaluated value is not checked.
TEST_P(ExpressionFaultTest, StopsAtTheFirstTrap) {
    const Evaluation r = Expression(GetParam().text).Evaluate(Values());
    EXPECT_EQ(r.fault, GetParam().fault) << GetParam().text;
}

// R1 − R1 is exactly zero, so 1 / 0 is a division by zero and 0 / 0 an invalid operation. The long
// product of 4700s passes the largest double and must report overflow. The long chain of divisions
// falls below the smallest double and must report no fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, ExpressionFaultTest,
    testing::Values(FaultCase{"1 / (R1 − R1)", FpFault::DivisionByZero},
                    FaultCase{"(R1 − R1) / (R1 − R1)", FpFault::InvalidOperation},
                    // The division traps first; the later subtraction never runs.
                    FaultCase{"1 / (R1 − R1) − 1 / (R1 − R1)", FpFault::DivisionByZero},
                    FaultCase{"R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 "
                              "× R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 "
                              "× R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 "
                              "× R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 "
                              "× R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 × R1 "
                              "× R1 × R1 × R1 × R1 × R1 × R1 × R1",
                              FpFault::Overflow},
                    // Underflow passes silently.
                    FaultCase{"1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 "
                              "/ R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 "
                              "/ R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 "
                              "/ R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 "
                              "/ R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 "
                              "/ R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1 / R1",
                              FpFault::None}));

// Each fault maps to one exact message, and None maps to empty text.
TEST(FpFaultMessage, ExactTexts) {
    EXPECT_EQ(FpFaultMessage(FpFault::DivisionByZero), "Floating point division by zero");
    EXPECT_EQ(FpFaultMessage(FpFault::Overflow), "Floating point overflow");
    EXPECT_EQ(FpFaultMessage(FpFault::InvalidOperation), "Invalid floating point operation");
    EXPECT_EQ(FpFaultMessage(FpFault::None), "");
}

}  // namespace
}  // namespace zerandi
