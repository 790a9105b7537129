/*
 * Checks how a tolerance model is built for each family and variant. The model lists its
 * toleranced quantities, their limits and nominal slot values, and it has one program per computed
 * point. The tests compare the names against fixed lists and read limits through Find. The nominal
 * evaluation must match Calculate exactly, and the exact derivative must agree with a central
 * difference. AnalyseDesign runs with extreme resistor spreads, and pairs without formulas must
 * throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis/design_analysis.h"
#include "engine/analysis/tolerance_model.h"
#include "engine/analysis/trip_function.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// Joins the quantity names in model order, separated by single spaces, so one string comparison
// checks both membership and order.
std::string Names(const ToleranceModel& m) {
    std::string names;
    for (const Quantity& q : m.quantities) names += (names.empty() ? "" : " ") + q.name;
    return names;
}

struct QuantityCase {
    int family;
    int variant;
    const char* inputs;
    const char* names;
};

// Toleranced quantities per variant, default spreads (VBE, VQBE and VD1 vary
// too, and the reference drifts by 50 ppm/K over −40 … 85 ℃).
TEST(ToleranceModel, ListsEachVariantsQuantitiesOnce) {
    // The family and variant pair is printed with each failure, so a broken row in this list can
    // be identified.
    const std::vector<QuantityCase> cases = {
        {1, 1, "", "VREF TC(VREF)"},
        {1, 2, "", "R1 R2 VREF TC(VREF)"},
        {2, 1, "T2=4.8 U2=5.1 G2=5.4", "Vz Vopto"},
        {2, 3, "T2=4.8 U2=5.1 G2=5.4", "R2 R3 Vz VBE"},
        {3, 2, "", "R1 R2 R3 R4 VREF TC(VREF)"},
        {4, 1, "", "R1 R2 R3 VREF VD1 TC(VREF)"},
        {4, 2, "T12=12.6 T13=11.4", "R1 R2 R5 VREF VCC TC(VREF)"},
        {4, 4, "", "R1 R2 R3 R4 R5 VREF VD1 TC(VREF)"},
        {5, 3, "", "R1 R2 R3 R4 R5 R6 VREF VZ3 TC(VREF)"},
        {8, 1, "", "R1 R2 R3 R4 VREF TC(VREF)"},
        {9, 1, "", "R1 R2 R3 R4 RT"},
        {10, 1, "T2=14.4 U2=15 G2=15.6", "Vz VQBE"},
    };
    for (const QuantityCase& c : cases) {
        const ToleranceModel m = BuildToleranceModel(c.family, c.variant, Inputs(c.inputs), {});
        EXPECT_EQ(Names(m), c.names) << c.family << "-" << c.variant;
    }
}

TEST(ToleranceModel, UserSpreadsAddTransistorAndDiodeDrops) {
    ToleranceSettings s;
    s.vbeSpread = 0.05;
    s.diodeDropSpread = 0.1;
    // The lists here match the default-spread cases above, even though U2 is left out of the
    // inputs.
    EXPECT_EQ(Names(BuildToleranceModel(2, 3, Inputs("T2=4.8 G2=5.4"), s)), "R2 R3 Vz VBE");
    EXPECT_EQ(Names(BuildToleranceModel(10, 1, Inputs("T2=14.4 G2=15.6"), s)), "Vz VQBE");
    const ToleranceModel pfc = BuildToleranceModel(6, 1, {}, s);
    const Quantity* vd1 = pfc.Find("VD1");
    ASSERT_NE(vd1, nullptr);
    // The range is 0.2 V wide, twice the diodeDropSpread of 0.1.
    EXPECT_DOUBLE_EQ(vd1->low, 0.3);
    EXPECT_DOUBLE_EQ(vd1->high, 0.5);
    // An empty input set is enough for family 6 to carry a VD1 quantity.
    EXPECT_EQ(pfc.Find("a"), nullptr);  // the reference tolerance only ever acts through VREF
}

TEST(ToleranceModel, StatedAllowancesAndRangesHaveTheirLimits) {
    const ToleranceModel opto = BuildToleranceModel(2, 1, Inputs("T2=5.4 U2=5.1 G2=4.8"), {});
    EXPECT_DOUBLE_EQ(opto.Find("Vopto")->low, 0.9);
    EXPECT_DOUBLE_EQ(opto.Find("Vopto")->high, 1.3);
    EXPECT_DOUBLE_EQ(opto.Find("Vz")->low, 4.8);  // limits typed in either order
    EXPECT_DOUBLE_EQ(opto.Find("Vz")->high, 5.4);

    const ToleranceModel clamp = BuildToleranceModel(5, 3, {}, {});
    EXPECT_DOUBLE_EQ(clamp.Find("VZ3")->nominal, 6.2);
    EXPECT_DOUBLE_EQ(clamp.Find("VZ3")->low, 5.8);
    // The range is symmetric about the nominal, 0.4 V either side.
    EXPECT_DOUBLE_EQ(clamp.Find("VZ3")->high, 6.6);

    // drift 10 mV/℃ over 100 ℃ widens the auxiliary supply's zener by 1 V.
    const ToleranceModel aux = BuildToleranceModel(10, 1, Inputs("T2=14.4 U2=15 G2=15.6 T4=10 U4=100"), {});
    // Both zener limits move outward by the 1 V: 14.4 − 1 = 13.4 and 15.6 + 1 = 16.6.
    EXPECT_DOUBLE_EQ(aux.Find("Vz")->low, 13.4);
    EXPECT_DOUBLE_EQ(aux.Find("Vz")->high, 16.6);
}

// The nominal model is the centre formula: at nominal values it gives the
// specified centre bit for bit, for every variant.
TEST(ToleranceModel, NominalModelGivesTheSpecifiedCentre) {
    const DesignInputs in =
        Inputs("T1=2.5 U1=1 T2=4.8 U2=5.1 G2=5.4 T5=47 T6=10 T7=10 T8=20 T9=100 T10=2 T12=12 T13=11");
    // Every formula table entry is used, so a variant added to the table is covered without
    // editing this test.
    for (const VariantFormulas& v : FormulaTable()) {
        const ToleranceModel m = BuildToleranceModel(v.family, v.variant, in, {});
        const Calculation calc = Calculate(v.family, v.variant, in);
        ASSERT_TRUE(calc.ok());
        // Points are matched by index, so the model's programs must be in the same order as
        // Calculate's points.
        ASSERT_EQ(m.points.size(), calc.points.size());
        for (std::size_t p = 0; p < m.points.size(); ++p) {
            const Evaluation e = m.points[p].program.Evaluate(m.nominalSlots.data());
            ASSERT_TRUE(e.ok());
            EXPECT_EQ(e.value, calc.points[p].centre) << v.family << "-" << v.variant << " point " << p;
        }
    }
}

TEST(ToleranceModel, ExactDerivativeAgreesWithFiniteDifference) {
    const ToleranceModel m = BuildToleranceModel(4, 4, Inputs("T1=2.5 T5=10 T6=20 T7=10 T8=47 T9=100 T12=12"), {});
    const ModelProgram& shutdown = m.points[1].program;
    for (const Quantity& q : m.quantities) {
        std::vector<double> up = m.nominalSlots, down = m.nominalSlots;
        // The step is one millionth of the nominal, so every quantity here needs a non-zero
        // nominal or the quotient divides by zero.
        const double h = std::abs(q.nominal) * 1e-6;
        up[static_cast<std::size_t>(q.slot)] += h;
        down[static_cast<std::size_t>(q.slot)] -= h;
        const double numeric = (shutdown.Evaluate(up.data()).value - shutdown.Evaluate(down.data()).value) / (2 * h);
        const Derivative exact = shutdown.Differentiate(m.nominalSlots.data(), q.slot);
        // The tolerance is relative, plus a 1e-12 absolute floor for slopes at or near zero.
        EXPECT_NEAR(exact.slope, numeric, 1e-6 * std::abs(numeric) + 1e-12) << q.name;
    }
}

// A relative spread of 100 % or more still leaves every resistor positive:
// with VREF exact, (R1 / R2 + 1) × VREF stays above VREF in every corner
// and every sample.
TEST(ToleranceModel, HugeResistorToleranceNeverGivesANonPositiveResistor) {
    // Both the corner bounds and the Monte Carlo samples are checked, at spreads of 100 % and
    // above, for uniform and normal sampling.
    for (double rtol : {100.0, 150.0, 1000.0}) {
        for (Distribution d : {Distribution::Uniform, Distribution::Normal}) {
            AnalysisOptions o;
            o.tolerances.resistorTolerancePercent = rtol;
            o.tolerances.referenceDriftPpm = 0;
            // The fixed seed makes the 5000 samples the same on every run, so a failure can be
            // reproduced.
            o.monteCarlo = {.samples = 5000, .seed = 7, .distribution = d};
            const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=0 T5=10 T6=10"), o);
            for (const Quantity& q : a.quantities) EXPECT_GT(q.low, 0) << q.name << " at " << rtol << " %";
            const FunctionAnalysis& f = a.functions.front();
            // The floor is 2.5 because that is VREF, and the output stays above it whenever both
            // resistors are positive.
            EXPECT_GT(f.corners.minimum, 2.5) << rtol;
            EXPECT_GT(f.monteCarlo->minimum, 2.5) << rtol;
            EXPECT_EQ(f.monteCarlo->faults, 0u);
        }
    }
}

TEST(ToleranceModel, RefusesAPairWithoutFormulas) {
    // A family with no variant 6, and family 0, throw std::invalid_argument rather than returning
    // an empty model.
    EXPECT_THROW(BuildToleranceModel(4, 6, {}, {}), std::invalid_argument);
    EXPECT_THROW(BuildToleranceModel(0, 1, {}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace zerandi::analysis
