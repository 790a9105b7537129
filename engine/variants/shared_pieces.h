#pragma once

#include "variant_record.h"

// Pieces that the records of several variants share, written once. All are
// constants or functions: the records may be read while the program's
// statics are still being set up (kPictureCount counts them), before any
// object here that needed code to start would have been made.
namespace zerandi::variants::pieces {

// --- Formulas

// Output set by the divider R1 (top) / R2 (bottom) on a reference.
inline constexpr FormulaTexts kDivider{
    "(R1 / R2 + 1) × VREF",
    "((1 + a) × VREF) × (1.02 × R1 / R2 + 1)",
    "((1 − a) × VREF) × (0.98 × R1 / R2 + 1)",
};

// Trip point of the plain R1/R2 divider, written with the tolerance first.
inline constexpr FormulaTexts kDividerTolFirst{
    "(R1 / R2 + 1) × VREF",
    "(1 + a) × VREF × (1.02 × R1 / R2 + 1)",
    "(1 − a) × VREF × (0.98 × R1 / R2 + 1)",
};

// The PFC detectors are one network. With the comparator output low, D1
// pulls the VREF node through R5 and the threshold is the lower one; with the
// output high D1 is off and the threshold is the plain divider's. The
// over-voltage detector recovers at the lower threshold and shuts down at the
// plain one; the under-voltage detector the other way round.
inline constexpr const char* kPfcDiodeOnCentre =
    "(R1 / R2 + 1) × (1 / (1 / R3 + 1 / R4 + 1 / R5)) × (VREF / R3 + VD1 / R5)";
inline constexpr FormulaTexts kPfcDiodeOff{
    "(R1 / R2 + 1) × (R4 / (R3 + R4)) × VREF",
    "(1.02 × R1 / R2 + 1) × (1.01 × R4 / (0.99 × R3 + 1.01 × R4)) × (1 + a) × VREF",
    "(0.98 × R1 / R2 + 1) × (0.99 × R4 / (1.01 × R3 + 0.99 × R4)) × (1 − a) × VREF",
};
// The hysteresis of both: the threshold node less the diode drop, divided by
// the loading of R5 on the threshold divider.
inline constexpr const char* kPfcHysteresis =
    "(R1 / R2 + 1) × (R4 / (R3 + R4) × VREF − VD1) / (R5 × (1 / R3 + 1 / R4) + 1)";

// --- Hysteresis through D1: the notes under the hysteresis formulas, by the
// point set through D1 and the way its formula would pass the other point.

inline constexpr DiodeLimit kRecoveryAtMost{PointKind::Recovery, Side::AtMost, false,
                                            "D1 截止（恢复点公式高于关断点）时无回差：恢复点 = 关断点"};
inline constexpr DiodeLimit kShutdownAtLeast{PointKind::Shutdown, Side::AtLeast, false,
                                             "D1 截止（关断点公式低于恢复点）时无回差：关断点 = 恢复点"};
inline constexpr DiodeLimit kShutdownAtMost{PointKind::Shutdown, Side::AtMost, false,
                                            "D1 截止（关断点公式高于恢复点）时无回差：关断点 = 恢复点"};

// --- Input rows

inline constexpr LayoutRow kRefPicker{RowKind::ReferencePicker, ""};
inline constexpr LayoutRow kZenerPicker{RowKind::ZenerPicker, ""};
inline constexpr LayoutRow kRef{RowKind::Reference, ""};
inline constexpr LayoutRow kVz{RowKind::Zener, "VZ"};
inline constexpr LayoutRow kR1{RowKind::R1, "R1"}, kR2{RowKind::R2, "R2"}, kR3{RowKind::R3, "R3"},
    kR4{RowKind::R4, "R4"}, kR5{RowKind::R5, "R5"}, kR6{RowKind::R6, "R6"};

// VREF 5 V at 5 %.
inline std::vector<Preset> Ref55() { return {{NumField::T1, 5}, {NumField::U1, 5}}; }

// --- Search steps

inline SolveStep Each(int resistor) { return {resistor, std::nullopt}; }
inline SolveStep For(int resistor, Goal goal) { return {resistor, goal}; }

// --- Netlists

// A comparator's output swings between 0 V and its supply: the trip is where
// it passes half of it.
inline constexpr Level kHalfSupply{"VSUP", 0.5};
// A 431's cathode or a switched output falls near 0 V when on: 1 V lies
// between its two states for every design.
inline constexpr Level kOneVolt{"", 1.0};

inline constexpr PartDefault kComparatorReference{"R4", "10k", "series resistor from VREF to the inverting input"};

}  // namespace zerandi::variants::pieces
