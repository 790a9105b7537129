#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord PfcOverVoltage() {
    return {6, "PFC过压电路", "PFC stage over-voltage detection", "VPFC", "PFC输出电压",
            HysteresisOrder::ShutdownMinusRecovery, ThermistorRole::None, {
    // VPFC through R1 (R2) at -, VREF over R3/R4 at +; R5 and D1, D2 to OFF.
    {
        .drawing = "pfc-ovp",
        .points = {{Recovery, {kPfcDiodeOnCentre,
                               "(1.02 × R1 / R2 + 1) × (1 / (1 / (0.99 × R3) + 1 / (1.01 × R4) + 1 / (1.01 × R5))) × ((1 + a) × VREF / (0.99 × R3) + VD1 / (1.01 × R5))",
                               "(0.98 × R1 / R2 + 1) × (1 / (1 / (1.01 × R3) + 1 / (0.99 × R4) + 1 / (0.99 × R5))) × ((1 − a) × VREF / (1.01 × R3) + VD1 / (0.99 × R5))"},
                    "输出为低，D1 导通"},
                   {Shutdown, kPfcDiodeOff, "输出为高，D1 截止"}},
        .diode = kRecoveryAtMost,
        .hysteresisForm = kPfcHysteresis,
        .layout = {{kRef, kR1, kR2, kR3, kR4, kR5}, PickerAction::None, Ref55()},
        // VPFC divider R1/R2 for the point the plain VREF divider sets (the
        // shutdown), then the hysteresis R5 for the point where D1 conducts;
        // R3/R4 stays.
        .solve = SolveRecipe{{Each(2), For(1, Goal::Shutdown), For(5, Goal::Recovery)}, 1, 2, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Down, "out", Rise, kHalfSupply}, {Shutdown, Up, "out", Fall, kHalfSupply}},
                  {},
                  "VIN vpfc 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R1 vpfc inm {R1}\n"
                  "R2 inm 0 {R2}\n"
                  "R3 vref inp {R3}\n"
                  "R4 inp 0 {R4}\n"
                  "XU1 inp inm out vcc ZCOMP\n"
                  "R5 inp h {R5}\n"
                  "XD1 h out DFIX\n"
                  "XD2 n_off out DFIX\n"
                  "RPULL vcc n_off {RPULL}\n",
                  ""},
    },
    }};
}

}  // namespace zerandi::variants
