/*
 * Keeps the fixed list of SPICE models and subcircuits the netlists may draw on, each with its
 * definition text and a note of what it idealises. The list is built on the first call and kept
 * for the program's life, so string views taken from it stay valid. The netlist writer takes a
 * model only when its name appears as a word in a circuit's elements, and defines each braced name
 * such as {VZ} as a parameter. The three zeners share one subcircuit shape from ZenerDefinition,
 * which varies only the name and the breakdown, given as a number or a braced parameter.
 */
#include "spice_models.h"

#include <deque>
#include <string>

// clang-format off

namespace zerandi::spice {

namespace {

// A zener as a subcircuit (pins anode, cathode): a near-ideal diode and the
// breakdown voltage in series against the cathode, and an ordinary diode forward.
std::string_view ZenerDefinition(std::string_view name, std::string_view breakdown) {
    // A deque never moves its stored strings when it grows, so each view returned earlier keeps
    // pointing at its text. Each call appends a new copy, even for a name already made.
    static std::deque<std::string> texts;  // keeps every definition in place as it grows
    // With a breakdown of 6.2, node m sits 6.2 V above the anode, so D1 conducts once the cathode
    // rises past about 6.2 V above the anode. D2 conducts forward, from anode to cathode. N=0.001
    // makes DIDEAL's own drop almost nothing.
    texts.push_back(".subckt " + std::string(name) + " a k\n"
                    "* zener breaking down sharply at " + std::string(breakdown) + " volts\n"
                    "D1 k m DIDEAL\n"
                    "V1 m a DC " + std::string(breakdown) + "\n"
                    "D2 a k DFWD\n"
                    ".model DIDEAL D(IS=1e-12 N=0.001)\n"
                    ".model DFWD D(IS=1e-14)\n"
                    ".ends " + std::string(name) + "\n");
    return texts.back();
}

}  // namespace

const std::vector<SpiceModel>& SpiceModels() {
    // A two-line idealised note carries its own "* " on the second line, since the header adds "*
    // - " only before the first. ZCOMP at 10 µV of input difference gives 1e5 × 1e-5 = 1, tanh(1)
    // ≈ 0.76, and an output of about 0.88 × vcc. DLED's IS makes IS·exp(1.0 / (2·VT)) come to 1e-6
    // A at 1.0 V. QSENSE's IS sets the collector current at VBE to VSUP / (2·RPULL).
    static const std::vector<SpiceModel> models{
        {"ZCOMP",
         ".subckt ZCOMP inp inn out vcc\n"
         "* behavioural comparator: gain 1e5, push-pull output from 0 V to vcc\n"
         "E1 out 0 VALUE={V(vcc)*0.5*(1+tanh(1e5*V(inp,inn)))}\n"
         ".ends ZCOMP\n",
         "Comparator U1 (ZCOMP): behavioural macro-model with its supply pin, push-pull from 0 V to the supply,\n"
         "* no offset, bias current or delay. Put the vendor's comparator model in its place (an open-collector\n"
         "* part also needs its pull-up)."},
        {"ZOPAMP",
         ".subckt ZOPAMP inp inn out vcc\n"
         "* behavioural op-amp: gain 1e4 x vcc/2, output from 0 V to vcc\n"
         "E1 out 0 VALUE={V(vcc)*0.5*(1+tanh(1e4*V(inp,inn)))}\n"
         ".ends ZOPAMP\n",
         "Op-amp U1 (ZOPAMP): behavioural macro-model with its supply pin, rail to rail, no offset.\n"
         "* Put the vendor's op-amp model in its place."},
        {"Z431",
         ".subckt Z431 ref k a\n"
         "* behavioural 431: the cathode closes to the anode (down to 1 ohm) as ref passes VREF\n"
         "G1 k a VALUE={V(k,a)*0.5*(1+tanh(1e5*(V(ref,a)-VREF)))}\n"
         ".ends Z431\n",
         "431 shunt reference (Z431): behavioural, exactly VREF, no reference-pin current, no minimum\n"
         "* cathode voltage or current. Put the vendor's 431 model in its place."},
        {"DFIX",
         ".subckt DFIX a k\n"
         "* diode with the fixed forward drop VD1: a near-ideal diode and VD1 in series\n"
         "D1 a m DIDEAL\n"
         "V1 m k DC {VD1}\n"
         ".model DIDEAL D(IS=1e-12 N=0.001)\n"
         ".ends DFIX\n",
         "Diodes D1, D2 (DFIX): a fixed forward drop VD1, as the formulas take it. Put the real diode's model\n"
         "* (a 1N4148 or a Schottky) in their place to see the drop move with current and temperature."},
        {"ZVZ", ZenerDefinition("ZVZ", "{VZ}"),
         "Zener (ZVZ): breaks down sharply at Vz. Put the vendor's zener model in its place."},
        {"ZV62", ZenerDefinition("ZV62", "6.2"),
         "Zener Z3 (ZV62): breaks down sharply at 6.2 V. Put the vendor's zener model in its place."},
        {"ZVCLAMP", ZenerDefinition("ZVCLAMP", "{VZ1}"),
         "Clamp zener Z1 (ZVCLAMP): breaks down sharply at VZ1. Put the vendor's zener model in its place."},
        {"DLED", ".model DLED D(IS={1e-6/exp(1/(2*VT))} N=2)\n",
         "Opto-coupler LED (DLED): conducts 1 uA at 1.0 V. Put the opto-coupler's model in its place."},
        {"QSW", ".model QSW NPN(BF=1000 BR=1000)\n",
         "NPN switches (QSW): beta 1000, negligible saturation voltage. Put the vendor's model in their place."},
        {"QPSW", ".model QPSW PNP(BF=1000 BR=1000)\n",
         "PNP switches (QPSW): beta 1000, negligible saturation voltage. Put the vendor's model in their place."},
        {"QSENSE", ".model QSENSE NPN(BF=1e5 BR=1000 IS={VSUP/(2*RPULL)/exp(VBE/VT)})\n",
         "Q1 (QSENSE): conducts half the pull-up's current at VBE, beta 1e5. Put the vendor's model in its place."},
        {"QPASS", ".model QPASS NPN(BF=1e5 IS={(VZ-VQBE)/RLOAD/exp(VQBE/VT)})\n",
         "Q1 (QPASS): VBE equals VQBE at the load current, beta 1e5. Put the vendor's model in its place."},
    };
    // The netlist writes the models it uses, and their idealised notes, in this order.
    return models;
}

}  // namespace zerandi::spice
