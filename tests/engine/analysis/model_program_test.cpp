#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/analysis/model_program.h"
#include "engine/analysis/random_source.h"
#include "engine/formula_table.h"

namespace zerandi::analysis {
namespace {

// The compiled program is the written formula: every formula of the table,
// on random values and on values that zero some divisor, gives the same bits
// or the same fault as Expression.
TEST(ModelProgram, EvaluatesEveryFormulaExactlyAsWritten) {
    RandomSource random(3);
    std::vector<SymbolValues> valueSets;
    for (int i = 0; i < 200; ++i) {
        SymbolValues v;
        for (double& x : v) x = random.Uniform(-2, 5) * (random.Uniform01() < 0.5 ? 1 : 1e4);
        valueSets.push_back(v);
    }
    SymbolValues zeros{};  // 0/0 everywhere
    valueSets.push_back(zeros);
    SymbolValues balanced{};  // over-temperature recovery divides by exactly zero
    for (auto [s, x] : {std::pair{Symbol::VREF, 2.0},
                        {Symbol::R1, 1000.0},
                        {Symbol::R2, 1024.0},
                        {Symbol::R3, 1000.0},
                        {Symbol::R4, 1024.0},
                        {Symbol::VOFF, 2.0}})
        At(balanced, s) = x;
    valueSets.push_back(balanced);
    SymbolValues huge{};
    huge.fill(1e300);  // products overflow
    valueSets.push_back(huge);

    int faults = 0;
    for (const VariantFormulas& v : FormulaTable())
        for (const PointFormulas& p : v.points)
            for (const Expression* e : {&p.centre, &p.maximum, &p.minimum}) {
                const ModelProgram program(*e, {});
                for (const SymbolValues& values : valueSets) {
                    const Evaluation expected = e->Evaluate(values);
                    const Evaluation actual = program.Evaluate(values.data());
                    ASSERT_EQ(actual.fault, expected.fault) << e->Text();
                    ASSERT_EQ(std::memcmp(&actual.value, &expected.value, sizeof(double)), 0) << e->Text();
                    faults += !expected.ok();
                }
            }
    EXPECT_GT(faults, 0);  // the fault paths were exercised
}

TEST(ModelProgram, BoundLiteralReadsItsSlot) {
    const Expression formula("Vz + 1.1");
    const ModelProgram program(formula, {{"1.1", 30}});
    std::vector<double> slots(31, 0);
    slots[static_cast<std::size_t>(Symbol::Vz)] = 5;
    slots[30] = 1.3;
    EXPECT_EQ(program.Evaluate(slots.data()).value, 5 + 1.3);
    EXPECT_EQ(program.Slots(), (std::vector<int>{static_cast<int>(Symbol::Vz), 30}));
    EXPECT_EQ(program.Differentiate(slots.data(), 30).slope, 1);
}

}  // namespace
}  // namespace zerandi::analysis
