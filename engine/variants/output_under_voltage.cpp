#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord OutputUnderVoltage() {
    const SolveRecipe kOutputDivider{{Each(2), For(1, Goal::Single)}, 1, 2, DividerVoltage::Target};
    return {3, "输出欠压电路", "output under-voltage detection", "Vo", "欠压保护动作时的输出电压", std::nullopt,
            ThermistorRole::None, {
    // Comparator, Vo divided by R1/R2 against VREF, R4 10M hysteresis.
    {
        .drawing = "uvp-comparator",
        .points = {{Single, kDivider}},
        .layout = {{kRef, kR1, kR2}, PickerAction::None, Ref55()},
        .solve = kOutputDivider,
        .sheet = {{},
                  {"R4（10M）由输出接到分压点，计算中忽略不计：输出为高（VCC）时，实际动作点比公式低约 "
                   "R1 / R4 × (VCC − VREF)。R1 = 470K、R2 = 150K、VREF = 5V、VCC = 12V 时低 1.6%；R1 越小误差越小。"}},
        .spice = {"VIN", {{Single, Down, "uvp", Fall, kHalfSupply}},
                  {{"R3", "10k", "series resistor from VREF to the inverting input"}},
                  "VIN vo 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R1 vo n {R1}\n"
                  "R2 n 0 {R2}\n"
                  "R3 vref inm {R3}\n"
                  "XU1 n inm uvp vcc ZCOMP\n"
                  "R4 uvp n 10Meg\n",
                  "* R4 (10M) is drawn but left out of the formula: it lowers the trip by about R1/R4 x (VSUP - VREF).\n"},
    },
    // R1 (to VREF) and R2 (to the output) at the inverting input, R4 (from
    // VREF) over R3 at the non-inverting one, R5 1M. The trip point falls as
    // either ratio rises, so the maximum takes both ratios low.
    {
        .drawing = "uvp-comparator-two-dividers",
        .points = {{Single, {"((R2 / R1 + 1) / (R4 / R3 + 1) − R2 / R1) × VREF",
                             "((0.98 × R2 / R1 + 1) / (0.98 × R4 / R3 + 1) − 0.98 × R2 / R1) × (1 + a) × VREF",
                             "((1.02 × R2 / R1 + 1) / (1.02 × R4 / R3 + 1) − 1.02 × R2 / R1) × (1 − a) × VREF"}}},
        .layout = {{kRef, kR1, kR2, kR3, kR4}, PickerAction::None, Ref55()},
        // Two dividers: R1/R2 between VREF and the output is solved, the
        // threshold divider R3/R4 on VREF stays as given.
        .solve = SolveRecipe{{Each(1), For(2, Goal::Single)}, 2, 1, DividerVoltage::TargetLessVref},
        .sheet = {{},
                  {"R5（1M 或 10M）阻值很大，计算中忽略不计：输出为低时 R5 把同相端拉低，实际动作点比公式低，"
                   "R1 = R2 = R3 = 10K、R4 = 5K、R5 = 1M 时低 1.3%。",
                   "(R2 / R1) × (R4 / R3) > 1 时结果为负：输出为正时检测器不会动作。"}},
        .spice = {"VIN", {{Single, Down, "uvp", Rise, kHalfSupply}},
                  {},
                  "VIN vo 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R2 vo inm {R2}\n"
                  "R1 vref inm {R1}\n"
                  "R4 vref inp {R4}\n"
                  "R3 inp 0 {R3}\n"
                  "XU1 inp inm uvp vcc ZCOMP\n"
                  "R5 uvp inp 1Meg\n",
                  "* R5 (1M) is left out of the formula: it lowers the trip by about VREF x R3/(R3+R4) x (R3||R4)/R5 x (1 + R2/R1).\n"},
    },
    // 431 on R1/R2 with pull-up R3 from Vo.
    {
        .drawing = "uvp-431",
        .points = {{Single, kDivider}},
        .layout = {{kRefPicker, kRef, kR1, kR2}, PickerAction::ApplyReference},
        .solve = kOutputDivider,
        .spice = {"VIN", {{Single, Down, "uvp", Rise, kOneVolt}},
                  {{"R3", "10k", "pull-up of the 431's cathode"}},
                  "VIN vo 0 DC 0\n"
                  "R3 vo uvp {R3}\n"
                  "XU1 fb uvp 0 Z431\n"
                  "R1 vo fb {R1}\n"
                  "R2 fb 0 {R2}\n",
                  ""},
    },
    }};
}

}  // namespace zerandi::variants
