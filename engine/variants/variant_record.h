#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "engine/symbols.h"
#include "engine/variant_layout.h"

// Everything the program knows of one template circuit, written once: the
// records are plain data, and the catalogue, the formula table, the input
// layouts, the tolerance model, the design search, the SPICE netlists and
// the pictures each read the pieces they need.
//
// Adding a variant: write its VariantRecord in its family's file (below the
// family's other variants, so that the pictures before it keep their
// numbers), and draw its schematic under the record's `drawing` key in
// tools/schematics.cpp. The variant records test walks every record through
// every reader and names what is missing.
namespace zerandi::variants {

// The centre, maximum and minimum of one point, as the formula sheet shows them.
struct FormulaTexts {
    const char* centre;
    const char* maximum;
    const char* minimum;
};

struct PointRecord {
    PointKind kind;
    FormulaTexts formulas;
    // The state of the circuit at this point, as the formula sheet states it
    // (which way the output stands, what the hysteresis path does); empty
    // where the sheet says nothing.
    std::string_view state = {};
};

// How the panel of inputs looks: rows from the top, what the device picker
// does, and the values set after every shown resistor row has been reset to
// 1 "K".
struct LayoutRecord {
    std::vector<LayoutRow> rows;
    PickerAction picker = PickerAction::None;
    std::vector<Preset> presets = {};
};

// Which difference of the two points is the hysteresis: the positive distance
// of a working detector. Over-voltage detectors shut down above the point
// where they recover (shutdown − recovery); under-voltage detectors below it
// (recovery − shutdown); the over-temperature circuit shuts down hotter than
// it recovers, which its thermistor reads as a lower resistance (recovery −
// shutdown in ohms).
enum class HysteresisOrder { ShutdownMinusRecovery, RecoveryMinusShutdown };

// The spread of a symbol that differs from the general rule for it.
enum class SpreadRule {
    DriftingZener,  // the zener's range widened by drift × temperature on either side
};
struct SymbolSpread {
    Symbol symbol;
    std::string_view name;  // the quantity's name
    SpreadRule rule;
};

// A fixed allowance that the formulas write as a number: the written number
// is the nominal value, the limits are the variant's stated extremes.
struct Allowance {
    std::string_view literal;  // as the formulas write it, "1.1"
    std::string_view name;     // the quantity's name, "Vopto"
    double low;
    double high;
};

struct ToleranceRules {
    std::vector<SymbolSpread> spreads;
    std::vector<Allowance> allowances;
};

// What a solving step aims at: the centre of the single point, of the
// recovery or of the shutdown point, or the shutdown centre divided by the
// recovery centre (for circuits whose divider scales both points alike).
enum class Goal { Single, Recovery, Shutdown, ShutdownOverRecovery };

// One resistor of the search. Without a goal every series value is tried;
// with one, the ideal value that meets the goal is solved for and only its
// series neighbours are tried. A goal may only depend on resistors of
// earlier steps and on inputs that are not solved for.
struct SolveStep {
    int resistor;  // n of Rn
    std::optional<Goal> goal;
};

// The voltage across the divider pair when the circuit sits at a trip point,
// for the divider-current constraint I = V / (Rtop + Rbottom).
enum class DividerVoltage {
    Target,          // the divider hangs across the watched voltage
    TargetLessVz,    // below a zener from the watched voltage
    TargetLessVref,  // between the watched voltage and VREF
    Vref,            // across the reference
};

// Whether the voltage across the divider pair follows an input that may rise
// above the trip points while the circuit runs: then its resistors have to
// stand the highest operating input, not only the trip points.
enum class DividerInput {
    Rises,  // the watched supply voltage, which runs above or below the trip points
    Held,   // a voltage the circuit holds itself: a regulated output, the fan amplifier's output, VREF
};

// Which resistors set the trip points, and in which order the search finds
// them. Resistors not named keep the values of the inputs.
struct SolveRecipe {
    std::vector<SolveStep> steps;  // in search order
    int dividerTop;                // the pair the current constraint applies to
    int dividerBottom;
    DividerVoltage dividerVoltage;
    DividerInput input = DividerInput::Rises;
    // A fixed voltage of the circuit that no input gives (a clamp zener), for
    // the voltage across the resistors outside the divider pair.
    double fixedNodeVolts = 0;
};

// What a formula sheet states beyond its formulas and symbols.
struct SheetNotes {
    std::vector<std::string_view> constants;
    std::vector<std::string_view> remarks;
};

// The way a sweep passes a trip point: the input rising or falling.
enum class Direction { Up, Down };

// The level of the watched node that marks the trip, and the way the node
// crosses it there.
enum class Edge { Rise, Fall };
struct Level {
    std::string_view param;  // the parameter the level is a fraction of; empty for a fixed level in volts
    double value;            // that fraction, or the level itself
};

// One modelled point of a circuit and how the simulator finds it.
struct Trip {
    PointKind kind;
    Direction direction;    // of the sweep (ignored at an operating point)
    std::string_view node;  // watched node, "out"
    Edge edge;
    Level level;
};

// A drawn part without a calculator field, with the value the netlist gives it.
struct PartDefault {
    std::string_view name;   // parameter name, as the drawing names the part
    std::string_view value;  // SPICE value text, "10k"
    std::string_view why;    // what the part is, for the comment
};

// The circuit as a netlist: the elements of its drawing with the values as
// parameters in braces, the swept element and the trips.
struct SpiceRecord {
    std::string_view swept;  // "VIN", "RT"; empty: the result is an operating point
    std::vector<Trip> trips;
    std::vector<PartDefault> parts;
    std::string_view elements;  // netlist lines
    std::string_view notes;     // what this circuit idealises beyond the models, comment lines
};

struct VariantRecord {
    std::string_view drawing = {};  // the key its schematic is drawn under
    ResultUnit unit = ResultUnit::Volt;
    std::vector<PointRecord> points = {};            // recovery before shutdown
    std::optional<DiodeLimit> diode = std::nullopt;  // hysteresis that runs through a diode
    // The hysteresis as one formula in which the parts both points share
    // cancel, signed as the family's order signs it; nullptr when there is none.
    const char* hysteresisForm = nullptr;
    LayoutRecord layout = {};
    ToleranceRules tolerance = {};
    std::optional<SolveRecipe> solve = std::nullopt;  // none: no resistor sets the result
    SheetNotes sheet = {};
    SpiceRecord spice = {};
};

// What the thermistor of a family does.
enum class ThermistorRole {
    None,
    TripTemperatures,  // the trip points are its resistances, read as temperatures
    FanCurve,          // VFAN follows it over a range of temperatures
};

struct FamilyRecord {
    int number;                // CircuitFamily
    std::string_view title;    // menu caption and title text
    std::string_view meaning;  // English gloss, for help texts
    std::string_view result;   // symbol of the result on the formula sheets: Vo, VI, VPFC, RT, VFAN
    std::string_view resultMeaning;
    std::optional<HysteresisOrder> hysteresisOrder = std::nullopt;  // the kind of detector
    ThermistorRole thermistor = ThermistorRole::None;
    std::vector<VariantRecord> variants;
};

// The families in menu order, each with its variants in picture order.
const std::array<FamilyRecord, kFamilyCount>& FamilyRecords();

// One variant with its place in the catalogue.
struct PlacedVariant {
    int family;
    int variant;
    int picture;
    const FamilyRecord* familyRecord;
    const VariantRecord* record;
};

// Every variant in picture order.
const std::vector<PlacedVariant>& AllVariants();

// nullptr when the number names no family.
const FamilyRecord* FindFamilyRecord(int family);
// nullptr when (family, variant) names no variant.
const PlacedVariant* FindVariant(int family, int variant);
// nullptr for a picture number outside 1 … the number of variants.
const PlacedVariant* VariantAtPicture(int picture);

}  // namespace zerandi::variants
