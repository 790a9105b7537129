#include "schematics.h"

#include <array>
#include <stdexcept>

namespace zerandi::pictures {

namespace {

using S = Side;

const std::array<Schematic, 23> kSchematics{{
    // 1: shunt reference fed through R1 from VCC, reference pin on the cathode.
    {
        Port({10, 2}, "VCC", S::Above), R({10, 2}, {10, 8}, "R1"),
        W({{10, 8}, {10, 12}}), W({{10, 10}, {20, 10}}), Port({20, 10}, "Vo", S::Right),
        U431({10, 12}), W({{8, 14}, {6, 14}, {6, 10}, {10, 10}}),
        W({{10, 16}, {10, 18}}), Gnd({10, 18}),
    },
    // 2: R3 biases the base of the emitter follower Q1; the 431 holds it; R1/R2 set Vo.
    {
        Port({4, 3}, "VCC", S::Left), W({{4, 3}, {16, 3}}),
        R({8, 3}, {8, 10}, "R3"), W({{8, 10}, {8, 14}}), W({{8, 11}, {14, 11}}),
        Npn({14, 11}, "Q1"), W({{16, 9}, {16, 3}}),
        W({{16, 13}, {16, 16}, {27, 16}}), Port({27, 16}, "Vo", S::Right),
        R({22, 16}, {22, 22}, "R1"), W({{22, 22}, {22, 24}}), R({22, 24}, {22, 30}, "R2"), Gnd({22, 30}),
        U431({8, 14}, kMirror), W({{10, 16}, {12, 16}, {12, 23}, {22, 23}}),
        W({{8, 18}, {8, 20}}), Gnd({8, 20}),
    },
    // 3: 431 fed through R3 from VCC, R1/R2 set Vo.
    {
        Port({10, 2}, "VCC", S::Above), R({10, 2}, {10, 8}, "R3"),
        W({{10, 8}, {10, 14}}), W({{10, 10}, {24, 10}}), Port({24, 10}, "Vo", S::Right),
        R({18, 10}, {18, 15}, "R1"), W({{18, 15}, {18, 17}}), R({18, 17}, {18, 23}, "R2"), Gnd({18, 23}),
        U431({10, 14}, kMirror), W({{12, 16}, {18, 16}}),
        W({{10, 18}, {10, 20}}), Gnd({10, 20}),
    },
    // 4: Z1 and the opto-coupler LED (1K across it) in series with 100R.
    {
        Port({10, 2}, "Vo", S::Above), Z({10, 9}, {10, 2}, "Z1"),
        W({{10, 9}, {10, 11}}), Opto({10, 11}, {10, 16}),
        W({{10, 11}, {5, 11}}), R({5, 11}, {5, 16}, "R1", "1K", S::Left), W({{5, 16}, {10, 16}}),
        R({10, 16}, {10, 22}, "R2", "100R"), Gnd({10, 22}),
    },
    // 5: comparator, Vo divided by R1/R2 against VREF through R3, D1 latches the divider.
    {
        Port({6, 2}, "Vo", S::Above), R({6, 2}, {6, 9}, "R1", {}, S::Left), W({{6, 9}, {6, 11}}),
        R({6, 11}, {6, 17}, "R2", {}, S::Left), Gnd({6, 17}),
        W({{6, 10}, {14, 10}}), Amp({14, 10}),
        Port({11, 20}, "VREF", S::Below), R({11, 20}, {11, 14}, "R3"), W({{11, 14}, {11, 12}, {14, 12}}),
        W({{20, 11}, {27, 11}}), Port({27, 11}, "OVP", S::Right),
        W({{23, 11}, {23, 5}}), D({23, 5}, {15, 5}, "D1"), W({{15, 5}, {10, 5}, {10, 10}}),
    },
    // 6: Z1 with 100R to ground, R2/R3 set the voltage that turns Q1 on.
    {
        Port({8, 2}, "Vo", S::Above), Z({8, 9}, {8, 2}, "Z1"), W({{8, 9}, {8, 11}}),
        W({{8, 10}, {3, 10}}), R({3, 10}, {3, 17}, "R1", "100R", S::Left), Gnd({3, 17}),
        R({8, 11}, {8, 16}, "R2"), W({{8, 16}, {8, 18}}), R({8, 18}, {8, 23}, "R3"), Gnd({8, 23}),
        W({{8, 17}, {13, 17}}), Npn({13, 17}, "Q1"), W({{15, 19}, {15, 23}}), Gnd({15, 23}),
        W({{15, 15}, {15, 12}, {22, 12}}), Port({22, 12}, "OVP", S::Right),
    },
    // 7: 431 with R1/R2 from Vo drives the opto-coupler LED through R3, R4 across the LED.
    {
        Port({3, 2}, "Vo", S::Left), W({{3, 2}, {20, 2}}),
        R({8, 2}, {8, 9}, "R3", {}, S::Left), Opto({8, 9}, {8, 14}),
        W({{8, 9}, {3, 9}}), R({3, 9}, {3, 14}, "R4", {}, S::Left), W({{3, 14}, {8, 14}}),
        W({{8, 14}, {8, 16}}), U431({8, 16}, kMirror), W({{8, 20}, {8, 22}}), Gnd({8, 22}),
        R({20, 2}, {20, 15}, "R1"), W({{20, 15}, {20, 19}}), R({20, 19}, {20, 25}, "R2"), Gnd({20, 25}),
        W({{10, 18}, {20, 18}}),
    },
    // 8: comparator, Vo divided by R1/R2 against VREF through R3, R4 10M hysteresis.
    {
        Port({6, 2}, "Vo", S::Above), R({6, 2}, {6, 9}, "R1", {}, S::Left), W({{6, 9}, {6, 11}}),
        R({6, 11}, {6, 17}, "R2", {}, S::Left), Gnd({6, 17}),
        W({{6, 10}, {14, 10}}), Amp({14, 10}),
        Port({11, 20}, "VREF", S::Below), R({11, 20}, {11, 14}, "R3"), W({{11, 14}, {11, 12}, {14, 12}}),
        W({{20, 11}, {27, 11}}), Port({27, 11}, "UVP", S::Right),
        W({{23, 11}, {23, 5}}), R({23, 5}, {15, 5}, "R4", "10M"), W({{15, 5}, {10, 5}, {10, 10}}),
    },
    // 9: R1 (VREF) and R2 (Vo) at the inverting input; R4 from VREF over R3 to ground at the other;
    //    R5 1M hysteresis.
    {
        Port({10, 3}, "VREF", S::Above), R({10, 3}, {10, 12}, "R1"),
        Port({4, 12}, "Vo", S::Left), R({4, 12}, {9, 12}, "R2"), W({{9, 12}, {16, 12}}),
        Amp({16, 12}, kMinusTop),
        Port({5, 17}, "VREF", S::Left), R({5, 17}, {12, 17}, "R4"), W({{16, 14}, {13, 14}, {13, 17}, {12, 17}}),
        R({13, 17}, {13, 23}, "R3", {}, S::Left), Gnd({13, 23}),
        W({{22, 13}, {29, 13}}), Port({29, 13}, "UVP", S::Right),
        W({{25, 13}, {25, 20}}), R({25, 20}, {17, 20}, "R5", "1M", S::Below), W({{17, 20}, {15, 20}, {15, 14}}),
    },
    // 10: 431 with R1/R2 from Vo, pull-up R3; its cathode is UVP.
    {
        Port({3, 2}, "Vo", S::Left), W({{3, 2}, {18, 2}}),
        R({9, 2}, {9, 8}, "R3"), W({{9, 8}, {9, 10}}), W({{9, 9}, {3, 9}}), Port({3, 9}, "UVP", S::Left),
        U431({9, 10}, kMirror), W({{9, 14}, {9, 16}}), Gnd({9, 16}),
        R({18, 2}, {18, 10}, "R1"), W({{18, 10}, {18, 14}}), R({18, 14}, {18, 20}, "R2"), Gnd({18, 20}),
        W({{11, 12}, {18, 12}}),
    },
    // 11: comparator, VI divided by R1/R2 against VREF through R4; R3 and D1 pull the divider down while running.
    {
        Port({6, 2}, "VI", S::Above), R({6, 2}, {6, 9}, "R1", {}, S::Left), W({{6, 9}, {6, 11}}),
        R({6, 11}, {6, 17}, "R2", {}, S::Left), Gnd({6, 17}),
        W({{6, 10}, {16, 10}}), Amp({16, 10}),
        Port({13, 20}, "VREF", S::Below), R({13, 20}, {13, 14}, "R4"), W({{13, 14}, {13, 12}, {16, 12}}),
        W({{22, 11}, {29, 11}}), Port({29, 11}, "OFF", S::Right),
        W({{10, 10}, {10, 5}}), R({10, 5}, {17, 5}, "R3"), D({17, 5}, {24, 5}, "D1"), W({{24, 5}, {25, 5}, {25, 11}}),
    },
    // 12: 431 senses VI through R1/R2 and switches the PNP Q1; Q1 feeds the divider through D1, R5 and OFF through D2.
    {
        Port({4, 2}, "VI", S::Above), R({4, 2}, {4, 10}, "R1", {}, S::Left), W({{4, 10}, {4, 14}}),
        R({4, 14}, {4, 21}, "R2", {}, S::Left), Gnd({4, 21}),
        W({{4, 12}, {9, 12}, {9, 17}, {12, 17}}),
        Port({10, 3}, "VCC", S::Left), W({{10, 3}, {20, 3}}),
        R({14, 3}, {14, 9}, "R3"), R({14, 9}, {14, 15}, "R4"), W({{14, 9}, {18, 9}}),
        U431({14, 15}), W({{14, 19}, {14, 20}}), Gnd({14, 20}),
        Pnp({18, 9}, "Q1"), W({{20, 7}, {20, 3}}), W({{20, 11}, {20, 15}}),
        W({{20, 13}, {23, 13}}), D({23, 13}, {29, 13}, "D2"), Port({29, 13}, "OFF", S::Right),
        D({20, 15}, {20, 21}, "D1"), W({{20, 21}, {20, 24}}), R({20, 24}, {12, 24}, "R5", {}, S::Below),
        W({{12, 24}, {9, 24}, {9, 17}}),
    },
    // 13: VREF through R1 (R2 to ground) at +, VI through R4 (R3 to ground) at −; D1 and R5 pull the VREF node down.
    {
        Port({4, 8}, "VI", S::Left), R({4, 8}, {9, 8}, "R4"), W({{9, 8}, {14, 8}, {14, 10}, {16, 10}}),
        R({10, 8}, {10, 14}, "R3", {}, S::Left), Gnd({10, 14}),
        Amp({16, 10}, kMinusTop | kPowered), Port({19, 8}, "VCC", S::Above), Gnd({19, 14}),
        Port({4, 18}, "VREF", S::Left), R({4, 18}, {11, 18}, "R1"), W({{11, 18}, {14, 18}, {14, 12}, {16, 12}}),
        R({14, 18}, {14, 24}, "R2"), Gnd({14, 24}),
        R({14, 18}, {20, 18}, "R5", {}, S::Below), D({20, 18}, {25, 18}, "D1", S::Below), W({{25, 18}, {25, 11}}),
        W({{22, 11}, {25, 11}}), D({30, 11}, {25, 11}, "D2"), Port({30, 11}, "VOFF", S::Right),
    },
    // 14: the network of 13 with both diodes reversed.
    {
        Port({4, 8}, "VI", S::Left), R({4, 8}, {9, 8}, "R4"), W({{9, 8}, {14, 8}, {14, 10}, {16, 10}}),
        R({10, 8}, {10, 14}, "R3", {}, S::Left), Gnd({10, 14}),
        Amp({16, 10}, kMinusTop | kPowered), Port({19, 8}, "VCC", S::Above), Gnd({19, 14}),
        Port({4, 18}, "VREF", S::Left), R({4, 18}, {11, 18}, "R1"), W({{11, 18}, {14, 18}, {14, 12}, {16, 12}}),
        R({14, 18}, {14, 24}, "R2"), Gnd({14, 24}),
        R({14, 18}, {20, 18}, "R5", {}, S::Below), D({25, 18}, {20, 18}, "D1", S::Below), W({{25, 18}, {25, 11}}),
        W({{22, 11}, {25, 11}}), D({25, 11}, {30, 11}, "D2"), Port({30, 11}, "VOFF", S::Right),
    },
    // 15: 431 U1 senses VI through R5/R4 and turns the series switch Q2 (R6, R7) off;
    //     Q1, driven from Vo through R1/R2, puts R3 across R4 while Vo is on.
    {
        Port({14, 2}, "VCC", S::Above), W({{14, 2}, {26, 2}}),
        R({18, 2}, {18, 7}, "R6"), W({{18, 7}, {24, 7}}), R({18, 7}, {18, 13}, "R7"),
        Npn({24, 7}, "Q2"), W({{26, 5}, {26, 2}}), W({{26, 9}, {26, 23}}),
        W({{26, 11}, {30, 11}}), Port({30, 11}, "Vo", S::Right),
        U431({18, 13}), W({{18, 17}, {18, 18}}), Gnd({18, 18}),
        Port({6, 2}, "VI", S::Above), R({6, 2}, {6, 12}, "R5", {}, S::Left), W({{6, 12}, {6, 17}}),
        R({6, 17}, {6, 24}, "R4", {}, S::Left), Gnd({6, 24}), W({{6, 15}, {16, 15}}),
        R({10, 15}, {10, 21}, "R3"), Npn({12, 23}, "Q1", kMirror), W({{10, 25}, {10, 27}}), Gnd({10, 27}),
        W({{12, 23}, {14, 23}}), R({14, 23}, {14, 29}, "R2", {}, S::Left), Gnd({14, 29}),
        R({14, 23}, {26, 23}, "R1", {}, S::Below),
    },
    // 16: 431 senses VI through R3/R2, R4 feeds it; Q1, driven through R5/R6 while the 431 is off,
    //     puts R1 across R2.
    {
        Port({6, 2}, "VI", S::Above), R({6, 2}, {6, 12}, "R3", {}, S::Left), W({{6, 12}, {6, 16}}),
        R({6, 16}, {6, 23}, "R2", {}, S::Left), Gnd({6, 23}), W({{6, 14}, {18, 14}}),
        Port({20, 2}, "VCC", S::Above), R({20, 2}, {20, 10}, "R4"), W({{20, 10}, {20, 12}}),
        U431({20, 12}), W({{20, 16}, {20, 17}}), Gnd({20, 17}),
        W({{20, 11}, {28, 11}}), Port({28, 11}, "OFF", S::Right),
        R({12, 14}, {12, 20}, "R1", {}, S::Left), Npn({14, 22}, "Q1", kMirror), W({{12, 24}, {12, 25}}), Gnd({12, 25}),
        W({{14, 22}, {17, 22}}), R({17, 22}, {17, 28}, "R6", {}, S::Left), Gnd({17, 28}),
        R({17, 22}, {25, 22}, "R5", {}, S::Below), W({{25, 22}, {25, 11}}),
    },
    // 17: VREF through R1 at +, VI through R2 (R3 to ground) at −; R4 and D1 pull the VREF node down while running.
    {
        Port({4, 8}, "VI", S::Left), R({4, 8}, {9, 8}, "R2"), W({{9, 8}, {14, 8}, {14, 10}, {16, 10}}),
        R({10, 8}, {10, 14}, "R3", {}, S::Left), Gnd({10, 14}),
        Amp({16, 10}, kMinusTop),
        Port({4, 18}, "VREF", S::Left), R({4, 18}, {11, 18}, "R1"), W({{11, 18}, {14, 18}, {14, 12}, {16, 12}}),
        R({14, 18}, {20, 18}, "R4", {}, S::Below), D({20, 18}, {25, 18}, "D1", S::Below), W({{25, 18}, {25, 11}}),
        W({{22, 11}, {29, 11}}), Port({29, 11}, "OFF", S::Right),
    },
    // 18: VI through R1 (R2 to ground) at −, VREF through R3 (R4 to ground) at +; R5 to the point that R6 2K
    //     ties to the output and the zener Z3 clamps, so a high output raises the reference node and holds itself.
    {
        Port({4, 8}, "VI", S::Left), R({4, 8}, {9, 8}, "R1"), W({{9, 8}, {14, 8}, {14, 10}, {16, 10}}),
        R({10, 8}, {10, 14}, "R2", {}, S::Left), Gnd({10, 14}),
        Amp({16, 10}, kMinusTop),
        Port({4, 18}, "VREF", S::Left), R({4, 18}, {11, 18}, "R3"), W({{11, 18}, {14, 18}, {14, 12}, {16, 12}}),
        R({14, 18}, {14, 24}, "R4"), Gnd({14, 24}),
        R({14, 18}, {21, 18}, "R5", {}, S::Below), W({{21, 18}, {26, 18}}),
        W({{22, 11}, {30, 11}}), Port({30, 11}, "OFF", S::Right),
        R({26, 11}, {26, 18}, "R6", "2K"), Z({26, 24}, {26, 18}, "Z3", "6.2V"), Gnd({26, 24}),
    },
    // 19: VPFC through R1 (R2 to ground) at −, VREF over R3/R4 at +; R5 and D1 hysteresis, D2 to OFF.
    {
        Port({4, 8}, "VPFC", S::Left), R({4, 8}, {9, 8}, "R1"), W({{9, 8}, {14, 8}, {14, 10}, {16, 10}}),
        R({10, 8}, {10, 14}, "R2", {}, S::Left), Gnd({10, 14}),
        Amp({16, 10}, kMinusTop),
        Port({4, 18}, "VREF", S::Left), R({4, 18}, {11, 18}, "R3"), W({{11, 18}, {14, 18}, {14, 12}, {16, 12}}),
        R({14, 18}, {14, 24}, "R4"), Gnd({14, 24}),
        R({14, 18}, {20, 18}, "R5", {}, S::Below), D({20, 18}, {25, 18}, "D1", S::Below), W({{25, 18}, {25, 11}}),
        W({{22, 11}, {25, 11}}), D({30, 11}, {25, 11}, "D2"), Port({30, 11}, "OFF", S::Right),
    },
    // 20: the network of 19; the output drives Q1 through R6/R7 10K, its collector is OFF.
    {
        Port({4, 8}, "VPFC", S::Left), R({4, 8}, {9, 8}, "R1"), W({{9, 8}, {14, 8}, {14, 10}, {16, 10}}),
        R({10, 8}, {10, 14}, "R2", {}, S::Left), Gnd({10, 14}),
        Amp({16, 10}, kMinusTop),
        Port({4, 18}, "VREF", S::Left), R({4, 18}, {11, 18}, "R3"), W({{11, 18}, {14, 18}, {14, 12}, {16, 12}}),
        R({14, 18}, {14, 24}, "R4"), Gnd({14, 24}),
        R({14, 18}, {20, 18}, "R5", {}, S::Below), D({20, 18}, {25, 18}, "D1", S::Below), W({{25, 18}, {25, 11}}),
        W({{22, 11}, {30, 11}}), R({30, 11}, {30, 18}, "R6", "10K", S::Left),
        R({30, 18}, {30, 24}, "R7", "10K", S::Left), Gnd({30, 24}), W({{30, 18}, {32, 18}}),
        Npn({32, 18}, "Q1"), W({{34, 20}, {34, 22}}), Gnd({34, 22}),
        W({{34, 16}, {34, 13}}), Port({34, 13}, "OFF", S::Above),
    },
    // 21: bridge on VREF, R3/R1 at −, RT/R2 at +; D1 and R4 from the output into the RT node, D2 to VOFF.
    {
        Port({12, 2}, "VREF", S::Above), R({12, 2}, {12, 10}, "R3", {}, S::Left), W({{12, 10}, {12, 11}}),
        R({12, 11}, {12, 17}, "R1", {}, S::Left), Gnd({12, 17}), W({{12, 10}, {18, 10}}),
        Amp({18, 10}, kMinusTop),
        Port({4, 21}, "VREF", S::Left), RT({4, 21}, {14, 21}), W({{14, 21}, {16, 21}, {16, 12}, {18, 12}}),
        R({16, 21}, {16, 27}, "R2", {}, S::Left), Gnd({16, 27}),
        R({16, 21}, {22, 21}, "R4", {}, S::Below), D({28, 21}, {22, 21}, "D1", S::Below), W({{28, 21}, {28, 11}}),
        W({{24, 11}, {28, 11}}), D({28, 11}, {34, 11}, "D2"), Port({34, 11}, "VOFF", S::Right),
    },
    // 22: RT and R1 from VDD over R2 at +; the amplifier drives Q1 through R5 (Z1 clamps its base), Q1 drives
    //     the PNP Q2 through R6; VFAN returns to − through R4 with R3 to ground.
    {
        Port({4, 2}, "VDD", S::Above), W({{4, 2}, {29, 2}}),
        RT({4, 2}, {4, 9}), R({4, 9}, {4, 15}, "R1", {}, S::Left), R({4, 15}, {4, 21}, "R2", {}, S::Left), Gnd({4, 21}),
        W({{4, 15}, {9, 15}}), Amp({9, 15}),
        W({{9, 17}, {7, 17}, {7, 24}}), R({7, 24}, {7, 29}, "R3", {}, S::Left), Gnd({7, 29}),
        R({7, 24}, {16, 24}, "R4", {}, S::Below), W({{16, 24}, {29, 24}, {29, 9}}),
        R({15, 16}, {19, 16}, "R5"), W({{19, 16}, {21, 16}}), Z({19, 21}, {19, 16}, "Z1", {}, S::Left), Gnd({19, 21}),
        Npn({21, 16}, "Q1"), W({{23, 18}, {23, 19}}), Gnd({23, 19}),
        W({{23, 14}, {23, 7}}), R({23, 7}, {27, 7}, "R6"),
        Pnp({27, 7}, "Q2"), W({{29, 5}, {29, 2}}),
        W({{29, 12}, {32, 12}}), Port({32, 12}, "VFAN", S::Right),
    },
    // 23: series pass transistor Q1 from VI, its base held by Z1 that R1 feeds.
    {
        Port({3, 4}, "VI", S::Left), W({{3, 4}, {16, 4}}),
        R({8, 4}, {8, 11}, "R1", {}, S::Left), W({{8, 11}, {14, 11}}), Z({8, 18}, {8, 11}, "Z1", {}, S::Left), Gnd({8, 18}),
        Npn({14, 11}, "Q1"), W({{16, 9}, {16, 4}}), W({{16, 13}, {16, 15}, {24, 15}}), Port({24, 15}, "Vo", S::Right),
    },
}};

}  // namespace

const Schematic& SchematicOfPicture(int picture) {
    if (picture < 1 || picture > static_cast<int>(kSchematics.size()))
        throw std::out_of_range("no schematic for picture " + std::to_string(picture));
    return kSchematics[static_cast<std::size_t>(picture - 1)];
}

}  // namespace zerandi::pictures
