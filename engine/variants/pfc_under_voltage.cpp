#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord PfcUnderVoltage() {
    return {7, "PFC欠压电路", "PFC stage under-voltage detection", "VPFC", "PFC输出电压",
            HysteresisOrder::RecoveryMinusShutdown, ThermistorRole::None, {
    // The network of the PFC over-voltage detector; the output drives Q1
    // through R6/R7, its collector is OFF.
    {
        .drawing = "pfc-uvp",
        .points = {{Recovery, kPfcDiodeOff, "输出为高，D1 截止，Q1 导通"},
                   {Shutdown, {kPfcDiodeOnCentre,
                               "(1.02 × R1 / R2 + 1) × (1.02 / (1 / R3 + 1 / R4 + 1 / R5)) × ((1 + a) × VREF / R3 + VD1 / R5)",
                               "(0.98 × R1 / R2 + 1) × (0.98 / (1 / R3 + 1 / R4 + 1 / R5)) × ((1 − a) × VREF / R3 + VD1 / R5)"},
                    "输出为低，D1 导通，Q1 截止"}},
        .diode = kShutdownAtMost,
        .hysteresisForm = kPfcHysteresis,
        .layout = {{kRef, kR1, kR2, kR3, kR4, kR5}, PickerAction::None, Ref55()},
        // VPFC divider R1/R2 for the point the plain VREF divider sets (the
        // recovery), then the hysteresis R5 for the point where D1 conducts;
        // R3/R4 stays.
        .solve = SolveRecipe{{Each(2), For(1, Goal::Recovery), For(5, Goal::Shutdown)}, 1, 2, DividerVoltage::Target},
        .sheet = {{}, {"欠压检测：恢复点为上门限（D1 截止），关断点为下门限（输出为低，D1 导通）。"}},
        .spice = {"VIN", {{Recovery, Up, "out", Fall, kHalfSupply}, {Shutdown, Down, "out", Rise, kHalfSupply}},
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
                  "R6 out bq 10k\n"
                  "R7 bq 0 10k\n"
                  "Q1 n_off bq 0 QSW\n"
                  "RPULL vcc n_off {RPULL}\n",
                  ""},
    },
    }};
}

}  // namespace zerandi::variants
