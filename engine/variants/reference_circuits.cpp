/*
 * Builds the family record for common voltage-reference circuits: a bare shunt reference, a 431
 * driving an emitter follower, and a 431 shunt regulator with an R1/R2 divider. Each variant gives
 * centre, maximum and minimum formulas for its one output point, the input rows to show, and a
 * netlist whose output node vo is watched for a rise through one volt, with no swept source named.
 * The two divider variants share one solve recipe; the bare shunt has none, since its output is
 * VREF itself.
 */
#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord ReferenceCircuits() {
    // Shared by both divider variants so they solve alike; Held marks the divider's input as the
    // output the 431 holds.
    const SolveRecipe kOutputDivider{{Each(2), For(1, Goal::Single)}, 1, 2, DividerVoltage::Target, DividerInput::Held};
    // No hysteresis order: every variant here has only a Single point.
    return {1, "常用基准电路", "common voltage-reference circuits", "Vo", "基准输出电压", std::nullopt,
            ThermistorRole::None, {
    // Shunt reference fed through R1; the output is the reference voltage.
    {
        .drawing = "reference-shunt",
        .points = {{Single, {"VREF", "VREF × a + VREF", "VREF − VREF × a"}}},
        .layout = {{kRefPicker, kRef}, PickerAction::ApplyReference},
        .spice = {"", {{Single, Up, "vo", Rise, kOneVolt}},
                  {{"R1", "1k", "feed resistor from VCC"}},
                  "VCC vcc 0 DC {VSUP}\n"
                  "R1 vcc vo {R1}\n"
                  "XU1 vo vo 0 Z431\n",
                  ""},
    },
    // 431 regulating an emitter follower; output = (R1 / R2 + 1) × VREF, the
    // divider across the output the reference holds.
    {
        .drawing = "reference-follower",
        .points = {{Single, kDivider}},
        .layout = {{kRefPicker, kRef, kR1, kR2}, PickerAction::ApplyReference},
        .solve = kOutputDivider,
        .spice = {"", {{Single, Up, "vo", Rise, kOneVolt}},
                  {{"R3", "4.7k", "base feed resistor of Q1"}, {"RLOAD", "10k", "load on Vo"}},
                  "VCC vcc 0 DC {VSUP}\n"
                  "R3 vcc b {R3}\n"
                  "Q1 vcc b vo QSW\n"
                  "R1 vo fb {R1}\n"
                  "R2 fb 0 {R2}\n"
                  "XU1 fb b 0 Z431\n"
                  "RLOAD vo 0 {RLOAD}\n",
                  ""},
    },
    // 431 shunt regulator with R1/R2.
    {
        .drawing = "reference-shunt-divider",
        .points = {{Single, kDivider}},
        .layout = {{kRefPicker, kRef, kR1, kR2}, PickerAction::ApplyReference},
        .solve = kOutputDivider,
        .spice = {"", {{Single, Up, "vo", Rise, kOneVolt}},
                  {{"R3", "470", "feed resistor from VCC"}},
                  "VCC vcc 0 DC {VSUP}\n"
                  "R3 vcc vo {R3}\n"
                  "R1 vo fb {R1}\n"
                  "R2 fb 0 {R2}\n"
                  "XU1 fb vo 0 Z431\n",
                  "* VSUP and R3 must feed the 431 more than the divider takes.\n"},
    },
    }};
}

}  // namespace zerandi::variants
