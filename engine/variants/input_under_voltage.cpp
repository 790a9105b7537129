#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

// The hysteresis forms are recovery − shutdown, worked out from the centre formulas.
FamilyRecord InputUnderVoltage() {
    return {5, "输入欠压电路", "input under-voltage detection", "VI", "输入电压",
            HysteresisOrder::RecoveryMinusShutdown, ThermistorRole::None, {
    // 431 on R3/R2, R4 feeds it; Q1, driven from OFF through R5/R6, puts R1 across R2.
    {
        .drawing = "input-uvp-431-switch",
        .points = {{Recovery, {"((1 / R2 + 1 / R1) × R3 + 1) × VREF",
                               "((1 / R2 + 1 / R1) × (1.02 × R3) + 1) × VREF × (1 + a)",
                               "((1 / R2 + 1 / R1) × (0.98 × R3) + 1) × VREF × (1 − a)"},
                    "U1 截止，Q1 导通，R1 并联 R2"},
                   {Shutdown, {"(R3 / R2 + 1) × VREF",
                               "(1.02 × R3 / R2 + 1) × VREF × (1 + a)",
                               "(0.98 × R3 / R2 + 1) × VREF × (1 − a)"},
                    "U1 导通，Q1 截止"}},
        // R1 across R2: the switched resistor alone.
        .hysteresisForm = "R3 / R1 × VREF",
        .layout = {{kRefPicker, kRef, kR1, kR2, kR3}, PickerAction::ApplyReference},
        // VI divider R3/R2; R1 switched across R2.
        .solve = SolveRecipe{{Each(2), For(3, Goal::Shutdown), For(1, Goal::Recovery)}, 3, 2, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Up, "n_off", Fall, kOneVolt}, {Shutdown, Down, "n_off", Rise, kOneVolt}},
                  {{"R4", "10k", "pull-up of OFF"}, {"R5", "10k", "base resistor of Q1"},
                   {"R6", "10k", "base-emitter resistor of Q1"}},
                  "VIN vi 0 DC 0\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R3 vi n {R3}\n"
                  "R2 n 0 {R2}\n"
                  "R4 vcc n_off {R4}\n"
                  "XU1 n n_off 0 Z431\n"
                  "R1 n cq {R1}\n"
                  "Q1 cq bq 0 QSW\n"
                  "R5 n_off bq {R5}\n"
                  "R6 bq 0 {R6}\n",
                  "* Q1's saturation voltage, left out of the formula, is made negligible.\n"},
    },
    // VI through R2 (R3) at -, VREF through R1 at +; R4 and D1 pull + down while low.
    {
        .drawing = "input-uvp-comparator",
        .points = {{Recovery, {"(R2 / R3 + 1) × VREF",
                               "(1.02 × R2 / R3 + 1) × VREF × (1 + a)",
                               "(0.98 × R2 / R3 + 1) × VREF × (1 − a)"},
                    "输出为高，D1 截止"},
                   {Shutdown, {"(R2 / R3 + 1) × (1 / (R4 + R1)) × (R4 × VREF + R1 × VD1)",
                               "(1.02 × R2 / R3 + 1) × (1 / (1.01 × R4 + 0.99 × R1)) × ((1 + a) × 1.01 × R4 × VREF + 0.99 × R1 × VD1)",
                               "(0.98 × R2 / R3 + 1) × (1 / (0.99 × R4 + 1.01 × R1)) × ((1 − a) × 0.99 × R4 × VREF + 1.01 × R1 × VD1)"},
                    "输出为低，D1 导通"}},
        .diode = kShutdownAtMost,
        .layout = {{kRef, kR1, kR2, kR3, kR4}, PickerAction::None, Ref55()},
        // VI divider R2/R3 and hysteresis R4; R1 in series with VREF stays.
        .solve = SolveRecipe{{Each(3), For(2, Goal::Recovery), For(4, Goal::Shutdown)}, 2, 3, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Up, "n_off", Fall, kHalfSupply}, {Shutdown, Down, "n_off", Rise, kHalfSupply}},
                  {},
                  "VIN vi 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R2 vi inm {R2}\n"
                  "R3 inm 0 {R3}\n"
                  "R1 vref inp {R1}\n"
                  "XU1 inp inm n_off vcc ZCOMP\n"
                  "R4 inp h {R4}\n"
                  "XD1 h n_off DFIX\n",
                  ""},
    },
    // VI through R1 (R2) at -, VREF over R3/R4 at +; R5 to the node R6 ties to
    // the output and Z3 clamps. An under-voltage detector: it recovers at the
    // upper threshold, while the output is high and the zener holds R5's far end.
    {
        .drawing = "input-uvp-comparator-zener",
        .points = {{Recovery, {"(R1 / R2 + 1) × 1 / (1 / R3 + 1 / R4 + 1 / R5) × (VREF / R3 + 6.2 / R5)",
                               "(1.02 × R1 / R2 + 1) × 1.02 / (1 / R3 + 1 / R4 + 1 / R5) × ((1 + a) × VREF / R3 + 6.6 / R5)",
                               "(0.98 × R1 / R2 + 1) × 0.98 / (1 / R3 + 1 / R4 + 1 / R5) × ((1 − a) × VREF / R3 + 5.8 / R5)"},
                    "输出为高，Z3 稳压"},
                   {Shutdown, {"(R1 / R2 + 1) × (R4 / (R3 × R4 / (R5 + R6) + R3 + R4)) × VREF",
                               "(1.02 × R1 / R2 + 1) × (1.01 × R4 / (R3 × R4 / ((R5 + R6) × 1.01) + 0.99 × R3 + 1.01 × R4)) × VREF × (1 + a)",
                               "(0.98 × R1 / R2 + 1) × (0.99 × R4 / (R3 × R4 / ((R5 + R6) × 0.99) + 1.01 × R3 + 0.99 × R4)) × VREF × (1 − a)"},
                    "输出为低，Z3 截止"}},
        .layout = {{kRef, kR1, kR2, kR3, kR4, kR5, kR6}, PickerAction::None, Ref55()},
        .tolerance = {{}, {{"6.2", "VZ3", 5.8, 6.6}}},  // the clamp zener Z3
        // The VI divider R1/R2 scales both points alike, so the hysteresis
        // resistor R5 alone sets their ratio; R3, R4 and R6 stay. R1 then
        // places the recovery point, the upper one, where the zener holds R5.
        .solve = SolveRecipe{{For(5, Goal::ShutdownOverRecovery), Each(2), For(1, Goal::Recovery)}, 1, 2,
                             DividerVoltage::Target, DividerInput::Rises, 6.6},
        .sheet = {{"6.2、6.6、5.8（V）：稳压管Z3（BZX84C6V2LT1）电压的中心值、最大值、最小值"},
                  {"恢复点为上门限（输出为高，Z3 钳住 R5 的一端），关断点为下门限（输出为低，R5 + R6 接地）。"}},
        .spice = {"VIN", {{Recovery, Up, "n_off", Fall, kHalfSupply}, {Shutdown, Down, "n_off", Rise, kHalfSupply}},
                  {},
                  "VIN vi 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R1 vi inm {R1}\n"
                  "R2 inm 0 {R2}\n"
                  "R3 vref inp {R3}\n"
                  "R4 inp 0 {R4}\n"
                  "XU1 inp inm n_off vcc ZCOMP\n"
                  "R5 inp z {R5}\n"
                  "R6 n_off z {R6}\n"
                  "XZ3 0 z ZV62\n",
                  ""},
    },
    }};
}

}  // namespace zerandi::variants
