#include "schematics.h"

#include <stdexcept>
#include <string>

#include "engine/variants/variant_record.h"

// The drawings list their items by hand, a wire run or a part a line.
// clang-format off

namespace zerandi::pictures {

namespace {

using S = Side;

// Pieces of a drawing, one after the other.
Schematic Join(std::initializer_list<Schematic> parts) {
    Schematic all;
    for (const Schematic& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The comparator inputs of ovp-comparator-latch, uvp-comparator and
// input-ovp-comparator: the sensed voltage divided by
// R1 over R2 (node (5, 9)) at the non-inverting input of U1 at (12, 9), VREF
// through `refResistor` at the inverting one; the output pin is (18, 10).
Schematic DividerInputs(const std::string& sensed, const std::string& refResistor) {
    return {
        Port({1, 3}, sensed, S::Left), W({{1, 3}, {5, 3}}), R({5, 3}, {5, 8}, "R1", {}, S::Left), W({{5, 8}, {5, 10}}),
        R({5, 10}, {5, 15}, "R2", {}, S::Left), Gnd({5, 15}),
        W({{5, 9}, {12, 9}}), Amp({12, 9}),
        Port({1, 18}, "VREF", S::Left), R({1, 18}, {6, 18}, refResistor), W({{6, 18}, {10, 18}, {10, 11}, {12, 11}}),
    };
}

// The comparator inputs of input-ovp-comparator-two-dividers and -voh,
// input-uvp-comparator and -zener, pfc-ovp, pfc-uvp and over-temperature-bridge: U1 at (11, 9), the
// sensed voltage through `series` with `shunt` to ground at the inverting
// input; one row lower (y 17) VREF through `refSeries`, with `refShunt` to
// ground unless it is empty, at the non-inverting input, whose node is (9, 17).
Schematic ComparatorInputs(const std::string& sensed, const std::string& series, const std::string& shunt,
                           const Item& refSeries, const std::string& refShunt) {
    Schematic s{
        Port({1, 5}, sensed, S::Left), R({1, 5}, {5, 5}, series), W({{5, 5}, {9, 5}, {9, 9}, {11, 9}}),
        R({7, 5}, {7, 10}, shunt, {}, S::Left), Gnd({7, 10}),
        Amp({11, 9}, kMinusTop),
        Port({1, 17}, "VREF", S::Left), refSeries, W({{5, 17}, {9, 17}, {9, 11}, {11, 11}}),
    };
    if (!refShunt.empty()) s.insert(s.end(), {R({7, 17}, {7, 22}, refShunt, {}, S::Left), Gnd({7, 22})});
    return s;
}

// `resistor` and D1 from that node to the output at (17, 10); D1 conducts
// towards the output when `towardsOutput`, and `drop` marks its VD1.
Schematic DiodeHysteresis(const std::string& resistor, bool towardsOutput, bool drop) {
    Schematic s{
        R({9, 17}, {13, 17}, resistor, {}, S::Below),
        towardsOutput ? D({13, 17}, {17, 17}, "D1", S::Above) : D({17, 17}, {13, 17}, "D1", S::Above),
        W({{17, 17}, {19, 17}, {19, 10}}),
    };
    if (drop) s.push_back(Mark({15, 18.2}, "VD1", S::Below));
    return s;
}

// Conventions: inputs and VREF come in from the left, outputs leave to the
// right, supplies sit on top and ground at the bottom; every op-amp shows its
// supply pins. One grid unit is the same size in every picture.
// Every drawing under the key its variant record names.
struct Drawing {
    std::string_view key;
    Schematic schematic;
};

const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings{
    // Shunt reference fed through R1 from VCC, reference pin on the cathode.
    {"reference-shunt",
    {
        Port({8, 1}, "VCC", S::Above), R({8, 1}, {8, 6}, "R1"), W({{8, 6}, {8, 9}}),
        W({{8, 8}, {15, 8}}), Port({15, 8}, "Vo", S::Right),
        U431({8, 9}), W({{6, 11}, {4, 11}, {4, 7}, {8, 7}}),
        W({{8, 13}, {8, 15}}), Gnd({8, 15}),
    }},
    // R3 biases the base of the emitter follower Q1; the 431 holds it; R1/R2 set Vo.
    {"reference-follower",
    {
        Port({2, 1}, "VCC", S::Left), W({{2, 1}, {14, 1}}),
        R({6, 1}, {6, 6}, "R3", {}, S::Left), W({{6, 6}, {6, 10}}), W({{6, 8}, {12, 8}}),
        Npn({12, 8}, "Q1"), W({{14, 6}, {14, 1}}),
        W({{14, 10}, {14, 12}, {22, 12}}), Port({22, 12}, "Vo", S::Right),
        R({19, 12}, {19, 17}, "R1"), W({{19, 17}, {19, 19}}), R({19, 19}, {19, 24}, "R2"), Gnd({19, 24}),
        U431({6, 10}, kMirror), W({{8, 12}, {10, 12}, {10, 18}, {19, 18}}),
        W({{6, 14}, {6, 16}}), Gnd({6, 16}),
    }},
    // 431 fed through R3 from VCC, R1/R2 set Vo.
    {"reference-shunt-divider",
    {
        Port({6, 1}, "VCC", S::Above), R({6, 1}, {6, 6}, "R3"), W({{6, 6}, {6, 10}}),
        W({{6, 8}, {18, 8}}), Port({18, 8}, "Vo", S::Right),
        R({13, 8}, {13, 13}, "R1"), W({{13, 13}, {13, 15}}), R({13, 15}, {13, 20}, "R2"), Gnd({13, 20}),
        U431({6, 10}, kMirror), W({{8, 12}, {10, 12}, {10, 14}, {13, 14}}),
        W({{6, 14}, {6, 16}}), Gnd({6, 16}),
    }},
    // Z1 and the opto-coupler LED (1K across it) in series with 100R.
    {"ovp-zener-opto",
    {
        Port({1, 2}, "Vo", S::Left), W({{1, 2}, {10, 2}}),
        Z({10, 7}, {10, 2}, "Z1"), Mark({8.8, 4.5}, "Vz", S::Left),
        W({{10, 7}, {10, 8}}), Opto({10, 8}, {10, 14}, "U1"),
        W({{10, 8}, {6, 8}}), R({6, 8}, {6, 14}, "R1", "1K", S::Left), W({{6, 14}, {10, 14}}),
        R({10, 14}, {10, 19}, "R2", "100R"), Gnd({10, 19}),
    }},
    // Comparator, Vo divided by R1/R2 against VREF through R3, D1 latches the divider.
    {"ovp-comparator-latch",
    Join({DividerInputs("Vo", "R3"),
          {W({{18, 10}, {25, 10}}), Port({25, 10}, "OVP", S::Right),
           W({{21, 10}, {21, 4}}), D({21, 4}, {15, 4}, "D1"), W({{15, 4}, {8, 4}, {8, 9}})}})},
    // Z1 with 100R to ground, R2/R3 set the voltage that turns Q1 on.
    {"ovp-zener-transistor",
    {
        Port({1, 2}, "Vo", S::Left), W({{1, 2}, {8, 2}}),
        Z({8, 7}, {8, 2}, "Z1"), Mark({6.8, 4.5}, "Vz", S::Left), W({{8, 7}, {8, 10}}),
        W({{8, 8}, {4, 8}}), R({4, 8}, {4, 13}, "R1", "100R", S::Left), Gnd({4, 13}),
        R({8, 10}, {8, 15}, "R2"), W({{8, 15}, {8, 17}}), R({8, 17}, {8, 22}, "R3"), Gnd({8, 22}),
        W({{8, 16}, {13, 16}}), Npn({13, 16}, "Q1"), Mark({11, 16.6}, "VBE", S::Below),
        W({{15, 18}, {15, 21}}), Gnd({15, 21}),
        W({{15, 14}, {15, 11}, {21, 11}}), Port({21, 11}, "OVP", S::Right),
    }},
    // 431 with R1/R2 from Vo drives the opto-coupler LED through R3, R4 across the LED.
    {"ovp-431-opto",
    {
        Port({1, 2}, "Vo", S::Left), W({{1, 2}, {20, 2}}),
        R({8, 2}, {8, 7}, "R3"), W({{8, 7}, {8, 8}}), Opto({8, 8}, {8, 14}, "U2"),
        W({{8, 8}, {4, 8}}), R({4, 8}, {4, 14}, "R4", {}, S::Left), W({{4, 14}, {8, 14}}),
        W({{8, 14}, {8, 16}}), U431({8, 16}, kMirror), W({{8, 20}, {8, 22}}), Gnd({8, 22}),
        R({20, 2}, {20, 8}, "R1"), W({{20, 8}, {20, 13}}), R({20, 13}, {20, 19}, "R2"), Gnd({20, 19}),
        W({{10, 18}, {16, 18}, {16, 11}, {20, 11}}),
    }},
    // Comparator, Vo divided by R1/R2 against VREF through R3, R4 10M hysteresis.
    {"uvp-comparator",
    Join({DividerInputs("Vo", "R3"),
          {W({{18, 10}, {25, 10}}), Port({25, 10}, "UVP", S::Right),
           W({{21, 10}, {21, 4}}), R({21, 4}, {15, 4}, "R4", "10M"), W({{15, 4}, {8, 4}, {8, 9}})}})},
    // R1 (VREF) and R2 (Vo) at the inverting input; R4 from VREF over R3 to ground at the other;
    //    R5 1M hysteresis.
    {"uvp-comparator-two-dividers",
    {
        Port({1, 4}, "Vo", S::Left), R({1, 4}, {6, 4}, "R2"), W({{6, 4}, {10, 4}, {10, 9}, {12, 9}}),
        Port({1, 7}, "VREF", S::Left), R({1, 7}, {6, 7}, "R1"), W({{6, 7}, {10, 7}}),
        Amp({12, 9}, kMinusTop),
        Port({1, 14}, "VREF", S::Left), R({1, 14}, {6, 14}, "R4"), W({{6, 14}, {10, 14}, {10, 11}, {12, 11}}),
        R({8, 14}, {8, 19}, "R3", {}, S::Left), Gnd({8, 19}),
        W({{18, 10}, {25, 10}}), Port({25, 10}, "UVP", S::Right),
        W({{21, 10}, {21, 17}}), R({21, 17}, {15, 17}, "R5", "1M", S::Below), W({{15, 17}, {10, 17}, {10, 14}}),
    }},
    // 431 with R1/R2 from Vo, pull-up R3 from Vo; its cathode is UVP.
    {"uvp-431",
    {
        Port({1, 2}, "Vo", S::Left), W({{1, 2}, {14, 2}}),
        R({14, 2}, {14, 8}, "R3"), W({{14, 8}, {14, 11}}), W({{14, 9}, {22, 9}}), Port({22, 9}, "UVP", S::Right),
        U431({14, 11}), W({{14, 15}, {14, 17}}), Gnd({14, 17}),
        R({5, 2}, {5, 9}, "R1", {}, S::Left), W({{5, 9}, {5, 11}}), R({5, 11}, {5, 17}, "R2", {}, S::Left), Gnd({5, 17}),
        W({{5, 10}, {9, 10}, {9, 13}, {12, 13}}),
    }},
    // Comparator, VI divided by R1/R2 against VREF through R4; R3 and D1 pull the divider down while running.
    {"input-ovp-comparator",
    Join({DividerInputs("VI", "R4"),
          {W({{18, 10}, {26, 10}}), Port({26, 10}, "OFF", S::Right),
           W({{8, 9}, {8, 4}}), R({8, 4}, {13, 4}, "R3"), W({{13, 4}, {22, 4}}),
           D({22, 4}, {22, 8}, "D1"), Mark({20.8, 6}, "VD1", S::Left), W({{22, 8}, {22, 10}})}})},
    // 431 senses VI through R1/R2 and switches the PNP Q1; Q1 feeds the divider through D1, R5 and OFF through D2.
    {"input-ovp-431-pnp",
    {
        Port({1, 2}, "VI", S::Left), W({{1, 2}, {4, 2}}), R({4, 2}, {4, 8}, "R1", {}, S::Left), W({{4, 8}, {4, 12}}),
        R({4, 12}, {4, 18}, "R2", {}, S::Left), Gnd({4, 18}),
        W({{4, 10}, {8, 10}, {8, 15}, {11, 15}}),
        Port({8, 1}, "VCC", S::Left), W({{8, 1}, {19, 1}}),
        R({13, 1}, {13, 6}, "R3"), R({13, 6}, {13, 11}, "R4"), W({{13, 11}, {13, 13}}), W({{13, 6}, {17, 6}}),
        U431({13, 13}), W({{13, 17}, {13, 18}}), Gnd({13, 18}),
        Pnp({17, 6}, "Q1"), W({{19, 4}, {19, 1}}), W({{19, 8}, {19, 10}}),
        W({{19, 9}, {21, 9}}), D({21, 9}, {25, 9}, "D2"), Port({25, 9}, "OFF", S::Right),
        D({19, 10}, {19, 14}, "D1"), W({{19, 14}, {19, 20}}), R({19, 20}, {13, 20}, "R5", {}, S::Below),
        W({{13, 20}, {8, 20}, {8, 15}}),
    }},
    // VI through R4 (R3 to ground) at −, VREF through R1 (R2 to ground) at +; D1 and R5 pull the VREF node
    //     down while the output is low; D2 pulls VOFF down with it.
    {"input-ovp-comparator-two-dividers",
    Join({ComparatorInputs("VI", "R4", "R3", R({1, 17}, {5, 17}, "R1"), "R2"), DiodeHysteresis("R5", true, true),
          {W({{17, 10}, {20, 10}}), D({24, 10}, {20, 10}, "D2"), Port({24, 10}, "VOFF", S::Right)}})},
    // The network of input-ovp-comparator-two-dividers with both diodes reversed: the high output VOH feeds the VREF node.
    {"input-ovp-comparator-voh",
    Join({ComparatorInputs("VI", "R4", "R3", R({1, 17}, {5, 17}, "R1"), "R2"), DiodeHysteresis("R5", false, true),
          {Mark({18, 9.4}, "VOH", S::Above), W({{17, 10}, {20, 10}}), D({20, 10}, {24, 10}, "D2"),
           Port({24, 10}, "VOFF", S::Right)}})},
    // 431 U1 senses VI through R5/R4 and turns the series switch Q2 (R6, R7) off;
    //     Q1, driven from Vo through R1/R2, puts R3 across R4 while Vo is on.
    {"input-ovp-431-switch",
    {
        Port({1, 2}, "VI", S::Left), W({{1, 2}, {4, 2}}), R({4, 2}, {4, 9}, "R5", {}, S::Left), W({{4, 9}, {4, 13}}),
        R({4, 13}, {4, 19}, "R4", {}, S::Left), Gnd({4, 19}),
        W({{4, 11}, {11, 11}, {11, 14}, {13, 14}}),
        R({8, 11}, {8, 17}, "R3"), Npn({10, 19}, "Q1", kMirror), W({{8, 21}, {8, 22}}), Gnd({8, 22}),
        Port({10, 1}, "VCC", S::Left), W({{10, 1}, {21, 1}}),
        R({15, 1}, {15, 6}, "R6"), R({15, 6}, {15, 12}, "R7"), W({{15, 6}, {19, 6}}),
        U431({15, 12}), W({{15, 16}, {15, 17}}), Gnd({15, 17}),
        Npn({19, 6}, "Q2"), W({{21, 4}, {21, 1}}), W({{21, 8}, {21, 10}, {25, 10}}), Port({25, 10}, "Vo", S::Right),
        R({23, 10}, {23, 15}, "R1"), W({{23, 15}, {23, 19}, {10, 19}}),
        R({12, 19}, {12, 24}, "R2"), Gnd({12, 24}),
    }},
    // 431 senses VI through R3/R2, R4 feeds it; Q1, driven through R5/R6 while the 431 is off,
    //     puts R1 across R2.
    {"input-uvp-431-switch",
    {
        Port({1, 2}, "VI", S::Left), W({{1, 2}, {4, 2}}), R({4, 2}, {4, 9}, "R3", {}, S::Left), W({{4, 9}, {4, 13}}),
        R({4, 13}, {4, 19}, "R2", {}, S::Left), Gnd({4, 19}),
        W({{4, 11}, {13, 11}}),
        Port({15, 1}, "VCC", S::Above), R({15, 1}, {15, 7}, "R4"), W({{15, 7}, {15, 9}}),
        W({{15, 8}, {24, 8}}), Port({24, 8}, "OFF", S::Right),
        U431({15, 9}), W({{15, 13}, {15, 14}}), Gnd({15, 14}),
        R({8, 11}, {8, 16}, "R1", {}, S::Left), Npn({10, 18}, "Q1", kMirror), W({{8, 20}, {8, 21}}), Gnd({8, 21}),
        W({{10, 18}, {13, 18}}), R({13, 18}, {13, 23}, "R6", {}, S::Left), Gnd({13, 23}),
        R({13, 18}, {18, 18}, "R5", {}, S::Below), W({{18, 18}, {20, 18}, {20, 8}}),
    }},
    // VI through R2 (R3 to ground) at −, VREF through R1 at +; R4 and D1 pull the VREF node down while
    //     the output is low.
    {"input-uvp-comparator",
    Join({ComparatorInputs("VI", "R2", "R3", R({1, 17}, {5, 17}, "R1"), ""), DiodeHysteresis("R4", true, true),
          {W({{17, 10}, {24, 10}}), Port({24, 10}, "OFF", S::Right)}})},
    // VI through R1 (R2 to ground) at −, VREF through R3 (R4 to ground) at +; R5 to the point that R6 2K
    //     ties to the output and the zener Z3 clamps, so a high output raises the reference node and holds itself.
    {"input-uvp-comparator-zener",
    Join({ComparatorInputs("VI", "R1", "R2", R({1, 17}, {5, 17}, "R3"), "R4"),
          {R({9, 17}, {14, 17}, "R5", {}, S::Below), W({{14, 17}, {21, 17}}),
           W({{17, 10}, {25, 10}}), Port({25, 10}, "OFF", S::Right),
           R({21, 10}, {21, 17}, "R6", "2K"), Z({21, 22}, {21, 17}, "Z3", "6.2V"), Gnd({21, 22})}})},
    // VPFC through R1 (R2 to ground) at −, VREF over R3/R4 at +; R5 and D1 hysteresis, D2 to OFF.
    {"pfc-ovp",
    Join({ComparatorInputs("VPFC", "R1", "R2", R({1, 17}, {5, 17}, "R3"), "R4"), DiodeHysteresis("R5", true, true),
          {W({{17, 10}, {20, 10}}), D({24, 10}, {20, 10}, "D2"), Port({24, 10}, "OFF", S::Right)}})},
    // The network of pfc-ovp; the output drives Q1 through R6/R7 10K, its collector is OFF.
    {"pfc-uvp",
    Join({ComparatorInputs("VPFC", "R1", "R2", R({1, 17}, {5, 17}, "R3"), "R4"), DiodeHysteresis("R5", true, true),
          {W({{17, 10}, {21, 10}}), R({21, 10}, {21, 15}, "R6", "10K"), R({21, 15}, {21, 20}, "R7", "10K"),
           Gnd({21, 20}), W({{21, 15}, {24, 15}}), Npn({24, 15}, "Q1"), W({{26, 17}, {26, 18}}), Gnd({26, 18}),
           W({{26, 13}, {26, 8}}), Port({26, 8}, "OFF", S::Above)}})},
    // Bridge on VREF, R3/R1 at −, RT/R2 at +; D1 and R4 from the output into the RT node, D2 to VOFF.
    {"over-temperature-bridge",
    Join({ComparatorInputs("VREF", "R3", "R1", RT({1, 17}, {5, 17}), "R2"), DiodeHysteresis("R4", false, false),
          {W({{17, 10}, {20, 10}}), D({20, 10}, {24, 10}, "D2"), Port({24, 10}, "VOFF", S::Right)}})},
    // RT and R1 from VDD over R2 at +; the amplifier drives Q1 through R5 (Z1 clamps its base), Q1 drives
    //     the PNP Q2 through R6; VFAN returns to − through R4 with R3 to ground.
    {"fan-amplifier",
    {
        Port({2, 1}, "VDD", S::Above), W({{2, 1}, {24, 1}}),
        RT({4, 1}, {4, 6}), R({4, 6}, {4, 10}, "R1", {}, S::Left), W({{4, 10}, {4, 12}}),
        R({4, 12}, {4, 17}, "R2", {}, S::Left), Gnd({4, 17}),
        W({{4, 11}, {9, 11}}), Amp({9, 11}),
        W({{9, 13}, {7, 13}, {7, 20}}), R({7, 20}, {7, 25}, "R3", {}, S::Left), Gnd({7, 25}),
        R({7, 20}, {12, 20}, "R4", {}, S::Below), W({{12, 20}, {24, 20}, {24, 7}}),
        R({15, 12}, {18, 12}, "R5"), Z({18, 17}, {18, 12}, "Z1", {}, S::Left), Gnd({18, 17}),
        W({{18, 12}, {19, 12}}), Npn({19, 12}, "Q1"), W({{21, 14}, {21, 15}}), Gnd({21, 15}),
        R({21, 10}, {21, 5}, "R6", {}, S::Left), W({{21, 5}, {22, 5}}),
        Pnp({22, 5}, "Q2"), W({{24, 3}, {24, 1}}),
        W({{24, 14}, {27, 14}}), Port({27, 14}, "VFAN", S::Right),
    }},
    // Series pass transistor Q1 from VI, its base held by Z1 that R1 feeds.
    {"auxiliary-series-pass",
    {
        Port({1, 3}, "VI", S::Left), W({{1, 3}, {16, 3}}),
        R({8, 3}, {8, 10}, "R1", {}, S::Left), W({{8, 10}, {14, 10}}),
        Z({8, 17}, {8, 10}, "Z1", {}, S::Left), Mark({9.2, 13.5}, "Vz", S::Right), Gnd({8, 17}),
        Npn({14, 10}, "Q1"), Mark({12, 10.6}, "VQBE", S::Below),
        W({{16, 8}, {16, 3}}), W({{16, 12}, {16, 14}, {24, 14}}), Port({24, 14}, "Vo", S::Right),
    }},
    };
    return drawings;
}

}  // namespace

const Schematic* FindDrawing(std::string_view key) {
    for (const Drawing& d : Drawings())
        if (d.key == key) return &d.schematic;
    return nullptr;
}

std::vector<std::string_view> DrawingKeys() {
    std::vector<std::string_view> keys;
    for (const Drawing& d : Drawings()) keys.push_back(d.key);
    return keys;
}

const Schematic& SchematicOfPicture(int picture) {
    const variants::PlacedVariant* v = variants::VariantAtPicture(picture);
    const Schematic* drawing = v ? FindDrawing(v->record->drawing) : nullptr;
    if (!drawing) throw std::out_of_range("no schematic for picture " + std::to_string(picture));
    return *drawing;
}

}  // namespace zerandi::pictures
