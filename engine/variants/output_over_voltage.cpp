#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord OutputOverVoltage() {
    return {2, "输出过压电路", "output over-voltage detection", "Vo", "过压保护动作时的输出电压", std::nullopt,
            ThermistorRole::None, {
    // Zener, opto-coupler LED with 1K across it, 100R.
    {
        .drawing = "ovp-zener-opto",
        .points = {{Single, {"Vz + 1.1", "Vzmax + 1.3", "Vzmin + 0.9"}}},
        .layout = {{kZenerPicker, kVz}, PickerAction::ApplyZener},
        .tolerance = {{}, {{"1.1", "Vopto", 0.9, 1.3}}},  // zener + opto-coupler LED, ±0.2 V
        .sheet = {{"1.1、1.3、0.9（V）：稳压管之外所加的光耦LED等压降：中心值 +1.1 V，最大值 +1.3 V，最小值 +0.9 V"},
                  {"最大值、最小值与中心值相差 ±0.2 V，为光耦的温度影响余量。"}},
        .spice = {"VIN", {{Single, Up, "led", Rise, {"", 1e-6}}},
                  {},
                  "VIN vo 0 DC 0\n"
                  "XZ1 a vo ZVZ\n"
                  "VLED a led_a DC 0\n"
                  "DLED1 led_a k DLED\n"
                  "R1 a k 1k\n"
                  "R2 k 0 100\n"
                  "* the LED current, in amperes, is watched as a voltage\n"
                  "HLED led 0 VLED 1\n",
                  "* The trip is the LED starting to conduct (1 uA at 1.0 V), which the formula takes as Vz + 1.1 V.\n"},
    },
    // Comparator, Vo divided by R1/R2 against VREF; D1 latches the divider.
    {
        .drawing = "ovp-comparator-latch",
        .points = {{Single, kDivider}},
        .layout = {{kRef, kR1, kR2}, PickerAction::None, Ref55()},
        .solve = SolveRecipe{{Each(2), For(1, Goal::Single)}, 1, 2, DividerVoltage::Target},
        // The output pulls the divider node straight through D1, so the solver
        // can hold it in balance for a few steps before it snaps: the trip is
        // taken at the output's first volt.
        .spice = {"VIN", {{Single, Up, "ovp", Rise, kOneVolt}},
                  {{"R3", "10k", "series resistor from VREF to the inverting input"}},
                  "VIN vo 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R1 vo n {R1}\n"
                  "R2 n 0 {R2}\n"
                  "R3 vref inm {R3}\n"
                  "XU1 n inm ovp vcc ZCOMP\n"
                  "XD1 ovp n DFIX\n"
                  "* start unlatched\n"
                  ".nodeset v(ovp)=0 v(n)=0\n",
                  "* Once tripped the circuit latches: the falling sweep does not release it.\n"},
    },
    // Zener with 100R; R2/R3 turn Q1 on at VBE: zener plus (R2 / R3 + 1) × VBE,
    // the base divider sets the offset.
    {
        .drawing = "ovp-zener-transistor",
        .points = {{Single, {"(R2 / R3 + 1) × VBE + Vz",
                             "(1.02 × R2 / R3 + 1) × VBE + Vzmax",
                             "(0.98 × R2 / R3 + 1) × VBE + Vzmin"}}},
        .layout = {{kZenerPicker, kVz, {RowKind::Transistor, "VBE"}, kR2, kR3}, PickerAction::ApplyZener,
                   {{NumField::T3, 0.65}}},
        .solve = SolveRecipe{{Each(3), For(2, Goal::Single)}, 2, 3, DividerVoltage::TargetLessVz},
        .sheet = {{},
                  {"三极管Q1的VBE（IC = 1～5 mA）：", "−40 ℃ 时 0.78 V，25 ℃ 时 0.65 V，120 ℃ 时 0.46 V；",
                   "IC = 2 mA 时VBE的温漂为 −2 mV/℃。", "计算使用输入的VBE值。"}},
        .spice = {"VIN", {{Single, Up, "ovp", Fall, kHalfSupply}},
                  {},
                  "VIN vo 0 DC 0\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "XZ1 a vo ZVZ\n"
                  "R1 a 0 100\n"
                  "R2 a b {R2}\n"
                  "R3 b 0 {R3}\n"
                  "Q1 ovp b 0 QSENSE\n"
                  "RPULL vcc ovp {RPULL}\n",
                  "* Q1 is given the saturation current that makes it draw half the pull-up's current at VBE.\n"},
    },
    // 431 on R1/R2 drives the opto-coupler LED through R3, R4 across the LED.
    {
        .drawing = "ovp-431-opto",
        .points = {{Single, kDivider}},
        .layout = {{kRefPicker, kRef, kR1, kR2}, PickerAction::ApplyReference},
        .solve = SolveRecipe{{Each(2), For(1, Goal::Single)}, 1, 2, DividerVoltage::Target},
        .spice = {"VIN", {{Single, Up, "k", Fall, kOneVolt}},
                  {{"R3", "1k", "LED series resistor"}, {"R4", "1k", "resistor across the LED"}},
                  "VIN vo 0 DC 0\n"
                  "R3 vo a {R3}\n"
                  "DLED2 a k DLED\n"
                  "R4 a k {R4}\n"
                  "XU1 fb k 0 Z431\n"
                  "R1 vo fb {R1}\n"
                  "R2 fb 0 {R2}\n",
                  ""},
    },
    }};
}

}  // namespace zerandi::variants
