// The netlist text itself: what it gives the user beside the circuit, and
// what it refuses.

#include <gtest/gtest.h>

#include <string>

#include "engine/catalogue.h"
#include "engine/report.h"
#include "engine/spice/spice_circuits.h"
#include "engine/spice/spice_netlist.h"
#include "tests/engine/test_inputs.h"
#include "tests/worked_examples.h"

namespace zerandi::spice {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every variant's netlist measures each of its points under the name that
// MeasureName gives it, and carries its control block and end.
TEST(SpiceNetlist, EveryVariantMeasuresEachPoint) {
    for (int picture = 1; picture <= kPictureCount; ++picture) {
        const FamilyVariant fv = VariantOfPicture(picture);
        const NetlistResult netlist = WriteNetlist({fv.family, fv.variant, DesignInputs(), {}});
        const std::string where = std::to_string(fv.family) + "-" + std::to_string(fv.variant);
        ASSERT_TRUE(netlist.ok()) << where << ": " << netlist.message;
        const SpiceCircuit& circuit = *FindSpiceCircuit(fv.family, fv.variant);
        for (const PointValues& p : Calculate(fv.family, fv.variant, DesignInputs()).points) {
            const std::string name(MeasureName(circuit, p.kind));
            EXPECT_TRUE(Has(netlist.text, "meas dc " + name + " when") || Has(netlist.text, "let " + name + " = v("))
                << where << " " << name;
        }
        EXPECT_TRUE(Has(netlist.text, "\n.control\n")) << where;
        EXPECT_TRUE(netlist.text.ends_with("\n.end\n")) << where;
    }
}

// The values come from the design, the tolerances from the settings, and the
// parts without a field are stated defaults.
TEST(SpiceNetlist, WritesTheDesignTolerancesAndDefaults) {
    NetlistRequest r{4, 1, Inputs("T1=2.5 U1=1 T5=47 U5=K T6=4.7 T7=2 U7=M"), {}};
    r.tolerances.resistorTolerancePercent = 0.5;
    r.tolerances.partTolerancePercent[1] = 0.1;  // R2
    const std::string text = WriteNetlist(r).text;
    EXPECT_TRUE(Has(text, ".param VREF_nom=2.5 VREF_tol=0.01\n.param VREF={VREF_nom}\n"));
    EXPECT_TRUE(Has(text, ".param R1_nom=47000 R1_tol=0.005\n"));
    EXPECT_TRUE(Has(text, ".param R2_nom=4700 R2_tol=0.001\n"));
    EXPECT_TRUE(Has(text, ".param R3_nom=2e+06 R3_tol=0.005\n"));
    EXPECT_TRUE(Has(text, ".param VD1_nom=0.4 VD1_dev=0.1\n"));
    // R4, the series resistor to the inverting input, has no field.
    EXPECT_TRUE(Has(text, ".param R4=10k  ; "));
    EXPECT_FALSE(Has(text, "R4_nom"));
    EXPECT_TRUE(Has(text, ".param VSUP="));
    // The Monte Carlo form, commented, draws the design's parts only.
    EXPECT_TRUE(Has(text, "*   alter R1 = agauss(47000, 235, 3)\n"));
    EXPECT_TRUE(Has(text, "*   alter VREF dc = aunif(2.5, 0.025)\n"));
    EXPECT_FALSE(Has(text, "alter R4 ="));
    // The header names the macro-models to replace.
    EXPECT_TRUE(Has(text, "behavioural macro-model"));
    EXPECT_TRUE(Has(text, "vendor's comparator model"));
}

TEST(SpiceNetlist, RefusesWhatItCannotWrite) {
    const NetlistResult unknown = WriteNetlist({4, 6, DesignInputs(), {}});
    EXPECT_EQ(unknown.status, NetlistStatus::UnknownVariant);
    EXPECT_EQ(unknown.message, "no template circuit 4-6");
    const NetlistResult fault = WriteNetlist({8, 1, Inputs(kFamily8Pole), {}});
    EXPECT_EQ(fault.status, NetlistStatus::CalculationFault);
    EXPECT_EQ(fault.message, "Floating point division by zero");
    EXPECT_TRUE(fault.text.empty());
}

}  // namespace
}  // namespace zerandi::spice
