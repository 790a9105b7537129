// Every trip point of the comparator and 431 circuits, put back into its own
// circuit, must bring the two comparator inputs (or the 431's reference pin
// and VREF) to equality. The node equations below are written from the
// circuits as drawn, one per state of the output, independently of the
// formula table; a formula that balances the wrong state, or no state at all,
// fails here.
//
// Hysteresis also has a direction: an over-voltage detector recovers below
// its shutdown point, an under-voltage detector above it, and the NTC of the
// over-temperature detector recovers at a higher resistance (cooler) than it
// shuts down at.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/report.h"
#include "tests/engine/test_inputs.h"

// The circuits are laid out a variant a row.
// clang-format off

namespace zerandi {
namespace {

constexpr double kVD = 0.4;  // forward drop of the hysteresis diodes

// Component values of a design, in volts and ohms.
struct Net {
    double VREF, R1, R2, R3, R4, R5, R6, T12;
};

double Ohms(const DesignInputs& in, NumField value, UnitField unit) {
    return in[value] * std::pow(1000.0, in[unit]);
}

Net Bind(const DesignInputs& in) {
    return {in[NumField::T1],
            Ohms(in, NumField::T5, UnitField::U5),
            Ohms(in, NumField::T6, UnitField::U6),
            Ohms(in, NumField::T7, UnitField::U7),
            Ohms(in, NumField::T8, UnitField::U8),
            Ohms(in, NumField::T9, UnitField::U9),
            Ohms(in, NumField::T10, UnitField::U10),
            in[NumField::T12]};
}

double Parallel(double a, double b) { return a * b / (a + b); }

// Voltage of a node tied to sources v[i] through resistors r[i].
double Node(std::initializer_list<std::pair<double, double>> sources) {
    double current = 0, conductance = 0;
    for (auto [v, r] : sources) {
        current += v / r;
        conductance += 1 / r;
    }
    return current / conductance;
}

struct Pins {
    double a, b;  // the two comparator inputs, or reference pin and VREF
};

// x is the trip point: the watched voltage, or the thermistor's resistance.
using Balance = Pins (*)(const Net&, double x);

enum class Hysteresis { None, OverVoltage, UnderVoltage, OverTemperature };

struct Circuit {
    int family, variant;
    Hysteresis direction;
    std::vector<Balance> points;  // recovery first
    std::vector<const char*> designs;
};

// A divider R_top / R_bottom of the watched voltage at the reference.
Pins DividerAtReference(double x, double top, double bottom, double vref) {
    return {Node({{x, top}, {0, bottom}}), vref};
}

const std::vector<Circuit>& Circuits() {
    static const std::vector<Circuit> circuits = {
        // Output under-voltage: the output divided into a comparator or a 431.
        {3, 1, Hysteresis::None, {[](const Net& n, double vo) { return DividerAtReference(vo, n.R1, n.R2, n.VREF); }},
         {"T1=2.5 T5=15 T6=10", "T1=1.24 T5=100 T6=3.3"}},
        // R1 from VREF and R2 from the output at the inverting input; R4 from
        // VREF over R3 at the non-inverting one.
        {3, 2, Hysteresis::None,
         {[](const Net& n, double vo) {
             return Pins{Node({{n.VREF, n.R1}, {vo, n.R2}}), Node({{n.VREF, n.R4}, {0, n.R3}})};
         }},
         {"T1=5 T5=10 T6=10 T7=10 T8=5", "T1=2.5 T5=10 T6=47 T7=22 T8=3.3", "T1=5 T5=10 T6=10 T7=10 T8=20"}},
        {3, 3, Hysteresis::None, {[](const Net& n, double vo) { return DividerAtReference(vo, n.R1, n.R2, n.VREF); }},
         {"T1=2.495 T5=15 T6=10"}},

        // Input over-voltage.
        // 1: the divider node at the comparator; while running the output is
        // low and pulls the node through R3 and the diode.
        {4, 1, Hysteresis::OverVoltage,
         {[](const Net& n, double vi) { return DividerAtReference(vi, n.R1, n.R2, n.VREF); },
          [](const Net& n, double vi) { return Pins{Node({{vi, n.R1}, {0, n.R2}, {kVD, n.R3}}), n.VREF}; }},
         {"T1=2.5 T5=10 T6=2 T7=100", "T1=2.5 T5=100 T6=4.7 T7=470"}},
        // 2: while shut down the PNP feeds the divider node from VCC through R5
        // (its saturation and the diode's drop are neglected; the centre takes VCCmax).
        {4, 2, Hysteresis::OverVoltage,
         {[](const Net& n, double vi) { return Pins{Node({{vi, n.R1}, {0, n.R2}, {n.T12, n.R5}}), n.VREF}; },
          [](const Net& n, double vi) { return DividerAtReference(vi, n.R1, n.R2, n.VREF); }},
         {"T1=2.5 T5=10 T6=2 T9=100 T12=12.6 T13=11.4", "T1=2.5 T5=47 T6=4.7 T9=470 T12=15 T13=13"}},
        // 3: VREF over R1 / R2 at the non-inverting input, VI over R4 / R3 at
        // the inverting one; while shut down the output is low and pulls the
        // reference node through D1 and R5.
        {4, 3, Hysteresis::OverVoltage,
         {[](const Net& n, double vi) {
              return Pins{Node({{n.VREF, n.R1}, {0, n.R2}, {kVD, n.R5}}), Node({{vi, n.R4}, {0, n.R3}})};
          },
          [](const Net& n, double vi) {
              return Pins{Node({{n.VREF, n.R1}, {0, n.R2}}), Node({{vi, n.R4}, {0, n.R3}})};
          }},
         {"T1=2.5 T5=10 T6=20 T7=10 T8=47 T9=100", "T1=2.5 T5=4.7 T6=10 T7=3.3 T8=100 T9=220"}},
        // 4: the diodes reversed: while running the high output VOH feeds the
        // reference node through D1 and R5.
        {4, 4, Hysteresis::OverVoltage,
         {[](const Net& n, double vi) {
              return Pins{Node({{n.VREF, n.R1}, {0, n.R2}}), Node({{vi, n.R4}, {0, n.R3}})};
          },
          [](const Net& n, double vi) {
              return Pins{Node({{n.VREF, n.R1}, {0, n.R2}, {n.T12 - kVD, n.R5}}), Node({{vi, n.R4}, {0, n.R3}})};
          }},
         {"T1=2.5 T5=10 T6=20 T7=10 T8=47 T9=100 T12=12", "T1=2.5 T5=10 T6=10 T7=4.7 T8=100 T9=330 T12=5"}},
        // 5: a 431 on VI over R5 / R4; while running R3 is switched across R4.
        {4, 5, Hysteresis::OverVoltage,
         {[](const Net& n, double vi) { return DividerAtReference(vi, n.R5, n.R4, n.VREF); },
          [](const Net& n, double vi) { return DividerAtReference(vi, n.R5, Parallel(n.R3, n.R4), n.VREF); }},
         {"T1=2.5 T7=120 T8=10 T9=47", "T1=2.5 T7=33 T8=4.7 T9=100"}},

        // Input under-voltage.
        // 1: a 431 on VI over R3 / R2; while shut down R1 is switched across R2.
        {5, 1, Hysteresis::UnderVoltage,
         {[](const Net& n, double vi) { return DividerAtReference(vi, n.R3, Parallel(n.R1, n.R2), n.VREF); },
          [](const Net& n, double vi) { return DividerAtReference(vi, n.R3, n.R2, n.VREF); }},
         {"T1=2.5 T5=120 T6=10 T7=47", "T1=2.5 T5=47 T6=4.7 T7=100"}},
        // 2: VI over R2 / R3 at one input, VREF through R1 at the other; while
        // running the output pulls the reference node through the diode and R4.
        {5, 2, Hysteresis::UnderVoltage,
         {[](const Net& n, double vi) { return DividerAtReference(vi, n.R2, n.R3, n.VREF); },
          [](const Net& n, double vi) { return DividerAtReference(vi, n.R2, n.R3, Node({{n.VREF, n.R1}, {kVD, n.R4}})); }},
         {"T1=2.5 T5=10 T6=47 T7=10 T8=100", "T1=2.5 T5=4.7 T6=100 T7=10 T8=47"}},
        // 3: VI over R1 / R2 at the inverting input, VREF over R3 / R4 at the
        // non-inverting one. Shut down, the output is high and the zener (6.2 V)
        // holds the far end of R5; running, the output is low and R5 + R6 lead
        // the reference node to ground.
        {5, 3, Hysteresis::UnderVoltage,
         {[](const Net& n, double vi) {
              return Pins{Node({{n.VREF, n.R3}, {0, n.R4}, {6.2, n.R5}}), Node({{vi, n.R1}, {0, n.R2}})};
          },
          [](const Net& n, double vi) {
              return Pins{Node({{n.VREF, n.R3}, {0, n.R4}, {0, n.R5 + n.R6}}), Node({{vi, n.R1}, {0, n.R2}})};
          }},
         {"T1=2.5 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2", "T1=2.5 T5=100 T6=10 T7=4.7 T8=10 T9=47 T10=10"}},

        // PFC: VPFC over R1 / R2 against VREF over R3 / R4; with the output
        // low D1 pulls the reference node through R5. Over-voltage: low while
        // shut down. Under-voltage: low while running.
        {6, 1, Hysteresis::OverVoltage,
         {[](const Net& n, double v) {
              return DividerAtReference(v, n.R1, n.R2, Node({{n.VREF, n.R3}, {0, n.R4}, {kVD, n.R5}}));
          },
          [](const Net& n, double v) { return DividerAtReference(v, n.R1, n.R2, Node({{n.VREF, n.R3}, {0, n.R4}})); }},
         {"T1=2.5 T5=300 T6=10 T7=10 T8=10 T9=100", "T1=2.5 T5=2 U5=M T6=12 T7=4.7 T8=10 T9=470"}},
        {7, 1, Hysteresis::UnderVoltage,
         {[](const Net& n, double v) { return DividerAtReference(v, n.R1, n.R2, Node({{n.VREF, n.R3}, {0, n.R4}})); },
          [](const Net& n, double v) {
              return DividerAtReference(v, n.R1, n.R2, Node({{n.VREF, n.R3}, {0, n.R4}, {kVD, n.R5}}));
          }},
         {"T1=2.5 T5=300 T6=10 T7=10 T8=10 T9=100", "T1=2.5 T5=2 U5=M T6=12 T7=4.7 T8=10 T9=470"}},

        // Over-temperature: VREF over R3 / R1 at the inverting input, VREF over
        // the thermistor / R2 at the non-inverting one. Shut down, the output
        // at VOFF feeds the thermistor node through the diode and R4.
        {8, 1, Hysteresis::OverTemperature,
         {[](const Net& n, double rt) {
              return Pins{Node({{n.VREF, rt}, {0, n.R2}, {n.T12, n.R4}}), Node({{n.VREF, n.R3}, {0, n.R1}})};
          },
          [](const Net& n, double rt) {
              return Pins{Node({{n.VREF, rt}, {0, n.R2}}), Node({{n.VREF, n.R3}, {0, n.R1}})};
          }},
         {"T1=2.5 T5=20 T6=10 T7=10 T8=100 T12=12", "T1=2.5 T5=10 T6=10 T7=10 T8=470 T12=5",
          "T1=2.5 T5=1 T6=6.8 T7=1 T8=8.2 T12=12"}},
    };
    return circuits;
}

TEST(CircuitBalance, EveryCentreBalancesItsComparator) {
    for (const Circuit& c : Circuits()) {
        for (const char* design : c.designs) {
            const DesignInputs in = Inputs(std::string("U1=1 ") + design);
            const Calculation calc = Calculate(c.family, c.variant, in);
            const std::string where = std::to_string(c.family) + "-" + std::to_string(c.variant) + " {" + design + "}";
            ASSERT_TRUE(calc.ok()) << where;
            ASSERT_EQ(calc.points.size(), c.points.size()) << where;
            for (std::size_t p = 0; p < c.points.size(); ++p) {
                const Pins v = c.points[p](Bind(in), calc.points[p].centre);
                EXPECT_NEAR(v.a, v.b, 1e-9 * std::abs(v.b)) << where << " point " << p;
            }
        }
    }
}

TEST(CircuitBalance, HysteresisHasTheCircuitsDirection) {
    for (const Circuit& c : Circuits()) {
        if (c.direction == Hysteresis::None) continue;
        for (const char* design : c.designs) {
            const Calculation calc = Calculate(c.family, c.variant, Inputs(std::string("U1=1 ") + design));
            ASSERT_TRUE(calc.ok());
            const double recovery = calc.points[0].centre, shutdown = calc.points[1].centre;
            if (recovery < 0) continue;  // a latching over-temperature design never recovers
            const std::string where = std::to_string(c.family) + "-" + std::to_string(c.variant) + " {" + design + "}";
            if (c.direction == Hysteresis::OverVoltage) EXPECT_LT(recovery, shutdown) << where;
            else EXPECT_GT(recovery, shutdown) << where;
        }
    }
}

// The maximum and minimum are the corners of the same circuit: each lies on
// the side of the centre that its name says, for designs that trip at a
// positive point.
TEST(CircuitBalance, MaximumAndMinimumBracketTheCentre) {
    for (const Circuit& c : Circuits()) {
        for (const char* design : c.designs) {
            const Calculation calc = Calculate(c.family, c.variant, Inputs(std::string("U1=1 ") + design));
            ASSERT_TRUE(calc.ok());
            for (const PointValues& p : calc.points) {
                if (p.centre <= 0) continue;
                const std::string where = std::to_string(c.family) + "-" + std::to_string(c.variant) + " {" + design + "}";
                EXPECT_GT(p.maximum, p.centre) << where;
                EXPECT_LT(p.minimum, p.centre) << where;
            }
        }
    }
}

// Designs where the hysteresis formula passes the other point: the diode it
// assumes conducting is reverse-biased, so the circuit has one threshold, the
// one of the state without the diode's current.
struct OneThresholdDesign {
    int family, variant;
    std::size_t diodeOff;  // the point whose circuit has no current through the diode
    const char* design;
};

const OneThresholdDesign kOneThreshold[] = {
    {4, 1, 0, "T1=0.3 T5=10 T6=2 T7=100"},  // VREF below the diode's drop
    {4, 2, 1, "T1=2.5 T5=10 T6=2 T9=100 T12=1 T13=0.9"},  // VCC below VREF
    {4, 3, 1, "T1=2.5 T5=100 T6=10 T7=1 T8=100 T9=10"},
    {4, 4, 0, "T1=2.5 T5=10 T6=10 T7=10 T8=100 T9=220 T12=1.5"},
    {5, 2, 0, "T1=0.3 T5=10 T6=47 T7=10 T8=100"},
    {6, 1, 1, "T1=2.5 T5=300 T6=10 T7=100 T8=1 T9=100"},
    {7, 1, 0, "T1=2.5 T5=1000 T6=6.8 T7=10 T8=1 T9=10"},
    {8, 1, 1, "T1=2.5 T5=10 T6=10 T7=10 T8=100 T12=0.5"},
};

TEST(CircuitBalance, OneThresholdWhereTheDiodeIsOff) {
    for (const OneThresholdDesign& d : kOneThreshold) {
        const Circuit* c = nullptr;
        for (const Circuit& candidate : Circuits())
            if (candidate.family == d.family && candidate.variant == d.variant) c = &candidate;
        ASSERT_NE(c, nullptr);
        const DesignInputs in = Inputs(std::string("U1=1 ") + d.design);
        const Calculation calc = Calculate(d.family, d.variant, in);
        const std::string where = std::to_string(d.family) + "-" + std::to_string(d.variant) + " {" + d.design + "}";
        ASSERT_TRUE(calc.ok()) << where;
        EXPECT_TRUE(calc.oneThreshold) << where;
        const PointValues& off = calc.points[d.diodeOff];
        const PointValues& through = calc.points[1 - d.diodeOff];
        EXPECT_EQ(through.centre, off.centre) << where;
        EXPECT_EQ(through.maximum, off.maximum) << where;
        EXPECT_EQ(through.minimum, off.minimum) << where;
        const Pins v = c->points[d.diodeOff](Bind(in), off.centre);
        EXPECT_NEAR(v.a, v.b, 1e-9 * std::abs(v.b)) << where;
    }
}

}  // namespace
}  // namespace zerandi
