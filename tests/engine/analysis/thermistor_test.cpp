#include <gtest/gtest.h>

#include <cmath>

#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/analysis/design_analysis.h"
#include "engine/analysis/fan_curve.h"
#include "engine/analysis/thermistor.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::analysis {
namespace {

TEST(Thermistor, ResistanceAndTemperatureByHand) {
    EXPECT_NEAR(ThermistorResistance(25, 10000, 3435), 10000, 1e-9);
    EXPECT_NEAR(*ThermistorTemperature(10000, 10000, 3435), 25, 1e-9);
    // 10 k, B 3435 at 85 ℃: 10000 × exp(3435 × (1/358.15 − 1/298.15)) ≈ 1451.3 ohm.
    EXPECT_NEAR(ThermistorResistance(85, 10000, 3435), 1451.3, 0.1);
    EXPECT_NEAR(*ThermistorTemperature(ThermistorResistance(-20, 10000, 3435), 10000, 3435), -20, 1e-9);
    EXPECT_FALSE(ThermistorTemperature(0, 10000, 3435));
    EXPECT_FALSE(ThermistorTemperature(-0.35, 10000, 3435));
    EXPECT_FALSE(ThermistorTemperature(1e-300, 10000, 3435));  // beyond absolute zero
}

AnalysisOptions Tolerances(double rtol, double r25Tol, double betaTol) {
    AnalysisOptions o;
    o.runMonteCarlo = false;
    o.tolerances.resistorTolerancePercent = rtol;
    o.tolerances.thermistor.r25TolerancePercent = r25Tol;
    o.tolerances.thermistor.betaTolerancePercent = betaTol;
    return o;
}

const char* kOverTemperature = "T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12";

// Shutdown at R2 × R3 / R1 = 6800 ohm: 1 / (1/298.15 + ln(0.68)/3435) − 273.15.
TEST(Thermistor, TripTemperaturesOfTheOverTemperatureCircuit) {
    const double expected = 1 / (1 / 298.15 + std::log(0.68) / 3435) - 273.15;
    const DesignAnalysis exact = AnalyseDesign(8, 1, Inputs(kOverTemperature), Tolerances(0, 0, 0));
    const TripTemperatures& t = *exact.functions.at(1).temperatures;
    EXPECT_NEAR(*t.guaranteed.centre, expected, 1e-9);
    EXPECT_NEAR(expected, 35.33, 0.01);
    EXPECT_NEAR(*t.guaranteed.lowest, expected, 1e-9);
    EXPECT_NEAR(*t.guaranteed.highest, expected, 1e-9);

    // Each tolerance widens the window around the centre.
    const DesignAnalysis spread = AnalyseDesign(8, 1, Inputs(kOverTemperature), Tolerances(1, 1, 1));
    const TripTemperatures& w = *spread.functions.at(1).temperatures;
    EXPECT_LT(*w.guaranteed.lowest, expected - 0.5);
    EXPECT_GT(*w.guaranteed.highest, expected + 0.5);
    EXPECT_FALSE(spread.Hysteresis()->temperatures.has_value());
}

// A recovery resistance that is negative, or has a pole inside the
// tolerances, means the circuit latches: no trip temperature is given.
TEST(Thermistor, LatchingRecoveryReadsAsSuch) {
    for (const char* latching : {kOverTemperature,                                 // −1109 ohm
                                 "T1=2.5 U1=1 T5=20 T6=10 T7=10 T8=64 T12=12"}) {  // pole within 1 %
        const DesignAnalysis a = AnalyseDesign(8, 1, Inputs(latching), Tolerances(1, 1, 1));
        const TripTemperatures& recovery = *a.functions.at(0).temperatures;
        EXPECT_TRUE(recovery.latches) << latching;
        EXPECT_FALSE(recovery.guaranteed.centre) << latching;
        EXPECT_FALSE(recovery.guaranteed.lowest) << latching;
        EXPECT_FALSE(a.functions.at(1).temperatures->latches) << latching;
        EXPECT_TRUE(a.functions.at(1).temperatures->guaranteed.centre) << latching;
    }
    // 13.16 k at recovery against 5 k at shutdown: it recovers cooler.
    const DesignAnalysis a =
        AnalyseDesign(8, 1, Inputs("T1=2.5 U1=1 T5=20 T6=10 T7=10 T8=100 T12=12"), Tolerances(1, 1, 1));
    const TripTemperatures& recovery = *a.functions.at(0).temperatures;
    const TripTemperatures& shutdown = *a.functions.at(1).temperatures;
    EXPECT_FALSE(recovery.latches);
    ASSERT_TRUE(recovery.guaranteed.centre && shutdown.guaranteed.centre);
    EXPECT_LT(*recovery.guaranteed.highest, *shutdown.guaranteed.lowest);
}

// A shutdown resistance of R2 × R3 / R1 = 100 ohm would put the trip at
// 223.5 ℃ by the B model, far beyond what a thermistor is made for: the
// reports say "above 150 ℃" and give no such number.
TEST(Thermistor, TripTemperaturesBeyondTheThermistorsRangeReadAsSuch) {
    EXPECT_EQ(BeyondRange(150), Beyond::No);
    EXPECT_EQ(BeyondRange(150.01), Beyond::Above);
    EXPECT_EQ(BeyondRange(-55.01), Beyond::Below);
    const DesignInputs in = Inputs("T1=2.5 U1=1 T5=10 T6=1 T7=1 T8=100 T12=12");
    const DesignAnalysis a = AnalyseDesign(8, 1, in, Tolerances(1, 1, 1));
    const TemperatureWindow& w = a.functions.at(1).temperatures->guaranteed;
    EXPECT_FALSE(w.centre);
    EXPECT_EQ(w.centreBeyond, Beyond::Above);
    EXPECT_FALSE(w.highest);
    EXPECT_EQ(w.highestBeyond, Beyond::Above);
    const std::string json = AnalysisJson(a);
    EXPECT_NE(json.find(R"("centre":null,"centre_note":"above 150 ℃: outside the thermistor's range")"),
              std::string::npos)
        << json;
    const std::string text = ExportText(8, 1, in, &a);
    EXPECT_NE(text.find("高于 150 ℃（超出热敏电阻范围）"), std::string::npos) << text;
    EXPECT_EQ(text.find("223"), std::string::npos) << text;
}

// VFAN = (R4/R3 + 1) × R2 × VDD / (R1 + R2 + RT): 8 V at 25 ℃ with all 10 k
// and VDD 12 V; it rises as the thermistor warms and its resistance falls
// (VDD 24 V keeps it clear of the supply).
TEST(Thermistor, FanVoltageOverTemperature) {
    const auto curve = FanCurve(Inputs("T5=10 T6=10 T7=10 T8=10 T12=24"), {}, {0, 100, 4});
    ASSERT_EQ(curve.size(), 5u);
    EXPECT_DOUBLE_EQ(curve[0].celsius, 0);
    EXPECT_DOUBLE_EQ(curve[4].celsius, 100);
    const auto at25 = FanCurve(Inputs("T5=10 T6=10 T7=10 T8=10 T12=12"), {}, {25, 25, 1});
    EXPECT_NEAR(at25[0].nominal, 8, 1e-9);  // VDD 12 V
    EXPECT_FALSE(at25[0].clipped);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].fault, FpFault::None);
        EXPECT_LT(curve[i].minimum, curve[i].nominal);
        EXPECT_GT(curve[i].maximum, curve[i].nominal);
        if (i > 0) {
            EXPECT_GT(curve[i].nominal, curve[i - 1].nominal);
        }
    }
}

