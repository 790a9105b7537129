#include "help.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/catalogue.h"
#include "engine/design_inputs.h"
#include "engine/formula_table.h"
#include "engine/symbols.h"

namespace zerandi::cli {

namespace {

// A field value as the help shows it: plain decimal, no exponent.
std::string Decimal(double x) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

// Pads to `width` columns, counting UTF-8 code points rather than bytes.
std::string Pad(std::string_view text, std::size_t width) {
    std::size_t columns = 0;
    for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    std::string out(text);
    if (columns < width) out.append(width - columns, ' ');
    return out;
}

// Every input control in the window's order, each resistor unit after its value.
struct Control {
    std::string_view name;
    bool isUnit;
    int index;  // NumField or UnitField
};

std::vector<Control> Controls() {
    std::vector<Control> controls;
    for (const NumericFieldSpec& s : NumericFieldSpecs()) {
        const int f = static_cast<int>(s.field);
        controls.push_back({s.name, false, f});
        const int resistor = f - static_cast<int>(NumField::T5);
        if (resistor >= 0 && resistor < kResistorCount) {
            const auto u = static_cast<UnitField>(resistor);
            controls.push_back({NameOf(u), true, resistor});
        }
    }
    return controls;
}

// Which controls feed each formula symbol: found by changing one control at a
// time and seeing which bound symbols move, so it follows the engine's binding.
std::vector<std::set<int>> ControlsOfSymbols(const std::vector<Control>& controls) {
    std::vector<std::set<int>> feeds(kSymbolCount);
    const DesignInputs base;
    const SymbolValues before = BindSymbols(base);
    for (std::size_t c = 0; c < controls.size(); ++c) {
        DesignInputs in;
        if (controls[c].isUnit) {
            const auto u = static_cast<UnitField>(controls[c].index);
            in.SetUnit(u, in[u] == 0 ? 1 : 0);
        } else {
            const NumericFieldSpec& s = SpecOf(static_cast<NumField>(controls[c].index));
            in.Set(s.field, s.initial < s.maximum ? (s.initial + s.maximum) / 2 : s.minimum);
        }
        const SymbolValues after = BindSymbols(in);
        for (int s = 0; s < kSymbolCount; ++s)
            if (std::bit_cast<std::uint64_t>(before[s]) != std::bit_cast<std::uint64_t>(after[s]))
                feeds[static_cast<std::size_t>(s)].insert(static_cast<int>(c));
    }
    return feeds;
}

// "T1 U1 T5 U5 T6 U6": the controls that a variant's formulas read.
std::string FieldsRead(const VariantFormulas& formulas, const std::vector<Control>& controls,
                       const std::vector<std::set<int>>& feeds) {
    std::set<int> read;
    for (const PointFormulas& p : formulas.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (Symbol s : e->UsedSymbols()) {
                const auto& f = feeds[static_cast<std::size_t>(s)];
                read.insert(f.begin(), f.end());
            }
    std::string text;
    for (int c : read) {
        if (!text.empty()) text += ' ';
        text += controls[static_cast<std::size_t>(c)].name;
    }
    return text.empty() ? "no fields" : text;
}

int RunHelpCommand(Args, std::ostream& out, std::ostream&) { return RunHelp(out); }

}  // namespace

Command HelpCommand() { return {kHelpOption, kHelpOption, RunHelpCommand}; }

int RunHelp(std::ostream& out) {
    out << HelpText();
    return kExitOk;
}

std::string HelpText() {
    std::string t;
    t += std::string(kProgram) +
         ": worst-case tolerance calculator for the template circuits of\n"
         "switch-mode power supplies (the command-line front end of Zerandi).\n\n";
    t += Usage();
    t += "\n"
         "Computes the centre, maximum and minimum of a variant's result exactly as\n"
         "the window's 计算 button does, and prints the report, one line per value.\n"
         "Fields not set keep their initial values; a value outside a field's range is\n"
         "clamped to that range. A numeric VALUE is read as the window reads typed text,\n"
         "so the field's unit text may be typed along (\"T1=2.5V\", \"T4=2mV\").\n"
         "\n"
         "Options:\n"
         "  --json      print the result as one JSON object:\n"
         "              {\"family\", \"variant\", \"unit\": \"V\" or \"ohm\", \"unit_text\": \"V\" or \"欧\",\n"
         "               \"blocks\": [{\"header\": null, \"恢复点\" or \"关断点\",\n"
         "                           \"centre\", \"max\", \"min\" (numbers, full precision),\n"
         "                           \"centre_text\", \"max_text\", \"min_text\" (as the report)}]}\n"
         "  --help, -h  this text\n"
         "  --version   the program's version\n"
         "\n"
         "Exit status: 0 done; 1 a floating-point fault stopped the calculation\n"
         "(nothing on stdout, the message on stderr), or the output could not be\n"
         "written (\"cannot write output: ...\" on stderr); 2 bad usage, such as a\n"
         "FAMILY VARIANT pair that is not in the catalogue or an option outside its\n"
         "range (the message and the usage on stderr). The same for every command.\n"
         "\n"
         "Numeric fields:\n";
    t += "  " + Pad("FIELD", 7) + Pad("MINIMUM", 10) + Pad("MAXIMUM", 10) + Pad("INITIAL", 9) + Pad("UNIT", 6) +
         "MEANING\n";
    for (const NumericFieldSpec& s : NumericFieldSpecs()) {
        t += "  " + Pad(s.name, 7) + Pad(Decimal(s.minimum), 10) + Pad(Decimal(s.maximum), 10) +
             Pad(Decimal(s.initial), 9) + Pad(s.unitText.empty() ? "-" : s.unitText, 6) + std::string(s.quantity) +
             "\n";
    }
    t += "\nResistor units: " + std::string(NameOf(UnitField::U5)) + " … " +
         std::string(NameOf(static_cast<UnitField>(kUnitFieldCount - 1))) +
         " are the units of R1 … R7, whose typed values are\n"
         "T5 … T11. Each takes a unit name or its index (initially " +
         std::string(kUnitChoices[kInitialUnitIndex]) + "):\n ";
    for (std::size_t i = 0; i < kUnitChoices.size(); ++i) {
        t += " " + std::string(kUnitChoices[i]) + " or " + std::to_string(i) + " (×" +
             std::to_string(UnitMultiplier(static_cast<std::int32_t>(i))) + ")";
        t += i + 1 < kUnitChoices.size() ? "," : "\n";
    }

    const std::vector<Control> controls = Controls();
    const auto feeds = ControlsOfSymbols(controls);
    t += "\nFormula symbols and the fields they are taken from:\n";
    std::string line = " ";
    for (const SymbolInfo& info : Symbols()) {
        std::string item = " " + std::string(info.name) + " ";
        if (info.constant) {
            item += "= " + Decimal(*info.constant);
        } else {
            const auto& f = feeds[static_cast<std::size_t>(info.symbol)];
            std::string names;
            for (int c : f) names += (names.empty() ? "" : "+") + std::string(controls[static_cast<std::size_t>(c)].name);
            item += "<- " + (names.empty() ? std::string("nothing") : names);
        }
        item += ";";
        if (line.size() + item.size() > 78) {
            t += line + "\n";
            line = " ";
        }
        line += item;
    }
    t += line + "\n";

    t += "\nFamilies and variants (FAMILY VARIANT, picture, fields read):\n";
    for (const FamilyInfo& f : Families()) {
        const int last = f.firstPicture + f.variantCount - 1;
        t += std::string(f.number < 10 ? "   " : "  ") + std::to_string(f.number) + "  " + std::string(f.title) + " - " + std::string(f.meaning) + "; " +
             std::to_string(f.variantCount) + (f.variantCount == 1 ? " variant" : " variants") + ", picture" +
             (f.variantCount == 1 ? " " + std::to_string(f.firstPicture)
                                  : "s " + std::to_string(f.firstPicture) + "-" + std::to_string(last)) +
             "\n";
        for (int v = 1; v <= f.variantCount; ++v) {
            const VariantFormulas* formulas = FindFormulas(f.number, v);
            std::string pair = std::to_string(f.number) + " " + std::to_string(v);
            t += "       " + Pad(pair, 6) + Pad("picture " + std::to_string(PictureNumber(f.number, v)), 12) +
                 (formulas ? FieldsRead(*formulas, controls, feeds) : "no formulas") +
                 (formulas && formulas->unit == ResultUnit::Ohm ? "  (result in ohms)" : "") + "\n";
        }
    }
    return t;
}

}  // namespace zerandi::cli
