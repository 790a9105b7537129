#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

namespace {

// Ratio of the VI divider over the VREF divider (variants 3 and 4).
constexpr FormulaTexts kTwoDividers{
    "(R4 / R3 + 1) / (R1 / R2 + 1) × VREF",
    "(1.02 × R4 / R3 + 1) / (0.98 × R1 / R2 + 1) × (1 + a) × VREF",
    "(0.98 × R4 / R3 + 1) / (1.02 × R1 / R2 + 1) × (1 − a) × VREF",
};

}  // namespace

// The hysteresis forms are shutdown − recovery, worked out from the centre formulas.
FamilyRecord InputOverVoltage() {
    return {4, "输入过压电路", "input over-voltage detection", "VI", "输入电压",
            HysteresisOrder::ShutdownMinusRecovery, ThermistorRole::None, {
    // Comparator on VI through R1/R2; R3 and D1 pull the divider down while running.
    {
        .drawing = "input-ovp-comparator",
        .points = {{Recovery, kDividerTolFirst, "输出为高，D1 截止"},
                   {Shutdown, {"((1 / R2 + 1 / R3) × R1 + 1) × VREF − R1 / R3 × VD1",
                               "((1 / R2 + 1 / R3) × (1.02 × R1) + 1) × (1 + a) × VREF − 1.02 × R1 / R3 × VD1",
                               "((1 / R2 + 1 / R3) × (0.98 × R1) + 1) × (1 − a) × VREF − 0.98 × R1 / R3 × VD1"},
                    "输出为低，D1 导通"}},
        .diode = kShutdownAtLeast,
        // The extra current through R3 (from VD1) moves only the point it sets.
        .hysteresisForm = "R1 / R3 × (VREF − VD1)",
        .layout = {{kRef, kR1, kR2, kR3}, PickerAction::None, Ref55()},
        // Input divider for the point it sets alone, then the hysteresis resistor.
        .solve = SolveRecipe{{Each(2), For(1, Goal::Recovery), For(3, Goal::Shutdown)}, 1, 2, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Down, "n_off", Fall, kHalfSupply}, {Shutdown, Up, "n_off", Rise, kHalfSupply}},
                  {kComparatorReference},
                  "VIN vi 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R1 vi n {R1}\n"
                  "R2 n 0 {R2}\n"
                  "R4 vref inm {R4}\n"
                  "XU1 n inm n_off vcc ZCOMP\n"
                  "R3 n h {R3}\n"
                  "XD1 h n_off DFIX\n",
                  ""},
    },
    // 431 on R1/R2 switches the PNP Q1, which feeds the divider through D1 and R5.
    {
        .drawing = "input-ovp-431-pnp",
        .points = {{Recovery, {"((1 / R2 + 1 / R5) × R1 + 1) × VREF − R1 / R5 × VCCmax",
                               "((1 / R2 + 1 / R5) × (1.02 × R1) + 1) × (1 + a) × VREF − 1.02 × R1 / R5 × VCCmin",
                               "((1 / R2 + 1 / R5) × (0.98 × R1) + 1) × (1 − a) × VREF − 0.98 × R1 / R5 × VCCmax"},
                    "Q1 导通，VCC 经 D1、R5 注入分压点"},
                   {Shutdown, kDividerTolFirst, "Q1 截止，D1 无电流"}},
        .diode = kRecoveryAtMost,
        // The extra current through R5 (from VCC) moves only the point it sets.
        .hysteresisForm = "R1 / R5 × (VCCmax − VREF)",
        .layout = {{kRefPicker, kRef, {RowKind::Row12, "VCCmax"}, {RowKind::Row13, "VCCmin"}, kR1, kR2, kR5},
                   PickerAction::ApplyReference,
                   {{NumField::T12, 5.1}, {NumField::T13, 4.9}}},
        .solve = SolveRecipe{{Each(2), For(1, Goal::Shutdown), For(5, Goal::Recovery)}, 1, 2, DividerVoltage::Target},
        .sheet = {{},
                  {"恢复点公式忽略 D1 的压降（VCC 经 D1、R5 注入）：实际恢复点比公式高 R1 / R5 × VD1，"
                   "R5 = 4.7 × R1、VD1 = 0.4V、恢复点约 25V 时约 0.3%。"}},
        // OFF rises to VCC less D2's drop: a quarter of VCC lies below it for any VCC.
        .spice = {"VIN", {{Recovery, Down, "n_off", Fall, {"VCC", 0.25}}, {Shutdown, Up, "n_off", Rise, {"VCC", 0.25}}},
                  {{"R3", "10k", "base-emitter resistor of Q1"}, {"R4", "4.7k", "base resistor of Q1"},
                   {"RLOAD", "10k", "load on OFF"}},
                  "VIN vi 0 DC 0\n"
                  "VCC vcc 0 DC {VCC}\n"
                  "R1 vi n {R1}\n"
                  "R2 n 0 {R2}\n"
                  "R3 vcc b {R3}\n"
                  "R4 b k {R4}\n"
                  "XU1 n k 0 Z431\n"
                  "Q1 c b vcc QPSW\n"
                  "XD2 c n_off DFIX\n"
                  "RLOAD n_off 0 {RLOAD}\n"
                  "XD1 c h DFIX\n"
                  "R5 h n {R5}\n",
                  "* VCC is VCCmax, as the recovery formula takes it; the formula also leaves out D1's drop\n"
                  "* (it reads low by R1/R5 x VD1) and Q1's saturation.\n"},
    },
    // VI through R4 (R3) at -, VREF through R1 (R2) at +; R5 and D1 pull + down while low.
    {
        .drawing = "input-ovp-comparator-two-dividers",
        .points = {{Recovery, {"(R4 / R3 + 1) × (1 / (1 / R1 + 1 / R2 + 1 / R5)) × (VREF / R1 + VD1 / R5)",
                               "(1.02 × R4 / R3 + 1) × (1.02 / (1 / R1 + 1 / R2 + 1 / R5)) × ((1 + a) × VREF / R1 + VD1 / R5)",
                               "(0.98 × R4 / R3 + 1) × (0.98 / (1 / R1 + 1 / R2 + 1 / R5)) × ((1 − a) × VREF / R1 + VD1 / R5)"},
                    "输出为低，D1 导通"},
                   {Shutdown, kTwoDividers, "输出为高，D1 截止"}},
        .diode = kRecoveryAtMost,
        .layout = {{kRef, kR1, kR2, kR3, kR4, kR5}, PickerAction::None, Ref55()},
        // VI divider R4/R3 and hysteresis R5; the VREF divider R1/R2 stays.
        .solve = SolveRecipe{{Each(3), For(4, Goal::Shutdown), For(5, Goal::Recovery)}, 4, 3, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Down, "out", Rise, kHalfSupply}, {Shutdown, Up, "out", Fall, kHalfSupply}},
                  {},
                  "VIN vi 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R4 vi inm {R4}\n"
                  "R3 inm 0 {R3}\n"
                  "R1 vref inp {R1}\n"
                  "R2 inp 0 {R2}\n"
                  "XU1 inp inm out vcc ZCOMP\n"
                  "R5 inp h {R5}\n"
                  "XD1 h out DFIX\n"
                  "XD2 voff out DFIX\n"
                  "RPULL vcc voff {RPULL}\n",
                  ""},
    },
    // The network of variant 3 with both diodes reversed; the comparator's high level is VOH.
    {
        .drawing = "input-ovp-comparator-voh",
        .points = {{Recovery, kTwoDividers, "输出为低，D1 截止"},
                   {Shutdown, {"(R4 / R3 + 1) × (1 / (1 / R1 + 1 / R2 + 1 / R5)) × (VREF / R1 + (VOH − VD1) / R5)",
                               "(1.02 × R4 / R3 + 1) × (1.01 / (1.01 / R1 + 0.99 / R2 + 1.01 / R5)) × ((1 + a) × VREF / R1 + (VOH − VD1) / R5)",
                               "(0.98 × R4 / R3 + 1) × (0.99 / (0.99 / R1 + 1.01 / R2 + 0.99 / R5)) × ((1 − a) × VREF / R1 + (VOH − VD1) / R5)"},
                    "输出为高，D1 导通"}},
        .diode = kShutdownAtLeast,
        .layout = {{kRef, {RowKind::Row12, "VOH"}, kR1, kR2, kR3, kR4, kR5}, PickerAction::None,
                   {{NumField::T1, 5}, {NumField::U1, 5}, {NumField::T12, 5}}},
        .solve = SolveRecipe{{Each(3), For(4, Goal::Recovery), For(5, Goal::Shutdown)}, 4, 3, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Down, "out", Rise, {"VOH", 0.5}}, {Shutdown, Up, "out", Fall, {"VOH", 0.5}}},
                  {},
                  "VIN vi 0 DC 0\n"
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VOH}\n"
                  "R4 vi inm {R4}\n"
                  "R3 inm 0 {R3}\n"
                  "R1 vref inp {R1}\n"
                  "R2 inp 0 {R2}\n"
                  "XU1 inp inm out vcc ZCOMP\n"
                  "XD1 out h DFIX\n"
                  "R5 h inp {R5}\n"
                  "XD2 out voff DFIX\n"
                  "RLOAD voff 0 {RLOAD}\n",
                  "* The comparator runs from VOH, so its high output is VOH.\n"},
    },
    // 431 on R5/R4 turns the series switch Q2 off; Q1, driven from Vo, puts R3 across R4.
    {
        .drawing = "input-ovp-431-switch",
        .points = {{Recovery, {"(R5 / R4 + 1) × VREF",
                               "(1 + a) × VREF × (1.02 × R5 / R4 + 1)",
                               "(1 − a) × VREF × (0.98 × R5 / R4 + 1)"},
                    "Vo 无输出，Q1 截止"},
                   {Shutdown, {"((1 / R3 + 1 / R4) × R5 + 1) × VREF",
                               "((1 / R3 + 1 / R4) × (1.02 × R5) + 1) × (1 + a) × VREF",
                               "((1 / R3 + 1 / R4) × (0.98 × R5) + 1) × (1 − a) × VREF"},
                    "Vo 有输出，Q1 导通，R3 并联 R4"}},
        // R3 across R4: the switched resistor alone.
        .hysteresisForm = "R5 / R3 × VREF",
        .layout = {{kRefPicker, kRef, kR3, kR4, kR5}, PickerAction::ShowReference, Ref55()},
        // VI divider R5/R4; R3 switched across R4 gives the hysteresis.
        .solve = SolveRecipe{{Each(4), For(5, Goal::Recovery), For(3, Goal::Shutdown)}, 5, 4, DividerVoltage::Target},
        .spice = {"VIN", {{Recovery, Down, "vo", Rise, kOneVolt}, {Shutdown, Up, "vo", Fall, kOneVolt}},
                  {{"R1", "10k", "base resistor of Q1"}, {"R2", "10k", "base-emitter resistor of Q1"},
                   {"R6", "10k", "base pull-up of Q2"}, {"R7", "100", "base resistor from Q2 to the 431"},
                   {"RLOAD", "10k", "load on Vo"}},
                  "VIN vi 0 DC 0\n"
                  "VCC vcc 0 DC {VSUP}\n"
                  "R5 vi n {R5}\n"
                  "R4 n 0 {R4}\n"
                  "R3 n cq {R3}\n"
                  "Q1 cq bq 0 QSW\n"
                  "R1 vo bq {R1}\n"
                  "R2 bq 0 {R2}\n"
                  "R6 vcc b2 {R6}\n"
                  "R7 b2 k {R7}\n"
                  "XU1 n k 0 Z431\n"
                  "Q2 vcc b2 vo QSW\n"
                  "RLOAD vo 0 {RLOAD}\n",
                  "* Q1's saturation voltage, left out of the formula, is made negligible.\n"},
    },
    }};
}

}  // namespace zerandi::variants
