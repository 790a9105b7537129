#include <gtest/gtest.h>

#include "engine/analysis/design_analysis.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

// Resistors and the reference vary; the transistor and diode drops and the
// reference's drift over temperature do not.
AnalysisOptions CornersOnly(double rtol = 1) {
    AnalysisOptions o;
    o.tolerances.referenceDriftPpm = 0;
    o.tolerances.resistorTolerancePercent = rtol;
    o.tolerances.vbeSpread = 0;
    o.tolerances.diodeDropSpread = 0;
    o.runMonteCarlo = false;
    return o;
}

// A plain divider: the extremes take the ratio R1/R2 at (1 ± t)/(1 ∓ t) and
// VREF at (1 ± a). The fixed formula's 1.02 falls just short of 1.01/0.99
// (a part combination exceeds its maximum) while its 0.98 lies below
// 0.99/1.01 (its minimum is conservative).
TEST(CornerSearch, DividerExtremesByHand) {
    const DesignAnalysis a = AnalyseDesign(1, 2, Inputs("T1=2.5 U1=1 T5=10 T6=10"), CornersOnly());
    const FunctionAnalysis& f = a.functions.at(0);
    EXPECT_DOUBLE_EQ(f.corners.maximum, 2.5 * 1.01 * (1.01 / 0.99 + 1));
    EXPECT_DOUBLE_EQ(f.corners.minimum, 2.5 * 0.99 * (0.99 / 1.01 + 1));
    EXPECT_EQ(CornerLabel(a.quantities, f.corners, f.corners.maximumCorner), "R1+ R2- VREF+");
    EXPECT_EQ(CornerLabel(a.quantities, f.corners, f.corners.minimumCorner), "R1- R2+ VREF-");
    EXPECT_EQ(f.corners.corners, 8u);
    EXPECT_EQ(f.maximumCheck, BoundCheck::Inside);
    EXPECT_EQ(f.minimumCheck, BoundCheck::Outside);
}

struct MatchCase {
    int family;
    int variant;
    const char* inputs;
};

// Where the fixed formula takes every quantity at its true extreme, the
// corners reproduce it.
TEST(CornerSearch, AgreesWithFixedFormulasThatAreTrueExtremes) {
    for (const MatchCase& c : {MatchCase{1, 1, "T1=5 U1=2"}, MatchCase{2, 1, "T2=4.8 U2=5.1 G2=5.4"},
                               MatchCase{10, 1, "T2=14.4 U2=15 G2=15.6 T3=0.65 T4=10 U4=100"}}) {
        const DesignAnalysis a = AnalyseDesign(c.family, c.variant, Inputs(c.inputs), CornersOnly());
        const FunctionAnalysis& f = a.functions.at(0);
        EXPECT_EQ(f.maximumCheck, BoundCheck::Matches) << c.family << "-" << c.variant << " " << f.corners.maximum;
        EXPECT_EQ(f.minimumCheck, BoundCheck::Matches) << c.family << "-" << c.variant << " " << f.corners.minimum;
    }
}

// Input over-voltage 2 with a strong hysteresis resistor: the recovery point
// falls as R1 rises (VCC / R5 outweighs VREF × (1/R2 + 1/R5)), yet the fixed
// maximum takes R1 high. The true maximum takes R1 low and lies above it.
TEST(CornerSearch, FindsTheTrueCornerWhereTheFixedFormulaGuessesWrong) {
    const DesignAnalysis a =
        AnalyseDesign(4, 2, Inputs("T1=2.5 U1=1 T5=10 T6=2 T9=2 T12=12.6 T13=11.4"), CornersOnly());
    const FunctionAnalysis& recovery = a.functions.at(0);
    ASSERT_EQ(recovery.name, "recovery");
    EXPECT_EQ(CornerLabel(a.quantities, recovery.corners, recovery.corners.maximumCorner), "R1- R2- R5+ VREF+ VCC-");
    EXPECT_GT(recovery.corners.maximum, recovery.specified->maximum + 0.5);
    EXPECT_EQ(recovery.maximumCheck, BoundCheck::Inside);
    // The fixed "maximum" and "minimum" both lie above the centre; the true
    // minimum is far below both.
    EXPECT_LT(recovery.corners.minimum, recovery.specified->centre - 1);
    EXPECT_EQ(recovery.minimumCheck, BoundCheck::Inside);
}

// Over-temperature recovery divides by (1/R2 + 1/R4)VREF − (R3/R1 + 1)VOFF/R4,
// which is exactly zero for these inputs.
const char* kBalancedBridge = "T1=2 U1=0 T5=1 T6=1024 U6=R T7=1 T8=1024 U8=R T12=2";

TEST(CornerSearch, ReportsAFaultingCornerInsteadOfStopping) {
    AnalysisOptions o = CornersOnly(0);
    o.runMonteCarlo = true;
    o.monteCarlo.samples = 100;
    const DesignAnalysis a = AnalyseDesign(8, 1, Inputs(kBalancedBridge), o);
    EXPECT_EQ(a.specified.fault, FpFault::DivisionByZero);
    const FunctionAnalysis& recovery = a.functions.at(0);
    EXPECT_FALSE(recovery.specified.has_value());
    EXPECT_EQ(recovery.corners.corners, 1u);
    EXPECT_EQ(recovery.corners.faults, 1u);
    EXPECT_EQ(recovery.corners.firstFault, FpFault::DivisionByZero);
    EXPECT_FALSE(recovery.corners.found);
    EXPECT_EQ(recovery.spread.fault, FpFault::DivisionByZero);
    EXPECT_EQ(recovery.monteCarlo->faults, 100u);
    // The shutdown point does not divide by the difference and is unharmed.
    EXPECT_TRUE(a.functions.at(1).corners.found);
    EXPECT_DOUBLE_EQ(a.functions.at(1).corners.maximum, 1024.0 * 1000 / 1000);
}

TEST(CornerSearch, FlagsAPoleInsideTheTolerances) {
    const DesignAnalysis a = AnalyseDesign(8, 1, Inputs(kBalancedBridge), CornersOnly(1));
    const FunctionAnalysis& recovery = a.functions.at(0);
    EXPECT_TRUE(recovery.corners.poleInside);
    EXPECT_FALSE(a.functions.at(1).corners.poleInside);
}

}  // namespace
}  // namespace zerandi::analysis