// With VDD 12 V the formula gives 11.43 V at 100 ℃ (its maximum more), above
// what the amplifier can give: the curve stops at VDD less 1 V, marked.
TEST(Thermistor, FanVoltageStopsBelowTheSupply) {
    const auto curve = FanCurve(Inputs("T5=10 T6=10 T7=10 T8=10 T12=12"), {}, {0, 100, 4});
    EXPECT_FALSE(curve.front().clipped);
    EXPECT_TRUE(curve.back().clipped);
    for (const FanCurvePoint& p : curve) {
        EXPECT_LE(p.maximum, 11) << p.celsius;
        EXPECT_LE(p.nominal, 11) << p.celsius;
    }
    EXPECT_DOUBLE_EQ(curve.back().nominal, 11);
    const auto looser = FanCurve(Inputs("T5=10 T6=10 T7=10 T8=10 T12=12"), {}, {0, 100, 4, 0.2});
    EXPECT_NEAR(looser.back().nominal, 11.4356, 1e-4);  // below 11.8 V: as computed
    EXPECT_NEAR(looser.back().maximum, 11.6846, 1e-4);
    EXPECT_FALSE(looser.back().clipped);
    // A headroom beyond VDD leaves the amplifier nothing: 0 V, not below its ground.
    const DesignInputs low = Inputs("T5=10 T6=10 T7=10 T8=10 T12=0.5");
    EXPECT_EQ(FanCeiling(low, {}), 0);
    for (const FanCurvePoint& p : FanCurve(low, {}, {0, 100, 4})) EXPECT_GE(p.maximum, 0) << p.celsius;
}

}  // namespace
}  // namespace zerandi::analysis
