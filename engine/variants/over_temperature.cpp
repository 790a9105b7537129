#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

namespace {

// A negative recovery resistance is the latch, not an off diode.
constexpr DiodeLimit kRecoveryAtLeastOrLatch{
    PointKind::Recovery, Side::AtLeast, true,
    "D1 截止（恢复点公式低于关断点而不为负）时无回差：恢复点 = 关断点"};

}  // namespace

FamilyRecord OverTemperature() {
    return {8, "过温保护电路", "over-temperature protection", "RT", "热敏电阻阻值",
            HysteresisOrder::RecoveryMinusShutdown, ThermistorRole::TripTemperatures, {
    // Bridge on VREF; the results are thermistor resistances. The shutdown
    // point is the bridge balance. At recovery the output, at VOFF, feeds the
    // thermistor node through D1 and R4 while the node sits at the threshold
    // VREF × R1 / (R1 + R3). The resistance falls as VREF rises, hence (1 − a)
    // in the maximum.
    {
        .drawing = "over-temperature-bridge",
        .unit = ResultUnit::Ohm,
        .points = {{Recovery, {"VREF × R3 / R1 / ((1 / R2 + 1 / R4) × VREF − (R3 / R1 + 1) × VOFF / R4)",
                               "(1 − a) × VREF × 1.02 × R3 / R1 / ((0.99 / R2 + 1.01 / R4) × (1 − a) × VREF − (1.02 × R3 / R1 + 1) × 1.01 × VOFF / R4)",
                               "(1 + a) × VREF × 0.98 × R3 / R1 / ((1.01 / R2 + 0.99 / R4) × (1 + a) × VREF − (0.98 × R3 / R1 + 1) × 0.99 × VOFF / R4)"},
                    "输出为高，D1 导通"},
                   {Shutdown, {"R2 × R3 / R1", "1.03 × R2 × R3 / R1", "0.97 × R2 × R3 / R1"}, "输出为低，D1 截止"}},
        .diode = kRecoveryAtLeastOrLatch,
        // R4 at 10 K: with every resistor at 1 K the recovery formula's
        // denominator is exactly zero, and the template would not compute.
        .layout = {{kRef, {RowKind::Row12, "VOFF"}, kR1, kR2, kR3, kR4}, PickerAction::None,
                   {{NumField::T1, 5}, {NumField::U1, 5}, {NumField::T12, 5}, {NumField::T8, 10}}},
        // RT balances R2 × R3 / R1 at shutdown; R4, fed from VOFF while shut
        // down, sets the recovery resistance. R3 stays.
        .solve = SolveRecipe{{Each(1), For(2, Goal::Shutdown), For(4, Goal::Recovery)}, 3, 1, DividerVoltage::Vref,
                             DividerInput::Held},
        .sheet = {{},
                  {"VOFF 为 VOFF 端（D2 后）电压，即比较器高电平减一个管压降。",
                   "恢复电阻为负时，输出经 R4 注入的电流使热敏节点保持在门限之上：电路自锁，降温不能恢复。"}},
        // RT is swept. D1 and R4 feed the RT node from the output, D2 to VOFF.
        .spice = {"RT", {{Shutdown, Down, "out", Rise, {"VOFF", 0.5}}, {Recovery, Up, "out", Fall, {"VOFF", 0.5}}},
                  {},
                  "VREF vref 0 DC {VREF}\n"
                  "VCC vcc 0 DC {VOFF+VD1}\n"
                  "R3 vref inm {R3}\n"
                  "R1 inm 0 {R1}\n"
                  "RT vref inp {RT}\n"
                  "R2 inp 0 {R2}\n"
                  "XU1 inp inm out vcc ZCOMP\n"
                  "XD1 out h DFIX\n"
                  "R4 h inp {R4}\n"
                  "XD2 out voff DFIX\n"
                  "RLOAD voff 0 {RLOAD}\n"
                  "* a latching design holds either state when cool: start running\n"
                  ".nodeset v(inp)=0 v(h)=0\n",
                  "* VOFF is the level at the VOFF terminal, after D2: the comparator runs from VOFF + VD1.\n"
                  "* The thermistor RT is swept: falling resistance is rising temperature.\n"},
    },
    }};
}

}  // namespace zerandi::variants
