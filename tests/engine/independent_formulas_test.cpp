// An independent second implementation of the 23 formula sets, typed as plain
// C++ straight from the documented formula sets (family 10 with the drift
// scaled from millivolts to volts), checked against the engine on random inputs.
//
// Nothing here is taken from engine/formula_table.cpp or engine/symbols.cpp:
// the symbols are bound from the fields below, the formulas are the documented
// text with "×" written "*" and "−" written "-". C++ evaluates * / before + -
// and each left to right, which is the documented "in the order written"; the
// project builds with -ffp-contract=off, so no fused multiply-add either.
//
// A fault is what a trapping FPU would raise: the floating-point exception
// flags (division by zero, overflow, invalid) of each formula are read right
// after it, and the engine must report a fault exactly where the first flag is
// raised, and nothing else. Where no flag is raised, every value must be
// bit-identical and the report text identical.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/design_inputs.h"
#include "engine/number_format.h"
#include "engine/report.h"
#include "tests/engine/test_inputs.h"
#include "tests/worked_examples.h"

// The expected formulas are laid out a variant a row.
// clang-format off

namespace zerandi {
namespace {

// ---------------------------------------------------------------------------
// Formula symbols, bound from the input fields.

struct Vars {
    double VREF, a;
    double R1, R2, R3, R4, R5, R6, R7;
    double Vzmin, Vz, Vzmax, VBE, VQBE;
    double VCCmax, VCCmin, VOH, VOFF, VDD, RT;
    double T4, U4;
    double VD1;
};

double Ohms(const DesignInputs& in, NumField value, UnitField unit) {
    // "R", "K", "M", "NC": 1, 1000, 1000000, 1000000000.
    static constexpr double kFactor[4] = {1.0, 1000.0, 1000000.0, 1000000000.0};
    return in[value] * kFactor[in[unit]];
}

Vars Bind(const DesignInputs& in) {
    Vars v{};
    v.VREF = in[NumField::T1];
    v.a = in[NumField::U1] * 0.01;
    v.R1 = Ohms(in, NumField::T5, UnitField::U5);
    v.R2 = Ohms(in, NumField::T6, UnitField::U6);
    v.R3 = Ohms(in, NumField::T7, UnitField::U7);
    v.R4 = Ohms(in, NumField::T8, UnitField::U8);
    v.R5 = Ohms(in, NumField::T9, UnitField::U9);
    v.R6 = Ohms(in, NumField::T10, UnitField::U10);
    v.R7 = Ohms(in, NumField::T11, UnitField::U11);
    v.Vzmin = in[NumField::T2];
    v.Vz = in[NumField::U2];
    v.Vzmax = in[NumField::G2];
    v.VBE = in[NumField::T3];
    v.VQBE = in[NumField::T3];
    v.VCCmax = in[NumField::T12];
    v.VCCmin = in[NumField::T13];
    v.VOH = in[NumField::T12];
    v.VOFF = in[NumField::T12];
    v.VDD = in[NumField::T12];
    v.RT = v.R5;
    v.T4 = in[NumField::T4];
    v.U4 = in[NumField::U4];
    v.VD1 = 0.4;
    return v;
}

// ---------------------------------------------------------------------------
// The formula sets, typed from the documentation.

using Formula = double (*)(const Vars&);

struct Triple {
    Formula centre, maximum, minimum;
};

// The hysteresis formulas assume that their feedback diode conducts. The
// point set through it cannot pass the other point; where its formula does,
// the diode is off and the point equals the other one, row by row.
enum class OneThreshold {
    None,
    RecoveryNotAbove,  // recovery > shutdown → recovery = shutdown
    ShutdownNotBelow,  // shutdown < recovery → shutdown = recovery
    ShutdownNotAbove,  // shutdown > recovery → shutdown = recovery
    RecoveryNotBelow,  // 0 ≤ recovery < shutdown → recovery = shutdown; negative: latched, kept
};

struct Expected {
    int family;
    int variant;
    bool ohms;
    std::vector<Triple> points;  // one: a single block; two: recovery, shutdown
    OneThreshold rule = OneThreshold::None;
};

#define F(expr) [](const Vars& v) -> double { \
    [[maybe_unused]] const double VREF = v.VREF, a = v.a, R1 = v.R1, R2 = v.R2, R3 = v.R3, R4 = v.R4, \
        R5 = v.R5, R6 = v.R6, Vzmin = v.Vzmin, Vz = v.Vz, Vzmax = v.Vzmax, VBE = v.VBE, VQBE = v.VQBE, \
        VCCmax = v.VCCmax, VCCmin = v.VCCmin, VOH = v.VOH, VOFF = v.VOFF, VDD = v.VDD, RT = v.RT, \
        T4 = v.T4, U4 = v.U4, VD1 = v.VD1; \
    return (expr); }

// Reference 2 and 3; also output over-voltage 2 and 4 and output under-voltage 1 and 3.
const Triple kDivider{
    F((R1 / R2 + 1) * VREF),
    F(((1 + a) * VREF) * (1.02 * R1 / R2 + 1)),
    F(((1 - a) * VREF) * (0.98 * R1 / R2 + 1)),
};

const std::vector<Expected>& Written() {
    static const std::vector<Expected> table = {
        // Reference circuits.
        {1, 1, false, {{F(VREF), F(VREF * a + VREF), F(VREF - VREF * a)}}},
        {1, 2, false, {kDivider}},
        {1, 3, false, {kDivider}},

        // Output over-voltage.
        {2, 1, false, {{F(Vz + 1.1), F(Vzmax + 1.3), F(Vzmin + 0.9)}}},
        {2, 2, false, {kDivider}},
        {2, 3, false,
         {{F((R2 / R3 + 1) * VBE + Vz), F((1.02 * R2 / R3 + 1) * VBE + Vzmax),
           F((0.98 * R2 / R3 + 1) * VBE + Vzmin)}}},
        {2, 4, false, {kDivider}},

        // Output under-voltage.
        {3, 1, false, {kDivider}},
        {3, 2, false,
         {{F(((R2 / R1 + 1) / (R4 / R3 + 1) - R2 / R1) * VREF),
           F(((0.98 * R2 / R1 + 1) / (0.98 * R4 / R3 + 1) - 0.98 * R2 / R1) * (1 + a) * VREF),
           F(((1.02 * R2 / R1 + 1) / (1.02 * R4 / R3 + 1) - 1.02 * R2 / R1) * (1 - a) * VREF)}}},
        {3, 3, false, {kDivider}},

        // Input over-voltage.
        {4, 1, false,
         {{F((R1 / R2 + 1) * VREF), F((1 + a) * VREF * (1.02 * R1 / R2 + 1)),
           F((1 - a) * VREF * (0.98 * R1 / R2 + 1))},
          {F(((1 / R2 + 1 / R3) * R1 + 1) * VREF - R1 / R3 * VD1),
           F(((1 / R2 + 1 / R3) * (1.02 * R1) + 1) * (1 + a) * VREF - 1.02 * R1 / R3 * VD1),
           F(((1 / R2 + 1 / R3) * (0.98 * R1) + 1) * (1 - a) * VREF - 0.98 * R1 / R3 * VD1)}}, OneThreshold::ShutdownNotBelow},
        {4, 2, false,
         {{F(((1 / R2 + 1 / R5) * R1 + 1) * VREF - R1 / R5 * VCCmax),
           F(((1 / R2 + 1 / R5) * (1.02 * R1) + 1) * (1 + a) * VREF - 1.02 * R1 / R5 * VCCmin),
           F(((1 / R2 + 1 / R5) * (0.98 * R1) + 1) * (1 - a) * VREF - 0.98 * R1 / R5 * VCCmax)},
          {F((R1 / R2 + 1) * VREF), F((1 + a) * VREF * (1.02 * R1 / R2 + 1)),
           F((1 - a) * VREF * (0.98 * R1 / R2 + 1))}}, OneThreshold::RecoveryNotAbove},
        {4, 3, false,
         {{F((R4 / R3 + 1) * (1 / (1 / R1 + 1 / R2 + 1 / R5)) * (VREF / R1 + VD1 / R5)),
           F((1.02 * R4 / R3 + 1) * (1.02 / (1 / R1 + 1 / R2 + 1 / R5)) * ((1 + a) * VREF / R1 + VD1 / R5)),
           F((0.98 * R4 / R3 + 1) * (0.98 / (1 / R1 + 1 / R2 + 1 / R5)) * ((1 - a) * VREF / R1 + VD1 / R5))},
          {F((R4 / R3 + 1) / (R1 / R2 + 1) * VREF),
           F((1.02 * R4 / R3 + 1) / (0.98 * R1 / R2 + 1) * (1 + a) * VREF),
           F((0.98 * R4 / R3 + 1) / (1.02 * R1 / R2 + 1) * (1 - a) * VREF)}}, OneThreshold::RecoveryNotAbove},
        {4, 4, false,
         {{F((R4 / R3 + 1) / (R1 / R2 + 1) * VREF),
           F((1.02 * R4 / R3 + 1) / (0.98 * R1 / R2 + 1) * (1 + a) * VREF),
           F((0.98 * R4 / R3 + 1) / (1.02 * R1 / R2 + 1) * (1 - a) * VREF)},
          {F((R4 / R3 + 1) * (1 / (1 / R1 + 1 / R2 + 1 / R5)) * (VREF / R1 + (VOH - VD1) / R5)),
           F((1.02 * R4 / R3 + 1) * (1.01 / (1.01 / R1 + 0.99 / R2 + 1.01 / R5)) *
             ((1 + a) * VREF / R1 + (VOH - VD1) / R5)),
           F((0.98 * R4 / R3 + 1) * (0.99 / (0.99 / R1 + 1.01 / R2 + 0.99 / R5)) *
             ((1 - a) * VREF / R1 + (VOH - VD1) / R5))}}, OneThreshold::ShutdownNotBelow},
        {4, 5, false,
         {{F((R5 / R4 + 1) * VREF), F((1 + a) * VREF * (1.02 * R5 / R4 + 1)),
           F((1 - a) * VREF * (0.98 * R5 / R4 + 1))},
          {F(((1 / R3 + 1 / R4) * R5 + 1) * VREF), F(((1 / R3 + 1 / R4) * (1.02 * R5) + 1) * (1 + a) * VREF),
           F(((1 / R3 + 1 / R4) * (0.98 * R5) + 1) * (1 - a) * VREF)}}},

        // Input under-voltage.
        {5, 1, false,
         {{F(((1 / R2 + 1 / R1) * R3 + 1) * VREF), F(((1 / R2 + 1 / R1) * (1.02 * R3) + 1) * VREF * (1 + a)),
           F(((1 / R2 + 1 / R1) * (0.98 * R3) + 1) * VREF * (1 - a))},
          {F((R3 / R2 + 1) * VREF), F((1.02 * R3 / R2 + 1) * VREF * (1 + a)),
           F((0.98 * R3 / R2 + 1) * VREF * (1 - a))}}},
        {5, 2, false,
         {{F((R2 / R3 + 1) * VREF), F((1.02 * R2 / R3 + 1) * VREF * (1 + a)),
           F((0.98 * R2 / R3 + 1) * VREF * (1 - a))},
          {F((R2 / R3 + 1) * (1 / (R4 + R1)) * (R4 * VREF + R1 * VD1)),
           F((1.02 * R2 / R3 + 1) * (1 / (1.01 * R4 + 0.99 * R1)) * ((1 + a) * 1.01 * R4 * VREF + 0.99 * R1 * VD1)),
           F((0.98 * R2 / R3 + 1) * (1 / (0.99 * R4 + 1.01 * R1)) *
             ((1 - a) * 0.99 * R4 * VREF + 1.01 * R1 * VD1))}}, OneThreshold::ShutdownNotAbove},
        {5, 3, false,
         {{F((R1 / R2 + 1) * 1 / (1 / R3 + 1 / R4 + 1 / R5) * (VREF / R3 + 6.2 / R5)),
           F((1.02 * R1 / R2 + 1) * 1.02 / (1 / R3 + 1 / R4 + 1 / R5) * ((1 + a) * VREF / R3 + 6.6 / R5)),
           F((0.98 * R1 / R2 + 1) * 0.98 / (1 / R3 + 1 / R4 + 1 / R5) * ((1 - a) * VREF / R3 + 5.8 / R5))},
          {F((R1 / R2 + 1) * (R4 / (R3 * R4 / (R5 + R6) + R3 + R4)) * VREF),
           F((1.02 * R1 / R2 + 1) * (1.01 * R4 / (R3 * R4 / ((R5 + R6) * 1.01) + 0.99 * R3 + 1.01 * R4)) * VREF *
             (1 + a)),
           F((0.98 * R1 / R2 + 1) * (0.99 * R4 / (R3 * R4 / ((R5 + R6) * 0.99) + 1.01 * R3 + 0.99 * R4)) * VREF *
             (1 - a))}}},

        // PFC over- and under-voltage.
        {6, 1, false,
         {{F((R1 / R2 + 1) * (1 / (1 / R3 + 1 / R4 + 1 / R5)) * (VREF / R3 + VD1 / R5)),
           F((1.02 * R1 / R2 + 1) * (1 / (1 / (0.99 * R3) + 1 / (1.01 * R4) + 1 / (1.01 * R5))) *
             ((1 + a) * VREF / (0.99 * R3) + VD1 / (1.01 * R5))),
           F((0.98 * R1 / R2 + 1) * (1 / (1 / (1.01 * R3) + 1 / (0.99 * R4) + 1 / (0.99 * R5))) *
             ((1 - a) * VREF / (1.01 * R3) + VD1 / (0.99 * R5)))},
          {F((R1 / R2 + 1) * (R4 / (R3 + R4)) * VREF),
           F((1.02 * R1 / R2 + 1) * (1.01 * R4 / (0.99 * R3 + 1.01 * R4)) * (1 + a) * VREF),
           F((0.98 * R1 / R2 + 1) * (0.99 * R4 / (1.01 * R3 + 0.99 * R4)) * (1 - a) * VREF)}}, OneThreshold::RecoveryNotAbove},
        {7, 1, false,
         {{F((R1 / R2 + 1) * (R4 / (R3 + R4)) * VREF),
           F((1.02 * R1 / R2 + 1) * (1.01 * R4 / (0.99 * R3 + 1.01 * R4)) * (1 + a) * VREF),
           F((0.98 * R1 / R2 + 1) * (0.99 * R4 / (1.01 * R3 + 0.99 * R4)) * (1 - a) * VREF)},
          {F((R1 / R2 + 1) * (1 / (1 / R3 + 1 / R4 + 1 / R5)) * (VREF / R3 + VD1 / R5)),
           F((1.02 * R1 / R2 + 1) * (1.02 / (1 / R3 + 1 / R4 + 1 / R5)) * ((1 + a) * VREF / R3 + VD1 / R5)),
           F((0.98 * R1 / R2 + 1) * (0.98 / (1 / R3 + 1 / R4 + 1 / R5)) * ((1 - a) * VREF / R3 + VD1 / R5))}}, OneThreshold::ShutdownNotAbove},

        // Over-temperature (ohms), fan control, auxiliary supply (drift in mV).
        {8, 1, true,
         {{F(VREF * R3 / R1 / ((1 / R2 + 1 / R4) * VREF - (R3 / R1 + 1) * VOFF / R4)),
           F((1 - a) * VREF * 1.02 * R3 / R1 /
             ((0.99 / R2 + 1.01 / R4) * (1 - a) * VREF - (1.02 * R3 / R1 + 1) * 1.01 * VOFF / R4)),
           F((1 + a) * VREF * 0.98 * R3 / R1 /
             ((1.01 / R2 + 0.99 / R4) * (1 + a) * VREF - (0.98 * R3 / R1 + 1) * 0.99 * VOFF / R4))},
          {F(R2 * R3 / R1), F(1.03 * R2 * R3 / R1), F(0.97 * R2 * R3 / R1)}}, OneThreshold::RecoveryNotBelow},
        {9, 1, false,
         {{F((R4 / R3 + 1) * R2 * VDD / (R1 + R2 + RT)),
           F((1.02 * R4 / R3 + 1) * 1.01 * R2 * VDD / (0.99 * R1 + 1.01 * R2 + RT)),
           F((0.98 * R4 / R3 + 1) * 0.99 * R2 * VDD / (1.01 * R1 + 0.99 * R2 + RT))}}},
        {10, 1, false,
         {{F(Vz - VQBE), F(T4 * U4 * 0.001 + Vzmax - VQBE), F(Vzmin - T4 * U4 * 0.001 - VQBE)}}},
    };
    return table;
}

#undef F

// ---------------------------------------------------------------------------
// Evaluation with the exception flags of each formula.

constexpr int kTrapFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// noipa: the compiler may neither inline this call nor assume anything about
// it, so the formula runs between clearing and reading the flags.
__attribute__((noipa)) double Run(Formula f, const Vars& v) { return f(v); }

struct Outcome {
    std::vector<double> values;  // in the order written, up to the first trap
    int flags = 0;               // flags raised by the formula that trapped
    bool oneThreshold = false;   // the centre row's diode is off
};

// Row i of the recovery is values[i], of the shutdown values[3 + i].
// Returns whether the centre row had one threshold.
bool ApplyOneThreshold(OneThreshold rule, std::vector<double>& x) {
    if (rule == OneThreshold::None) return false;
    bool centre = false;
    for (std::size_t i = 0; i < 3; ++i) {
        double& recovery = x[i];
        double& shutdown = x[3 + i];
        bool off = false;
        switch (rule) {
            case OneThreshold::None: break;
            case OneThreshold::RecoveryNotAbove: off = recovery > shutdown; if (off) recovery = shutdown; break;
            case OneThreshold::ShutdownNotBelow: off = shutdown < recovery; if (off) shutdown = recovery; break;
            case OneThreshold::ShutdownNotAbove: off = shutdown > recovery; if (off) shutdown = recovery; break;
            case OneThreshold::RecoveryNotBelow:
                off = recovery >= 0 && recovery < shutdown;
                if (off) recovery = shutdown;
                break;
        }
        if (i == 0) centre = off;
    }
    return centre;
}

Outcome Evaluate(const Expected& e, const Vars& v) {
    Outcome out;
    for (const Triple& t : e.points) {
        for (Formula f : {t.centre, t.maximum, t.minimum}) {
            std::feclearexcept(FE_ALL_EXCEPT);
            const double x = Run(f, v);
            const int raised = std::fetestexcept(kTrapFlags);
            if (raised) {
                out.flags = raised;
                return out;
            }
            out.values.push_back(x);
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    out.oneThreshold = ApplyOneThreshold(e.rule, out.values);
    return out;
}


bool Raises(int flags, FpFault fault) {
    switch (fault) {
        case FpFault::DivisionByZero: return flags & FE_DIVBYZERO;
        case FpFault::Overflow: return flags & FE_OVERFLOW;
        case FpFault::InvalidOperation: return flags & FE_INVALID;
        case FpFault::None: break;
    }
    return false;
}

// The report text, typed from the documentation.
std::string ExpectedReport(const Expected& e, const std::vector<double>& x) {
    const std::string unit = e.ohms ? "欧\r" : "V\r";
    std::string text;
    if (e.points.size() == 1) {
        text += "中心值：" + FormatResultNumber(x[0]) + unit;
        text += "最大值：" + FormatResultNumber(x[1]) + unit;
        text += "最小值：" + FormatResultNumber(x[2]) + unit;
        return text;
    }
    for (std::size_t p = 0; p < 2; ++p) {
        text += p == 0 ? "恢复点：\r" : "关断点：\r";
        text += "  中心值：" + FormatResultNumber(x[3 * p]) + unit;
        text += "  最大值：" + FormatResultNumber(x[3 * p + 1]) + unit;
        text += "  最小值：" + FormatResultNumber(x[3 * p + 2]) + unit;
    }
    return text;
}

std::string Round(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

std::string Describe(const DesignInputs& in) {
    std::string s;
    for (const NumericFieldSpec& field : NumericFieldSpecs()) s += std::string(field.name) + "=" + Round(in[field.field]) + " ";
    for (int u = 0; u < kUnitFieldCount; ++u) {
        const auto f = static_cast<UnitField>(u);
        s += std::string(NameOf(f)) + "=" + std::to_string(in[f]) + " ";
    }
    return s;
}

// What the comparisons saw, so that a test can insist that both paths (finite
// values and faults) were really exercised.
struct Tally {
    int compared = 0;
    int oneThreshold = 0;  // compared results whose centre row has one threshold
    int faults = 0;
    int faultsByFormula[6] = {};
};

// Compares the engine's outcome with the written-out formulas' on one input.
// Returns false on a disagreement, after recording a test failure that names
// the input (built only then: describing every input would cost more than
// computing it).
bool Agree(const Expected& e, const Outcome& want, const Calculation& got, const std::string& report,
           const std::function<std::string()>& where, Tally& tally) {
    const std::string pair = std::to_string(e.family) + "-" + std::to_string(e.variant) + " ";
    if (want.flags) {
        ++tally.faults;
        ++tally.faultsByFormula[want.values.size()];
        if (got.ok()) {
            ADD_FAILURE() << "formula " << want.values.size() << " of " << pair << "raises flags " << want.flags
                          << " when written out, but the engine computed it: " << where();
            return false;
        }
        if (!Raises(want.flags, got.fault) || !got.points.empty() || !report.empty()) {
            ADD_FAILURE() << "formula " << want.values.size() << " of " << pair << "raises flags " << want.flags
                          << "; the engine reports \"" << FpFaultMessage(got.fault) << "\" with "
                          << got.points.size() << " points and report \"" << report << "\": " << where();
            return false;
        }
        return true;
    }

    ++tally.compared;
    tally.oneThreshold += want.oneThreshold;
    if (!got.ok()) {
        ADD_FAILURE() << "the engine reports \"" << FpFaultMessage(got.fault) << "\" for " << pair
                      << "where the written-out formulas raise no flag: " << where();
        return false;
    }
    if (got.unit != (e.ohms ? ResultUnit::Ohm : ResultUnit::Volt) || got.points.size() != e.points.size()) {
        ADD_FAILURE() << "unit or number of points differ for " << pair << where();
        return false;
    }
    for (std::size_t p = 0; p < got.points.size(); ++p) {
        const PointKind kind =
            e.points.size() == 1 ? PointKind::Single : (p == 0 ? PointKind::Recovery : PointKind::Shutdown);
        const PointValues& v = got.points[p];
        if (v.kind != kind) {
            ADD_FAILURE() << "point " << p << " of " << pair << "has the wrong kind";
            return false;
        }
        const double engine[3] = {v.centre, v.maximum, v.minimum};
        for (std::size_t i = 0; i < 3; ++i) {
            const double written = want.values[3 * p + i];
            if (!std::isfinite(written) ||
                std::bit_cast<std::uint64_t>(engine[i]) != std::bit_cast<std::uint64_t>(written)) {
                ADD_FAILURE() << "result " << 3 * p + i << " of " << pair << ": engine " << Round(engine[i])
                              << ", written out " << Round(written) << ", at " << where();
                return false;
            }
        }
    }
    if (got.oneThreshold != want.oneThreshold) {
        ADD_FAILURE() << pair << "one threshold: engine " << got.oneThreshold << ", written out "
                      << want.oneThreshold << " at " << where();
        return false;
    }
    const std::string expected = ExpectedReport(e, want.values);
    if (report != expected) {
        ADD_FAILURE() << "report of " << pair << "differs: engine \"" << report << "\", expected \"" << expected
                      << "\" at " << where();
        return false;
    }
    return true;
}

// One input through the engine's public path: fields, binding, formulas, text.
bool AgreeOnInputs(const Expected& e, const DesignInputs& in, Tally& tally) {
    const Outcome want = Evaluate(e, Bind(in));
    const Calculation got = Calculate(e.family, e.variant, in);
    std::string report;
    if (got.ok()) {
        report = FormatReport(got);
    } else {
        const ReportResult r = ComputeReport(e.family, e.variant, in);
        if (r.fault != got.fault) ADD_FAILURE() << "ComputeReport and Calculate disagree on the fault";
        report = FormatReport(r.lines);
    }
    return Agree(e, want, got, report, [&] { return "{" + Describe(in) + "}"; }, tally);
}

// ---------------------------------------------------------------------------
// Random inputs.

class InputSampler {
public:
    explicit InputSampler(std::uint64_t seed) : rng_(seed) {}

    // Every field log-uniform across its whole range (an end point now and
    // then), every unit choice uniform.
    DesignInputs AcrossRanges() {
        DesignInputs in;
        for (const NumericFieldSpec& s : NumericFieldSpecs()) in.Set(s.field, AcrossRange(s));
        for (int u = 0; u < kUnitFieldCount; ++u) in.SetUnit(static_cast<UnitField>(u), Uniform(0, 3));
        return in;
    }

    // Values an engineer would type: references, zeners and supplies around
    // common parts, resistors from the E24 series or anywhere near, mostly "K".
    DesignInputs Typical() {
        DesignInputs in;
        in.Set(NumField::T1, Pick({1.24, 1.25, 2.495, 2.5, 3.0, 4.096, 5.0}) * Near(0.02));
        in.Set(NumField::U1, Pick({0.0, 0.5, 1.0, 2.0, 5.0}));
        const double vz = LogUniform(2.4, 47);
        in.Set(NumField::T2, vz * 0.95);
        in.Set(NumField::U2, vz);
        in.Set(NumField::G2, vz * 1.05);
        in.Set(NumField::T3, LogUniform(0.45, 0.8));
        in.Set(NumField::T4, LogUniform(0.1, 20));
        in.Set(NumField::U4, LogUniform(1, 100));
        for (int n = 0; n < kResistorCount; ++n) {
            in.Set(static_cast<NumField>(static_cast<int>(NumField::T5) + n), E24());
            in.SetUnit(static_cast<UnitField>(n), Chance(0.8) ? 1 : Uniform(0, 3));
        }
        in.Set(NumField::T12, LogUniform(3, 30));
        in.Set(NumField::T13, in[NumField::T12] * LogUniform(0.8, 1.0));
        return in;
    }

    // Typical values with a few fields thrown to the ends of their ranges.
    DesignInputs Mixed() {
        DesignInputs in = Typical();
        const auto& specs = NumericFieldSpecs();
        for (int k = Uniform(1, 4); k > 0; --k) {
            const NumericFieldSpec& s = specs[static_cast<std::size_t>(Uniform(0, kNumFieldCount - 1))];
            in.Set(s.field, Chance(0.5) ? s.minimum : (Chance(0.5) ? s.maximum : AcrossRange(s)));
        }
        if (Chance(0.3)) in.SetUnit(static_cast<UnitField>(Uniform(0, kUnitFieldCount - 1)), Pick({0, 3}));
        return in;
    }

    DesignInputs Any() {
        const int kind = Uniform(0, 9);
        return kind < 4 ? AcrossRanges() : kind < 8 ? Typical() : Mixed();
    }

    // Values far outside every field range, for the symbol-level check:
    // zeros of both signs, subnormals, huge and tiny magnitudes, negatives.
    double Wild() {
        switch (Uniform(0, 9)) {
            case 0: return Chance(0.5) ? 0.0 : -0.0;
            case 1: return Pick({4.9e-324, 1e-310, 2.2250738585072014e-308, 1.7976931348623157e308, 1e300, 1e-300});
            case 2: return -LogUniform(1e-30, 1e30);
            case 3: return Pick({1.0, 0.4, 0.001, 0.01, 100.0, 1000.0});
            case 4: return LogUniform(1e-300, 1e300);
            default: return LogUniform(1e-3, 1e7);
        }
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    double LogUniform(double lo, double hi) {
        return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(rng_));
    }

private:
    double AcrossRange(const NumericFieldSpec& s) {
        if (Chance(0.03)) return s.minimum;
        if (Chance(0.03)) return s.maximum;
        const double lo = s.minimum > 0 ? s.minimum : s.maximum * 1e-6;  // U1 starts at 0
        return LogUniform(lo, s.maximum);
    }
    double Near(double spread) { return std::uniform_real_distribution<double>(1 - spread, 1 + spread)(rng_); }
    template <typename T>
    T Pick(std::initializer_list<T> items) {
        return items.begin()[Uniform(0, static_cast<int>(items.size()) - 1)];
    }
    double E24() {
        static constexpr double kSeries[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                             3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
        const double decade = Pick({1.0, 10.0, 100.0});
        return Chance(0.7) ? kSeries[Uniform(0, 23)] * decade : LogUniform(0.1, 1000);
    }

    std::mt19937_64 rng_;
};

constexpr int kSamplesPerVariant = 2000;

std::string Name(const Expected& e) { return std::to_string(e.family) + "-" + std::to_string(e.variant); }

// ---------------------------------------------------------------------------
// Tests.

TEST(IndependentFormulas, CoverEveryVariantOfTheEngine) {
    ASSERT_EQ(Written().size(), 23u);
    for (const Expected& e : Written()) {
        const VariantFormulas* f = FindFormulas(e.family, e.variant);
        ASSERT_NE(f, nullptr) << Name(e);
        EXPECT_EQ(f->points.size(), e.points.size()) << Name(e);
        EXPECT_EQ(f->unit == ResultUnit::Ohm, e.ohms) << Name(e);
    }
}

// The written-out formulas answer the worked examples by themselves:
// a check of this file's transcription that does not go through the engine.
TEST(IndependentFormulas, AnswerTheWorkedExamples) {
    for (const WorkedExample& ex : WorkedExamples()) {
        const Expected* e = nullptr;
        for (const Expected& candidate : Written())
            if (candidate.family == ex.family && candidate.variant == ex.variant) e = &candidate;
        ASSERT_NE(e, nullptr);
        const Outcome out = Evaluate(*e, Bind(Inputs(ex.fields)));
        ASSERT_EQ(out.flags, 0) << Name(*e);
        std::string text, want;
        for (std::size_t i = 0; i < out.values.size(); ++i) {
            if (i > 0) text += i % 3 == 0 ? " | " : " / ";
            text += FormatResultNumber(out.values[i]);
        }
        for (const char* point : ex.points) want += (want.empty() ? "" : " | ") + std::string(point);
        EXPECT_EQ(text, want) << Name(*e) << " {" << ex.fields << "}";
    }

    // The documented division by zero (family 8): the recovery centre traps.
    const DesignInputs in = Inputs(kFamily8Pole);
    const Outcome out = Evaluate(Written()[20], Bind(in));
    EXPECT_EQ(out.values.size(), 0u);
    EXPECT_EQ(out.flags, FE_DIVBYZERO);
    Tally tally;
    EXPECT_TRUE(AgreeOnInputs(Written()[20], in, tally));
    EXPECT_EQ(tally.faults, 1);
}

// Random field values across all 23 variants: bit-identical doubles and report.
TEST(IndependentFormulas, AgreeWithTheEngineOnRandomInputs) {
    InputSampler sample(20240611);
    Tally tally;
    for (const Expected& e : Written()) {
        for (int i = 0; i < kSamplesPerVariant; ++i) {
            if (!AgreeOnInputs(e, sample.Any(), tally)) break;  // one report per variant is enough
        }
    }
    EXPECT_EQ(tally.compared + tally.faults, 23 * kSamplesPerVariant);
    EXPECT_GT(tally.oneThreshold, 0);
}

// Family 8 divides by a difference that can be exactly zero: inputs tuned so
// that VOFF balances one of the three denominators, then stepped ulp by ulp
// across the balance. The engine must fault exactly where the written-out
// formula traps, for the centre, the maximum and the minimum alike.
TEST(IndependentFormulas, AgreeOnFamily8AcrossTheBalance) {
    const Expected& e = Written()[20];
    ASSERT_EQ(e.family, 8);
    InputSampler sample(8);
    Tally tally;
    int tried = 0;
    for (int round = 0; tried < 600 && round < 20000; ++round) {
        DesignInputs in = sample.Typical();
        if (sample.Chance(0.3)) in.Set(NumField::U1, 0);
        const Vars v = Bind(in);
        const double up = (1 + v.a), down = (1 - v.a);
        // VOFF at which each denominator vanishes, in real arithmetic.
        const double balance[3] = {
            (1 / v.R2 + 1 / v.R4) * v.VREF * v.R4 / (v.R3 / v.R1 + 1),
            (0.99 / v.R2 + 1.01 / v.R4) * down * v.VREF * v.R4 / ((1.02 * v.R3 / v.R1 + 1) * 1.01),
            (1.01 / v.R2 + 0.99 / v.R4) * up * v.VREF * v.R4 / ((0.98 * v.R3 / v.R1 + 1) * 0.99),
        };
        const double voff = balance[round % 3];
        if (!(voff >= 0.01 && voff <= 500)) continue;
        ++tried;
        double x = voff;
        for (int k = 0; k < 24; ++k) x = std::nextafter(x, 0.0);
        for (int k = 0; k < 48; ++k, x = std::nextafter(x, 1e300)) {
            in.Set(NumField::T12, x);
            if (!AgreeOnInputs(e, in, tally)) return;
        }
    }
    EXPECT_GE(tried, 600);
    // The balance is hit exactly for each of the three recovery formulas.
    EXPECT_GT(tally.faultsByFormula[0], 0);
    EXPECT_GT(tally.faultsByFormula[1], 0);
    EXPECT_GT(tally.faultsByFormula[2], 0);
    EXPECT_GT(tally.compared, tally.faults);
}

// Symbol values far outside the field ranges (zero, negative, subnormal, huge)
// fed straight to the evaluator: every trap of the written-out formulas must be
// a fault of the engine (division by zero, overflow, invalid operation alike),
// and everything else bit-identical.
TEST(IndependentFormulas, AgreeOnSymbolValuesOutsideTheFieldRanges) {
    InputSampler sample(1234);
    Tally tally;
    int overflow = 0, invalid = 0, divide = 0;
    for (const Expected& e : Written()) {
        const VariantFormulas* formulas = FindFormulas(e.family, e.variant);
        ASSERT_NE(formulas, nullptr);
        for (int i = 0; i < kSamplesPerVariant; ++i) {
            Vars v{};
            double* fields[] = {&v.VREF, &v.a, &v.R1, &v.R2, &v.R3, &v.R4, &v.R5, &v.R6, &v.R7,
                                &v.Vzmin, &v.Vz, &v.Vzmax, &v.VBE, &v.VQBE, &v.VCCmax, &v.VCCmin,
                                &v.VOH, &v.VOFF, &v.VDD, &v.RT, &v.T4, &v.U4, &v.VD1};
            for (double* f : fields) *f = sample.Wild();
            if (sample.Chance(0.5)) v.VD1 = 0.4;
            // The engine's symbols by their written names.
            const std::pair<const char*, double> named[] = {
                {"VREF", v.VREF}, {"a", v.a}, {"R1", v.R1}, {"R2", v.R2}, {"R3", v.R3}, {"R4", v.R4},
                {"R5", v.R5}, {"R6", v.R6}, {"R7", v.R7}, {"Vzmin", v.Vzmin}, {"Vz", v.Vz},
                {"Vzmax", v.Vzmax}, {"VBE", v.VBE}, {"VQBE", v.VQBE}, {"VCCmax", v.VCCmax},
                {"VCCmin", v.VCCmin}, {"VOH", v.VOH}, {"VOFF", v.VOFF}, {"VDD", v.VDD}, {"RT", v.RT},
                {"drift", v.T4}, {"temperature", v.U4}, {"VD1", v.VD1}};
            SymbolValues values{};
            for (auto [name, x] : named) {
                const auto s = FindSymbol(name);
                ASSERT_TRUE(s.has_value()) << name;
                At(values, *s) = x;
            }
            const Outcome want = Evaluate(e, v);
            const Calculation got = Calculate(*formulas, values);
            const std::string report = got.ok() ? FormatReport(got) : std::string();
            auto where = [&] {
                std::string s = "{";
                for (auto [name, x] : named) s += std::string(name) + "=" + Round(x) + " ";
                return s + "}";
            };
            if (!Agree(e, want, got, report, where, tally)) break;
            if (!got.ok()) {
                overflow += got.fault == FpFault::Overflow;
                invalid += got.fault == FpFault::InvalidOperation;
                divide += got.fault == FpFault::DivisionByZero;
            }
        }
    }
    EXPECT_GT(tally.compared, 0);
    EXPECT_GT(overflow, 0);
    EXPECT_GT(invalid, 0);
    EXPECT_GT(divide, 0);
}

}  // namespace
}  // namespace zerandi
