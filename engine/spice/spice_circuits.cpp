#include "spice_circuits.h"

#include "engine/catalogue.h"

// The circuits are written a drawing a row, their elements as netlist text.
// clang-format off

namespace zerandi::spice {

namespace {

using enum PointKind;
using enum Direction;
using enum Edge;

// A comparator's output swings between 0 V and its supply: the trip is where
// it passes half of it.
constexpr Level kHalfSupply{"VSUP", 0.5};
// A 431's cathode or a switched output falls near 0 V when on: 1 V lies
// between its two states for every design.
constexpr Level kOneVolt{"", 1.0};

const PartDefault kComparatorReference{"R4", "10k", "series resistor from VREF to the inverting input"};

const std::vector<SpiceCircuit> kCircuits{
    // 1: shunt reference fed through R1; the output is the reference voltage.
    {1, "", {{Single, Up, "vo", Rise, kOneVolt}},
     {{"R1", "1k", "feed resistor from VCC"}},
     "VCC vcc 0 DC {VSUP}\n"
     "R1 vcc vo {R1}\n"
     "XU1 vo vo 0 Z431\n",
     ""},
    // 2: 431 regulating an emitter follower.
    {2, "", {{Single, Up, "vo", Rise, kOneVolt}},
     {{"R3", "4.7k", "base feed resistor of Q1"}, {"RLOAD", "10k", "load on Vo"}},
     "VCC vcc 0 DC {VSUP}\n"
     "R3 vcc b {R3}\n"
     "Q1 vcc b vo QSW\n"
     "R1 vo fb {R1}\n"
     "R2 fb 0 {R2}\n"
     "XU1 fb b 0 Z431\n"
     "RLOAD vo 0 {RLOAD}\n",
     ""},
    // 3: 431 shunt regulator with R1/R2.
    {3, "", {{Single, Up, "vo", Rise, kOneVolt}},
     {{"R3", "470", "feed resistor from VCC"}},
     "VCC vcc 0 DC {VSUP}\n"
     "R3 vcc vo {R3}\n"
     "R1 vo fb {R1}\n"
     "R2 fb 0 {R2}\n"
     "XU1 fb vo 0 Z431\n",
     "* VSUP and R3 must feed the 431 more than the divider takes.\n"},
    // 4: zener, opto-coupler LED with 1K across it, 100R.
    {4, "VIN", {{Single, Up, "led", Rise, {"", 1e-6}}},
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
    // 5: comparator, Vo divided by R1/R2 against VREF; D1 latches the divider.
    // The output pulls the divider node straight through D1, so the solver can
    // hold it in balance for a few steps before it snaps: the trip is taken at
    // the output's first volt.
    {5, "VIN", {{Single, Up, "ovp", Rise, kOneVolt}},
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
    // 6: zener with 100R, R2/R3 turn Q1 on at VBE.
    {6, "VIN", {{Single, Up, "ovp", Fall, kHalfSupply}},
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
    // 7: 431 on R1/R2 drives the opto-coupler LED through R3, R4 across the LED.
    {7, "VIN", {{Single, Up, "k", Fall, kOneVolt}},
     {{"R3", "1k", "LED series resistor"}, {"R4", "1k", "resistor across the LED"}},
     "VIN vo 0 DC 0\n"
     "R3 vo a {R3}\n"
     "DLED2 a k DLED\n"
     "R4 a k {R4}\n"
     "XU1 fb k 0 Z431\n"
     "R1 vo fb {R1}\n"
     "R2 fb 0 {R2}\n",
     ""},
    // 8: comparator, Vo divided by R1/R2 against VREF, R4 10M hysteresis.
    {8, "VIN", {{Single, Down, "uvp", Fall, kHalfSupply}},
     {{"R3", "10k", "series resistor from VREF to the inverting input"}},
     "VIN vo 0 DC 0\n"
     "VREF vref 0 DC {VREF}\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R1 vo n {R1}\n"
     "R2 n 0 {R2}\n"
     "R3 vref inm {R3}\n"
     "XU1 n inm uvp vcc ZCOMP\n"
     "R4 uvp n 10Meg\n",
     "* R4 (10M) is drawn but left out of the formula: it lowers the trip by about R1/R4 x (VSUP - VREF).\n"},
    // 9: R1 (VREF) and R2 (Vo) at the inverting input, R4/R3 at the other, R5 1M.
    {9, "VIN", {{Single, Down, "uvp", Rise, kHalfSupply}},
     {},
     "VIN vo 0 DC 0\n"
     "VREF vref 0 DC {VREF}\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R2 vo inm {R2}\n"
     "R1 vref inm {R1}\n"
     "R4 vref inp {R4}\n"
     "R3 inp 0 {R3}\n"
     "XU1 inp inm uvp vcc ZCOMP\n"
     "R5 uvp inp 1Meg\n",
     "* R5 (1M) is left out of the formula: it lowers the trip by about VREF x R3/(R3+R4) x (R3||R4)/R5 x (1 + R2/R1).\n"},
    // 10: 431 on R1/R2 with pull-up R3 from Vo.
    {10, "VIN", {{Single, Down, "uvp", Rise, kOneVolt}},
     {{"R3", "10k", "pull-up of the 431's cathode"}},
     "VIN vo 0 DC 0\n"
     "R3 vo uvp {R3}\n"
     "XU1 fb uvp 0 Z431\n"
     "R1 vo fb {R1}\n"
     "R2 fb 0 {R2}\n",
     ""},
    // 11: comparator on VI through R1/R2; R3 and D1 pull the divider down while running.
    {11, "VIN", {{Recovery, Down, "n_off", Fall, kHalfSupply}, {Shutdown, Up, "n_off", Rise, kHalfSupply}},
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
    // 12: 431 on R1/R2 switches the PNP Q1, which feeds the divider through D1 and R5.
    // OFF rises to VCC less D2's drop: a quarter of VCC lies below it for any VCC.
    {12, "VIN", {{Recovery, Down, "n_off", Fall, {"VCC", 0.25}}, {Shutdown, Up, "n_off", Rise, {"VCC", 0.25}}},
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
    // 13: VI through R4 (R3) at -, VREF through R1 (R2) at +; R5 and D1 pull + down while low.
    {13, "VIN", {{Recovery, Down, "out", Rise, kHalfSupply}, {Shutdown, Up, "out", Fall, kHalfSupply}},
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
    // 14: the network of 13 with both diodes reversed; the comparator's high level is VOH.
    {14, "VIN", {{Recovery, Down, "out", Rise, {"VOH", 0.5}}, {Shutdown, Up, "out", Fall, {"VOH", 0.5}}},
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
    // 15: 431 on R5/R4 turns the series switch Q2 off; Q1, driven from Vo, puts R3 across R4.
    {15, "VIN", {{Recovery, Down, "vo", Rise, kOneVolt}, {Shutdown, Up, "vo", Fall, kOneVolt}},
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
    // 16: 431 on R3/R2, R4 feeds it; Q1, driven from OFF through R5/R6, puts R1 across R2.
    {16, "VIN", {{Recovery, Up, "n_off", Fall, kOneVolt}, {Shutdown, Down, "n_off", Rise, kOneVolt}},
     {{"R4", "10k", "pull-up of OFF"}, {"R5", "10k", "base resistor of Q1"},
      {"R6", "10k", "base-emitter resistor of Q1"}},
     "VIN vi 0 DC 0\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R3 vi n {R3}\n"
     "R2 n 0 {R2}\n"
     "R4 vcc n_off {R4}\n"
     "XU1 n n_off 0 Z431\n"
     "R1 n cq {R1}\n"
     "Q1 cq bq 0 QSW\n"
     "R5 n_off bq {R5}\n"
     "R6 bq 0 {R6}\n",
     "* Q1's saturation voltage, left out of the formula, is made negligible.\n"},
    // 17: VI through R2 (R3) at -, VREF through R1 at +; R4 and D1 pull + down while low.
    {17, "VIN", {{Recovery, Up, "n_off", Fall, kHalfSupply}, {Shutdown, Down, "n_off", Rise, kHalfSupply}},
     {},
     "VIN vi 0 DC 0\n"
     "VREF vref 0 DC {VREF}\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R2 vi inm {R2}\n"
     "R3 inm 0 {R3}\n"
     "R1 vref inp {R1}\n"
     "XU1 inp inm n_off vcc ZCOMP\n"
     "R4 inp h {R4}\n"
     "XD1 h n_off DFIX\n",
     ""},
    // 18: VI through R1 (R2) at -, VREF over R3/R4 at +; R5 to the node R6 ties to the output and Z3 clamps.
    {18, "VIN", {{Recovery, Up, "n_off", Fall, kHalfSupply}, {Shutdown, Down, "n_off", Rise, kHalfSupply}},
     {},
     "VIN vi 0 DC 0\n"
     "VREF vref 0 DC {VREF}\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R1 vi inm {R1}\n"
     "R2 inm 0 {R2}\n"
     "R3 vref inp {R3}\n"
     "R4 inp 0 {R4}\n"
     "XU1 inp inm n_off vcc ZCOMP\n"
     "R5 inp z {R5}\n"
     "R6 n_off z {R6}\n"
     "XZ3 0 z ZV62\n",
     ""},
    // 19: VPFC through R1 (R2) at -, VREF over R3/R4 at +; R5 and D1, D2 to OFF.
    {19, "VIN", {{Recovery, Down, "out", Rise, kHalfSupply}, {Shutdown, Up, "out", Fall, kHalfSupply}},
     {},
     "VIN vpfc 0 DC 0\n"
     "VREF vref 0 DC {VREF}\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R1 vpfc inm {R1}\n"
     "R2 inm 0 {R2}\n"
     "R3 vref inp {R3}\n"
     "R4 inp 0 {R4}\n"
     "XU1 inp inm out vcc ZCOMP\n"
     "R5 inp h {R5}\n"
     "XD1 h out DFIX\n"
     "XD2 n_off out DFIX\n"
     "RPULL vcc n_off {RPULL}\n",
     ""},
    // 20: the network of 19; the output drives Q1 through R6/R7, its collector is OFF.
    {20, "VIN", {{Recovery, Up, "out", Fall, kHalfSupply}, {Shutdown, Down, "out", Rise, kHalfSupply}},
     {},
     "VIN vpfc 0 DC 0\n"
     "VREF vref 0 DC {VREF}\n"
     "VCC vcc 0 DC {VSUP}\n"
     "R1 vpfc inm {R1}\n"
     "R2 inm 0 {R2}\n"
     "R3 vref inp {R3}\n"
     "R4 inp 0 {R4}\n"
     "XU1 inp inm out vcc ZCOMP\n"
     "R5 inp h {R5}\n"
     "XD1 h out DFIX\n"
     "R6 out bq 10k\n"
     "R7 bq 0 10k\n"
     "Q1 n_off bq 0 QSW\n"
     "RPULL vcc n_off {RPULL}\n",
     ""},
    // 21: bridge on VREF; RT is swept. D1 and R4 feed the RT node from the output, D2 to VOFF.
    {21, "RT", {{Shutdown, Down, "out", Rise, {"VOFF", 0.5}}, {Recovery, Up, "out", Fall, {"VOFF", 0.5}}},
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
    // 22: RT and R1 from VDD over R2; the amplifier drives Q1 (Z1 clamps its base), Q1 drives Q2; R4/R3 feed back.
    {22, "", {{Single, Up, "vfan", Rise, kOneVolt}},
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
    // 23: series pass transistor Q1 from VI, its base held by Z1 that R1 feeds.
    {23, "", {{Single, Up, "vo", Rise, kOneVolt}},
     {{"R1", "1k", "zener feed resistor"}, {"RLOAD", "1k", "load on Vo"}},
     "VIN vi 0 DC {VSUP}\n"
     "R1 vi b {R1}\n"
     "XZ1 0 b ZVZ\n"
     "Q1 vi b vo QPASS\n"
     "RLOAD vo 0 {RLOAD}\n",
     "* Q1 is given the saturation current that makes its VBE equal VQBE at the load current.\n"},
};

}  // namespace

const std::vector<SpiceCircuit>& SpiceCircuits() { return kCircuits; }

const SpiceCircuit* FindSpiceCircuit(int family, int variant) {
    const int picture = PictureNumber(family, variant);
    if (picture == 0) return nullptr;
    return &kCircuits[static_cast<std::size_t>(picture - 1)];  // table is in picture order
}

std::string_view MeasureName(const SpiceCircuit& circuit, PointKind kind) {
    if (kind != PointKind::Single) return PointName(kind);
    return circuit.swept.empty() ? "output" : "trip";
}

}  // namespace zerandi::spice
