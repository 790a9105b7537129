#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord FanControl() {
    return {9, "风扇温控电路", "fan temperature control", "VFAN", "风扇电压", std::nullopt, ThermistorRole::FanCurve, {
    // RT and R1 from VDD over R2; the amplifier drives Q1 (Z1 clamps its
    // base), Q1 drives Q2; R4/R3 feed back.
    {
        .drawing = "fan-amplifier",
        .points = {{Single, {"(R4 / R3 + 1) × R2 × VDD / (R1 + R2 + RT)",
                             "(1.02 × R4 / R3 + 1) × 1.01 × R2 × VDD / (0.99 × R1 + 1.01 × R2 + RT)",
                             "(0.98 × R4 / R3 + 1) × 0.99 × R2 × VDD / (1.01 × R1 + 0.99 × R2 + RT)"}}},
        .layout = {{{RowKind::Row12, "VDD"}, kR1, kR2, kR3, kR4, {RowKind::R5, "RT"}}, PickerAction::None,
                   {{NumField::T12, 5}}},
        // Fan amplifier gain R4/R3 across the amplifier's own output; the
        // thermistor branch stays.
        .solve = SolveRecipe{{Each(3), For(4, Goal::Single)}, 4, 3, DividerVoltage::Target, DividerInput::Held},
        .spice = {"", {{Single, Up, "vfan", Rise, kOneVolt}},
                  {{"R5", "10k", "base resistor of Q1"}, {"R6", "10k", "base resistor of Q2"},
                   {"VZ1", "5.1", "clamp zener Z1 at Q1's base, volts"}, {"RLOAD", "1k", "the fan"}},
                  "VDD vdd 0 DC {VDD}\n"
                  "RT vdd a {RT}\n"
                  "R1 a p {R1}\n"
                  "R2 p 0 {R2}\n"
                  "XU1 p inm amp vdd ZOPAMP\n"
                  "R3 inm 0 {R3}\n"
                  "R4 vfan inm {R4}\n"
                  "R5 amp bz {R5}\n"
                  "XZ1 0 bz ZVCLAMP\n"
                  "Q1 c1 bz 0 QSW\n"
                  "R6 c1 b2 {R6}\n"
                  "Q2 vfan b2 vdd QPSW\n"
                  "RLOAD vfan 0 {RLOAD}\n",
                  "* RT is the thermistor at the temperature of interest.\n"},
    },
    }};
}

}  // namespace zerandi::variants
