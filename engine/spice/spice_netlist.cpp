#include "spice_netlist.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "engine/catalogue.h"
#include "engine/report.h"
#include "engine/symbols.h"
#include "spice_circuits.h"
#include "spice_models.h"

namespace zerandi::spice {

namespace {

// Points of a sweep from its low to its high end. The measures interpolate
// between points, so the trip is found far more finely than a step.
constexpr int kSweepSteps = 8000;

// The least span of a voltage sweep either side of its points, in volts.
constexpr double kLeastSweepSpan = 0.001;

// The thermal voltage at 27 C, the simulator's default temperature.
constexpr double kThermalVoltage = 0.025864;

// Sweep limits and steps: six digits are plenty.
std::string Short(double x) {
    std::array<char, 32> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::general, 6);
    if (error != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::string Number(double x) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    if (error != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

enum class Spread { None, Relative, Absolute };

// A parameter that takes a design value, and how its tolerance is written:
// relative as NAME_tol (a fraction), absolute as NAME_dev (in its unit).
struct DesignParam {
    std::string_view name;
    Symbol symbol;
    Spread spread;
};

// clang-format off
constexpr std::array<DesignParam, 17> kDesignParams{{
    {"VREF", Symbol::VREF, Spread::Relative},
    {"R1", Symbol::R1, Spread::Relative}, {"R2", Symbol::R2, Spread::Relative},
    {"R3", Symbol::R3, Spread::Relative}, {"R4", Symbol::R4, Spread::Relative},
    {"R5", Symbol::R5, Spread::Relative}, {"R6", Symbol::R6, Spread::Relative},
    {"R7", Symbol::R7, Spread::Relative},
    {"RT", Symbol::RT, Spread::None},
    {"VZ", Symbol::Vz, Spread::Absolute},
    {"VBE", Symbol::VBE, Spread::Absolute}, {"VQBE", Symbol::VQBE, Spread::Absolute},
    {"VD1", Symbol::VD1, Spread::Absolute},
    {"VCC", Symbol::VCCmax, Spread::None}, {"VOH", Symbol::VOH, Spread::None},
    {"VOFF", Symbol::VOFF, Spread::None}, {"VDD", Symbol::VDD, Spread::None},
}};
// clang-format on

const DesignParam* FindDesignParam(std::string_view name) {
    for (const DesignParam& p : kDesignParams)
        if (p.name == name) return &p;
    return nullptr;
}

double SpreadOf(const DesignParam& p, const NetlistRequest& r, const SymbolValues& values) {
    switch (p.spread) {
    case Spread::None: return 0;
    case Spread::Relative:
        if (p.symbol == Symbol::VREF) return At(values, Symbol::a);
        return r.tolerances.ResistorTolerancePercent(static_cast<int>(p.symbol) - static_cast<int>(Symbol::R1) + 1) /
               100;
    case Spread::Absolute:
        if (p.symbol == Symbol::Vz) return (At(values, Symbol::Vzmax) - At(values, Symbol::Vzmin)) / 2;
        if (p.symbol == Symbol::VD1) return r.tolerances.diodeDropSpread;
        return r.tolerances.vbeSpread;
    }
    return 0;
}

bool IsPartDefault(const SpiceCircuit& circuit, std::string_view name) {
    return std::any_of(circuit.parts.begin(), circuit.parts.end(),
                       [&](const PartDefault& d) { return d.name == name; });
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Names inside {…} of netlist text.
void CollectParams(std::string_view text, std::set<std::string>& names) {
    std::size_t open = text.find('{');
    while (open != std::string_view::npos) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) return;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        for (std::size_t i = 0; i < inside.size();) {
            if (!IsIdentifierChar(inside[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < inside.size() && IsIdentifierChar(inside[j])) ++j;
            names.emplace(inside.substr(i, j - i));
            i = j;
        }
        open = text.find('{', close);
    }
}

bool NamesWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool startOk = at == 0 || !IsIdentifierChar(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool endOk = end == text.size() || !IsIdentifierChar(text[end]);
        if (startOk && endOk) return true;
    }
    return false;
}

// Comment lines: "* " before every line of the text.
std::string Commented(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out += "* ";
        out += text.substr(0, end);
        out += '\n';
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return out;
}

struct SweepRange {
    double low, high, step;
};

// From below the lowest point to well above the highest, the input starting
// and ending where the detector has one state only. A resistance sweep stays
// above zero.
SweepRange RangeOf(const SpiceCircuit& circuit, const Calculation& calc, double vref) {
    double lowest = INFINITY, highest = -INFINITY;
    for (const PointValues& p : calc.points) {
        if (circuit.swept == "RT" && p.centre <= 0) continue;  // a latching design has no such point
        lowest = std::min(lowest, p.centre);
        highest = std::max(highest, p.centre);
    }
    SweepRange r{};
    if (circuit.swept == "RT") {
        r.low = lowest / 10;
        r.high = highest * 2;
    } else {
        const double scale = std::max({std::abs(lowest), std::abs(highest), vref, kLeastSweepSpan});
        r.low = lowest > 0 ? 0 : lowest - scale;
        r.high = highest + scale;
    }
    r.step = (r.high - r.low) / kSweepSteps;
    return r;
}

// The comparator or switch supply: above everything the circuit watches.
double SupplyDefault(const Calculation& calc) {
    double highest = 0;
    for (const PointValues& p : calc.points) highest = std::max(highest, p.centre);
    return std::max(12.0, std::ceil(2 * highest));
}

// The value of a parameter for the trip levels: design values, part defaults
// and the supply.
double LevelOf(const Level& level, const SymbolValues& values, double supply) {
    if (level.param.empty()) return level.value;
    if (level.param == "VSUP") return level.value * supply;
    const DesignParam* p = FindDesignParam(level.param);
    return p ? level.value * At(values, p->symbol) : level.value;
}

std::string Heading(const NetlistRequest& r) {
    return SchematicHeading(r.family, r.variant) + " (" + std::to_string(r.family) + "-" +
           std::to_string(r.variant) + ")";
}

void WriteHeader(std::string& out, const NetlistRequest& r, const SpiceCircuit& circuit,
                 const std::vector<const SpiceModel*>& models) {
    out += "* " + Heading(r) + ": the drawn circuit with the design's values\n";
    out += "* Runs in ngspice as it stands (ngspice -b FILE); the circuit uses standard SPICE syntax, and\n";
    out += "* everything ngspice-only stays inside .control, so other SPICE programs read it as far as they can.\n";
    out += "*\n* Idealised, as the calculator's formulas are:\n";
    for (const SpiceModel* m : models) out += "* - " + std::string(m->idealised) + "\n";
    out += circuit.notes;
    out += "* Supplies and resistors are exact; their tolerances are parameters below.\n*\n";
}

void WriteDefaults(std::string& out, const SpiceCircuit& circuit, const std::set<std::string>& used, double supply) {
    out += "* Parts the calculator has no field for: stated defaults, edit them here.\n";
    if (used.contains("VSUP")) out += ".param VSUP=" + Number(supply) + "  ; supply of the comparator or switch, volts\n";
    for (const PartDefault& part : circuit.parts)
        out += ".param " + std::string(part.name) + "=" + std::string(part.value) + "  ; " + std::string(part.why) + "\n";
    if (used.contains("RPULL") && !IsPartDefault(circuit, "RPULL")) out += ".param RPULL=10k  ; pull-up resistor\n";
    if (used.contains("RLOAD") && !IsPartDefault(circuit, "RLOAD")) out += ".param RLOAD=10k  ; load resistor\n";
    if (used.contains("VT"))
        out += ".param VT=" + Number(kThermalVoltage) + "  ; thermal voltage at 27 C, for the models below\n";
    out += "*\n";
}

void WriteDesignValues(std::string& out, const NetlistRequest& r, const SpiceCircuit& circuit,
                       const std::set<std::string>& used, const SymbolValues& values) {
    out += "* The design's values: NAME_nom is the nominal value, NAME_tol its tolerance as a fraction,\n";
    out += "* NAME_dev its spread in volts. The circuit uses NAME, the nominal value.\n";
    for (const DesignParam& p : kDesignParams) {
        const std::string name(p.name);
        if (!used.contains(name)) continue;
        if (IsPartDefault(circuit, p.name)) continue;  // the drawing's part of that name has no field here
        const double spread = SpreadOf(p, r, values);
        out += ".param " + name + "_nom=" + Number(At(values, p.symbol));
        if (p.spread == Spread::Relative) out += " " + name + "_tol=" + Number(spread);
        if (p.spread == Spread::Absolute) out += " " + name + "_dev=" + Number(spread);
        out += "\n.param " + name + "={" + name + "_nom}\n";
    }
    out += "*\n";
}

// The commented Monte Carlo form: every toleranced resistor and VREF drawn
// anew on each pass.
void WriteMonteCarlo(std::string& out, const NetlistRequest& r, const SpiceCircuit& circuit,
                     const std::set<std::string>& used, const SymbolValues& values, const std::string& analysis) {
    std::string block;
    block += ".control\n";
    block += "define agauss(nom, avar, sig) (nom + avar/sig * sgauss(0))\n";
    block += "define aunif(nom, avar) (nom + avar * sunif(0))\n";
    block += "let run = 0\n";
    block += "dowhile run < 100\n";
    for (const DesignParam& p : kDesignParams) {
        const std::string name(p.name);
        if (!used.contains(name) || p.spread != Spread::Relative || !NamesWord(circuit.elements, name) ||
            IsPartDefault(circuit, p.name))
            continue;
        const double nominal = At(values, p.symbol), spread = nominal * SpreadOf(p, r, values);
        // The resistors spread normally (the tolerance as 3 sigma), the reference uniformly.
        if (p.symbol == Symbol::VREF)
            block += "  alter VREF dc = aunif(" + Number(nominal) + ", " + Number(spread) + ")\n";
        else block += "  alter " + name + " = agauss(" + Number(nominal) + ", " + Number(spread) + ", 3)\n";
    }
    block += analysis;
    block += "  let run = run + 1\n";
    block += "end\n";
    block += "quit\n";
    block += ".endc\n";
    out += "* Monte Carlo: remove the leading \"* \" from the lines of the block below to run 100 passes, each\n";
    out += "* with every resistor and VREF drawn anew within its tolerance, and remove the .control block\n";
    out += "* above, whose quit would end the run before them.\n";
    out += Commented(block);
}

}  // namespace

NetlistResult WriteNetlist(const NetlistRequest& r) {
    const SpiceCircuit* circuit = FindSpiceCircuit(r.family, r.variant);
    if (!circuit)
        return {NetlistStatus::UnknownVariant, {},
                "no template circuit " + std::to_string(r.family) + "-" + std::to_string(r.variant)};
    const Calculation calc = Calculate(r.family, r.variant, r.inputs);
    if (!calc.ok() || calc.points.empty())
        return {NetlistStatus::CalculationFault, {}, std::string(FpFaultMessage(calc.fault))};
    const SymbolValues values = BindSymbols(r.inputs);

    std::vector<const SpiceModel*> models;
    std::string used_text(circuit->elements);
    for (const SpiceModel& m : SpiceModels()) {
        if (!NamesWord(circuit->elements, m.name)) continue;
        models.push_back(&m);
        used_text += m.definition;
    }
    std::set<std::string> used;
    CollectParams(used_text, used);
    const double supply = SupplyDefault(calc);

    std::string out;
    WriteHeader(out, r, *circuit, models);
    WriteDefaults(out, *circuit, used, supply);
    WriteDesignValues(out, r, *circuit, used, values);

    out += "* Models\n";
    for (const SpiceModel* m : models) out += m->definition;
    out += "*\n* Circuit\n";
    out += circuit->elements;
    out += "*\n";
    // The steep models need a tighter tolerance than the default, or the
    // solver accepts points past a trip where the output has not yet moved.
    out += ".options reltol=1e-6\n";

    // The analysis: sweeps up and down, or the operating point.
    std::string analysis;
    if (circuit->swept.empty()) {
        out += ".op\n";
        const Trip& t = circuit->trips.front();
        analysis += "op\n";
        analysis += "let " + std::string(MeasureName(*circuit, t.kind)) + " = v(" + std::string(t.node) + ")\n";
        analysis += "print " + std::string(MeasureName(*circuit, t.kind)) + "\n";
    } else {
        const SweepRange range = RangeOf(*circuit, calc, At(values, Symbol::VREF));
        const std::string swept(circuit->swept);
        const std::string up = swept + " " + Short(range.low) + " " + Short(range.high) + " " + Short(range.step);
        const std::string down =
            swept + " " + Short(range.high) + " " + Short(range.low) + " " + Short(-range.step);
        out += "* Other SPICE programs: one sweep up; their DC sweep may not keep the detector's state.\n";
        out += ".dc " + up + "\n";
        // The sweeps run in the order of the circuit's trips: a latching
        // design must first be swept from where it runs.
        std::vector<Direction> order;
        for (const Trip& t : circuit->trips)
            if (std::find(order.begin(), order.end(), t.direction) == order.end()) order.push_back(t.direction);
        for (Direction d : order) {
            analysis += "dc " + (d == Direction::Up ? up : down) + "\n";
            for (const Trip& t : circuit->trips) {
                if (t.direction != d) continue;
                analysis += "meas dc " + std::string(MeasureName(*circuit, t.kind)) + " when v(" +
                            std::string(t.node) + ")=" + Number(LevelOf(t.level, values, supply)) +
                            (t.edge == Edge::Rise ? " rise=1" : " fall=1") + "\n";
            }
        }
    }
    out += ".control\n";
    if (!circuit->swept.empty()) {
        out += "* The input rises, then falls, so the output's feedback keeps the detector's state between\n";
        out += "* the points. Each point prints as \"NAME = VALUE\"; a point the circuit never reaches\n";
        out += "* prints a failed measure instead.\n";
    }
    out += analysis;
    // Batch mode would otherwise go on to the .dc or .op line above, find no
    // .print for it and exit with a failure after printing the points.
    out += "quit\n";
    out += ".endc\n*\n";
    std::string indented;
    for (std::size_t start = 0; start < analysis.size();) {
        const std::size_t end = analysis.find('\n', start);
        indented += "  " + analysis.substr(start, end - start + 1);
        start = end + 1;
    }
    WriteMonteCarlo(out, r, *circuit, used, values, indented);
    out += ".end\n";
    return {NetlistStatus::Ok, out, {}};
}

}  // namespace zerandi::spice
