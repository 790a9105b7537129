#include "formula_table.h"

#include <array>

#include "catalogue.h"
#include "table_order.h"

// The formulas are laid out a variant a row: centre, maximum, minimum.
// clang-format off

namespace zerandi {

namespace {

// The formulas are written here once, as the formula sheets show them.
struct Texts {
    const char* centre;
    const char* maximum;
    const char* minimum;
};

PointFormulas Point(PointKind kind, const Texts& t) {
    return {kind, Expression(t.centre), Expression(t.maximum), Expression(t.minimum)};
}

VariantFormulas Triple(int family, int variant, const Texts& t) {
    return {family, variant, ResultUnit::Volt, {Point(PointKind::Single, t)}, {}};
}

VariantFormulas TwoPoints(int family, int variant, ResultUnit unit, const Texts& recovery, const Texts& shutdown) {
    return {family, variant, unit, {Point(PointKind::Recovery, recovery), Point(PointKind::Shutdown, shutdown)}, {}};
}

// The notes under the hysteresis formulas, by the point set through D1 and
// the way its formula would pass the other point.
constexpr DiodeLimit kRecoveryAtMost{PointKind::Recovery, Side::AtMost, false,
                                     "D1 截止（恢复点公式高于关断点）时无回差：恢复点 = 关断点"};
constexpr DiodeLimit kShutdownAtLeast{PointKind::Shutdown, Side::AtLeast, false,
                                      "D1 截止（关断点公式低于恢复点）时无回差：关断点 = 恢复点"};
constexpr DiodeLimit kShutdownAtMost{PointKind::Shutdown, Side::AtMost, false,
                                     "D1 截止（关断点公式高于恢复点）时无回差：关断点 = 恢复点"};
// A negative recovery resistance is the latch, not an off diode.
constexpr DiodeLimit kRecoveryAtLeastOrLatch{
    PointKind::Recovery, Side::AtLeast, true,
    "D1 截止（恢复点公式低于关断点而不为负）时无回差：恢复点 = 关断点"};

struct DiodeVariant {
    int family;
    int variant;
    const DiodeLimit& limit;
};

// The variants whose hysteresis formula assumes that D1 conducts.
const DiodeVariant kDiodeVariants[] = {
    {4, 1, kShutdownAtLeast}, {4, 2, kRecoveryAtMost}, {4, 3, kRecoveryAtMost}, {4, 4, kShutdownAtLeast},
    {5, 2, kShutdownAtMost},  {6, 1, kRecoveryAtMost}, {7, 1, kShutdownAtMost}, {8, 1, kRecoveryAtLeastOrLatch},
};

// Output set by the divider R1 (top) / R2 (bottom) on a reference.
constexpr Texts kDivider{
    "(R1 / R2 + 1) × VREF",
    "((1 + a) × VREF) × (1.02 × R1 / R2 + 1)",
    "((1 − a) × VREF) × (0.98 × R1 / R2 + 1)",
};

// Trip point of the plain R1/R2 divider, written with the tolerance first.
constexpr Texts kDividerTolFirst{
    "(R1 / R2 + 1) × VREF",
    "(1 + a) × VREF × (1.02 × R1 / R2 + 1)",
    "(1 − a) × VREF × (0.98 × R1 / R2 + 1)",
};

// Ratio of the VI divider over the VREF divider (input over-voltage 3 and 4).
constexpr Texts kTwoDividers{
    "(R4 / R3 + 1) / (R1 / R2 + 1) × VREF",
    "(1.02 × R4 / R3 + 1) / (0.98 × R1 / R2 + 1) × (1 + a) × VREF",
    "(0.98 × R4 / R3 + 1) / (1.02 × R1 / R2 + 1) × (1 − a) × VREF",
};

// The PFC detectors are one network. With the comparator output low, D1
// pulls the VREF node through R5 and the threshold is the lower one; with the
// output high D1 is off and the threshold is the plain divider's. The
// over-voltage detector recovers at the lower threshold and shuts down at the
// plain one; the under-voltage detector the other way round.
constexpr const char* kPfcDiodeOnCentre =
    "(R1 / R2 + 1) × (1 / (1 / R3 + 1 / R4 + 1 / R5)) × (VREF / R3 + VD1 / R5)";
constexpr Texts kPfcDiodeOff{
    "(R1 / R2 + 1) × (R4 / (R3 + R4)) × VREF",
    "(1.02 × R1 / R2 + 1) × (1.01 × R4 / (0.99 × R3 + 1.01 × R4)) × (1 + a) × VREF",
    "(0.98 × R1 / R2 + 1) × (0.99 × R4 / (1.01 × R3 + 0.99 × R4)) × (1 − a) × VREF",
};

std::vector<VariantFormulas> BuildTable() {
    std::vector<VariantFormulas> t;
    // Family 1: reference circuits.
    t.push_back(Triple(1, 1, {"VREF", "VREF × a + VREF", "VREF − VREF × a"}));
    t.push_back(Triple(1, 2, kDivider));
    t.push_back(Triple(1, 3, kDivider));
    // Family 2: output over-voltage.
    t.push_back(Triple(2, 1, {"Vz + 1.1", "Vzmax + 1.3", "Vzmin + 0.9"}));
    t.push_back(Triple(2, 2, kDivider));
    t.push_back(Triple(2, 3, {"(R2 / R3 + 1) × VBE + Vz",
                              "(1.02 × R2 / R3 + 1) × VBE + Vzmax",
                              "(0.98 × R2 / R3 + 1) × VBE + Vzmin"}));
    t.push_back(Triple(2, 4, kDivider));
    // Family 3: output under-voltage.
    t.push_back(Triple(3, 1, kDivider));
    // Variant 2: R1 (to VREF) and R2 (to the output) at the inverting input,
    // R4 (from VREF) over R3 at the non-inverting one. The trip point falls as
    // either ratio rises, so the maximum takes both ratios low.
    t.push_back(Triple(3, 2, {"((R2 / R1 + 1) / (R4 / R3 + 1) − R2 / R1) × VREF",
                              "((0.98 × R2 / R1 + 1) / (0.98 × R4 / R3 + 1) − 0.98 × R2 / R1) × (1 + a) × VREF",
                              "((1.02 × R2 / R1 + 1) / (1.02 × R4 / R3 + 1) − 1.02 × R2 / R1) × (1 − a) × VREF"}));
    t.push_back(Triple(3, 3, kDivider));
    // Family 4: input over-voltage.
    t.push_back(TwoPoints(4, 1, ResultUnit::Volt, kDividerTolFirst,
                          {"((1 / R2 + 1 / R3) × R1 + 1) × VREF − R1 / R3 × VD1",
                           "((1 / R2 + 1 / R3) × (1.02 × R1) + 1) × (1 + a) × VREF − 1.02 × R1 / R3 × VD1",
                           "((1 / R2 + 1 / R3) × (0.98 × R1) + 1) × (1 − a) × VREF − 0.98 × R1 / R3 × VD1"}));
    t.push_back(TwoPoints(4, 2, ResultUnit::Volt,
                          {"((1 / R2 + 1 / R5) × R1 + 1) × VREF − R1 / R5 × VCCmax",
                           "((1 / R2 + 1 / R5) × (1.02 × R1) + 1) × (1 + a) × VREF − 1.02 × R1 / R5 × VCCmin",
                           "((1 / R2 + 1 / R5) × (0.98 × R1) + 1) × (1 − a) × VREF − 0.98 × R1 / R5 × VCCmax"},
                          kDividerTolFirst));
    t.push_back(TwoPoints(4, 3, ResultUnit::Volt,
                          {"(R4 / R3 + 1) × (1 / (1 / R1 + 1 / R2 + 1 / R5)) × (VREF / R1 + VD1 / R5)",
                           "(1.02 × R4 / R3 + 1) × (1.02 / (1 / R1 + 1 / R2 + 1 / R5)) × ((1 + a) × VREF / R1 + VD1 / R5)",
                           "(0.98 × R4 / R3 + 1) × (0.98 / (1 / R1 + 1 / R2 + 1 / R5)) × ((1 − a) × VREF / R1 + VD1 / R5)"},
                          kTwoDividers));
    t.push_back(TwoPoints(
        4, 4, ResultUnit::Volt, kTwoDividers,
        {"(R4 / R3 + 1) × (1 / (1 / R1 + 1 / R2 + 1 / R5)) × (VREF / R1 + (VOH − VD1) / R5)",
         "(1.02 × R4 / R3 + 1) × (1.01 / (1.01 / R1 + 0.99 / R2 + 1.01 / R5)) × ((1 + a) × VREF / R1 + (VOH − VD1) / R5)",
         "(0.98 × R4 / R3 + 1) × (0.99 / (0.99 / R1 + 1.01 / R2 + 0.99 / R5)) × ((1 − a) × VREF / R1 + (VOH − VD1) / R5)"}));
    t.push_back(TwoPoints(4, 5, ResultUnit::Volt,
                          {"(R5 / R4 + 1) × VREF",
                           "(1 + a) × VREF × (1.02 × R5 / R4 + 1)",
                           "(1 − a) × VREF × (0.98 × R5 / R4 + 1)"},
                          {"((1 / R3 + 1 / R4) × R5 + 1) × VREF",
                           "((1 / R3 + 1 / R4) × (1.02 × R5) + 1) × (1 + a) × VREF",
                           "((1 / R3 + 1 / R4) × (0.98 × R5) + 1) × (1 − a) × VREF"}));
    // Family 5: input under-voltage.
    t.push_back(TwoPoints(5, 1, ResultUnit::Volt,
                          {"((1 / R2 + 1 / R1) × R3 + 1) × VREF",
                           "((1 / R2 + 1 / R1) × (1.02 × R3) + 1) × VREF × (1 + a)",
                           "((1 / R2 + 1 / R1) × (0.98 × R3) + 1) × VREF × (1 − a)"},
                          {"(R3 / R2 + 1) × VREF",
                           "(1.02 × R3 / R2 + 1) × VREF × (1 + a)",
                           "(0.98 × R3 / R2 + 1) × VREF × (1 − a)"}));
    t.push_back(TwoPoints(5, 2, ResultUnit::Volt,
                          {"(R2 / R3 + 1) × VREF",
                           "(1.02 × R2 / R3 + 1) × VREF × (1 + a)",
                           "(0.98 × R2 / R3 + 1) × VREF × (1 − a)"},
                          {"(R2 / R3 + 1) × (1 / (R4 + R1)) × (R4 × VREF + R1 × VD1)",
                           "(1.02 × R2 / R3 + 1) × (1 / (1.01 × R4 + 0.99 × R1)) × ((1 + a) × 1.01 × R4 × VREF + 0.99 × R1 × VD1)",
                           "(0.98 × R2 / R3 + 1) × (1 / (0.99 × R4 + 1.01 × R1)) × ((1 − a) × 0.99 × R4 × VREF + 1.01 × R1 × VD1)"}));
    // Variant 3 is an under-voltage detector: it recovers at the upper
    // threshold, while the output is high and the zener holds R5's far end.
    t.push_back(TwoPoints(
        5, 3, ResultUnit::Volt,
        {"(R1 / R2 + 1) × 1 / (1 / R3 + 1 / R4 + 1 / R5) × (VREF / R3 + 6.2 / R5)",
         "(1.02 × R1 / R2 + 1) × 1.02 / (1 / R3 + 1 / R4 + 1 / R5) × ((1 + a) × VREF / R3 + 6.6 / R5)",
         "(0.98 × R1 / R2 + 1) × 0.98 / (1 / R3 + 1 / R4 + 1 / R5) × ((1 − a) × VREF / R3 + 5.8 / R5)"},
        {"(R1 / R2 + 1) × (R4 / (R3 × R4 / (R5 + R6) + R3 + R4)) × VREF",
         "(1.02 × R1 / R2 + 1) × (1.01 × R4 / (R3 × R4 / ((R5 + R6) × 1.01) + 0.99 × R3 + 1.01 × R4)) × VREF × (1 + a)",
         "(0.98 × R1 / R2 + 1) × (0.99 × R4 / (R3 × R4 / ((R5 + R6) × 0.99) + 1.01 × R3 + 0.99 × R4)) × VREF × (1 − a)"}));
    // Families 6 and 7: PFC over- and under-voltage.
    t.push_back(TwoPoints(
        6, 1, ResultUnit::Volt,
        {kPfcDiodeOnCentre,
         "(1.02 × R1 / R2 + 1) × (1 / (1 / (0.99 × R3) + 1 / (1.01 × R4) + 1 / (1.01 × R5))) × ((1 + a) × VREF / (0.99 × R3) + VD1 / (1.01 × R5))",
         "(0.98 × R1 / R2 + 1) × (1 / (1 / (1.01 × R3) + 1 / (0.99 × R4) + 1 / (0.99 × R5))) × ((1 − a) × VREF / (1.01 × R3) + VD1 / (0.99 × R5))"},
        kPfcDiodeOff));
    t.push_back(TwoPoints(
        7, 1, ResultUnit::Volt, kPfcDiodeOff,
        {kPfcDiodeOnCentre,
         "(1.02 × R1 / R2 + 1) × (1.02 / (1 / R3 + 1 / R4 + 1 / R5)) × ((1 + a) × VREF / R3 + VD1 / R5)",
         "(0.98 × R1 / R2 + 1) × (0.98 / (1 / R3 + 1 / R4 + 1 / R5)) × ((1 − a) × VREF / R3 + VD1 / R5)"}));
    // Family 8: over-temperature; the results are thermistor resistances. The
    // shutdown point is the bridge balance. At recovery the output, at VOFF,
    // feeds the thermistor node through D and R4 while the node sits at the
    // threshold VREF × R1 / (R1 + R3). The resistance falls as VREF rises,
    // hence (1 − a) in the maximum.
    t.push_back(TwoPoints(
        8, 1, ResultUnit::Ohm,
        {"VREF × R3 / R1 / ((1 / R2 + 1 / R4) × VREF − (R3 / R1 + 1) × VOFF / R4)",
         "(1 − a) × VREF × 1.02 × R3 / R1 / ((0.99 / R2 + 1.01 / R4) × (1 − a) × VREF − (1.02 × R3 / R1 + 1) × 1.01 × VOFF / R4)",
         "(1 + a) × VREF × 0.98 × R3 / R1 / ((1.01 / R2 + 0.99 / R4) × (1 + a) × VREF − (0.98 × R3 / R1 + 1) × 0.99 × VOFF / R4)"},
        {"R2 × R3 / R1", "1.03 × R2 × R3 / R1", "0.97 × R2 × R3 / R1"}));
    // Family 9: fan control.
    t.push_back(Triple(9, 1, {"(R4 / R3 + 1) × R2 × VDD / (R1 + R2 + RT)",
                              "(1.02 × R4 / R3 + 1) × 1.01 × R2 × VDD / (0.99 × R1 + 1.01 × R2 + RT)",
                              "(0.98 × R4 / R3 + 1) × 0.99 × R2 × VDD / (1.01 × R1 + 0.99 × R2 + RT)"}));
    // Family 10: auxiliary supply. The drift is typed in mV/℃, so drift ×
    // temperature is in millivolts and is scaled to volts before it is added.
    t.push_back(Triple(10, 1, {"Vz − VQBE",
                               "drift × temperature × 0.001 + Vzmax − VQBE",
                               "Vzmin − drift × temperature × 0.001 − VQBE"}));
    for (const DiodeVariant& d : kDiodeVariants)
        for (VariantFormulas& v : t)
            if (v.family == d.family && v.variant == d.variant) v.diode = d.limit;
    return t;
}

}  // namespace

namespace {

struct PointWords {
    PointKind kind;
    std::string_view name;
    std::string_view title;
};

constexpr std::array<PointWords, 3> kPointWords{{
    {PointKind::Single, "", "结果"},
    {PointKind::Recovery, "recovery", "恢复点"},
    {PointKind::Shutdown, "shutdown", "关断点"},
}};

static_assert(InEnumOrder(kPointWords, &PointWords::kind), "kPointWords is indexed by PointKind");

}  // namespace

double LimitThroughDiode(const DiodeLimit& limit, double through, double other) {
    return DiodeOff(limit, through, other) ? other : through;
}

bool DiodeOff(const DiodeLimit& limit, double through, double other) {
    if (limit.side == Side::AtMost) return through > other;
    return through < other && !(limit.negativeStays && through < 0);
}

std::string_view PointName(PointKind kind) { return kPointWords[static_cast<std::size_t>(kind)].name; }
std::string_view PointTitle(PointKind kind) { return kPointWords[static_cast<std::size_t>(kind)].title; }

const std::vector<VariantFormulas>& FormulaTable() {
    static const std::vector<VariantFormulas> table = BuildTable();
    return table;
}

const VariantFormulas* FindFormulas(int family, int variant) {
    const int picture = PictureNumber(family, variant);
    if (picture == 0) return nullptr;
    return &FormulaTable()[static_cast<std::size_t>(picture - 1)];  // table is in picture order
}

}  // namespace zerandi
