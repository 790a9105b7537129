/*
 * Builds the --help text: the usage lines, the general and per-command explanations, and the
 * option lists drawn from the option table. It also lists the numeric fields with their ranges,
 * the resistor unit choices, and a map from formula symbols to the fields that feed them. Last
 * comes the catalogue of families, with the fields each variant reads. The symbol map is found by
 * changing one control at a time against a default DesignInputs and comparing the bound symbols.
 * The per-variant field lists then union that map over every symbol the variant's formulas use.
 */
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
#include "engine/analysis/design_analysis.h"
#include "engine/design/target_solver.h"
#include "analyze_command.h"
#include "arguments.h"
#include "solve_command.h"
#include "option_table.h"
#include "document/design_document.h"
#include "engine/exit_status.h"

namespace zerandi::cli {

namespace {

// Pads to `width` columns, counting UTF-8 code points rather than bytes.
std::string Pad(std::string_view text, std::size_t width) {
    // A byte counts as a column unless it is a UTF-8 continuation byte (10xxxxxx), so "℃", three
    // bytes, counts as one. Text already at or past the width comes back unchanged, never cut.
    std::size_t columns = 0;
    for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    std::string out(text);
    if (columns < width) out.append(width - columns, ' ');
    return out;
}

// Every input control in the window's order, each resistor unit after its value.
struct Control {
    std::string_view name;
    // Says how to read index: as a UnitField when true, as a NumField when false.
    bool isUnit;
    int index;  // NumField or UnitField
};

std::vector<Control> Controls() {
    // The order matches the window: each numeric field, and right after a resistor value its unit
    // control.
    std::vector<Control> controls;
    for (const NumericFieldSpec& s : NumericFieldSpecs()) {
        const int f = static_cast<int>(s.field);
        controls.push_back({s.name, false, f});
        // Fields from T5 up to kResistorCount past it are resistor values. T5 gives resistor 0, so
        // it is followed by the UnitField with index 0.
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
    // One set of control indices per symbol, indexed by the symbol's number.
    std::vector<std::set<int>> feeds(kSymbolCount);
    // The reference binding, with every control at its initial value.
    const DesignInputs base;
    const SymbolValues before = BindSymbols(base);
    for (std::size_t c = 0; c < controls.size(); ++c) {
        DesignInputs in;
        if (controls[c].isUnit) {
            const auto u = static_cast<UnitField>(controls[c].index);
            // A unit at index 0 moves to 1 and any other moves to 0, so the unit always changes.
            in.SetUnit(u, in[u] == 0 ? 1 : 0);
        } else {
            const NumericFieldSpec& s = SpecOf(static_cast<NumField>(controls[c].index));
            // The field moves to the midpoint of its initial value and its maximum, e.g. initial 5
            // and maximum 10 give 7.5. When the initial value already is the maximum, it moves to
            // the minimum instead.
            in.Set(s.field, s.initial < s.maximum ? (s.initial + s.maximum) / 2 : s.minimum);
        }
        const SymbolValues after = BindSymbols(in);
        // Comparing bit patterns counts a NaN that stays NaN as unchanged, where == would call it
        // changed on every pass.
        for (std::size_t s = 0; s < before.size(); ++s)
            if (std::bit_cast<std::uint64_t>(before[s]) != std::bit_cast<std::uint64_t>(after[s]))
                feeds[s].insert(static_cast<int>(c));
    }
    return feeds;
}

// "T1 U1 T5 U5 T6 U6": the controls that a variant's formulas read.
std::string FieldsRead(const VariantFormulas& formulas, const std::vector<Control>& controls,
                       const std::vector<std::set<int>>& feeds) {
    // A std::set keeps the controls in window order and drops a control that feeds several of the
    // used symbols.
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
    // A variant whose formulas read no control says "no fields" rather than printing an empty
    // column.
    return text.empty() ? "no fields" : text;
}

// "  --temp LOW:HIGH       text…": the option, then its text wrapped at 79
// columns under itself.
std::string OptionLine(std::string_view option, std::string_view argument, std::string_view text) {
    // The head sits in a 24-column gutter. When it leaves fewer than two spaces, the text starts
    // on the next line at column 24. Words are then wrapped so that no line passes column 79.
    constexpr std::size_t kIndent = 24, kWidth = 79;
    std::string head = "  " + std::string(option) + (argument.empty() ? "" : " " + std::string(argument));
    std::string out = head.size() + 2 > kIndent ? head + "\n" + std::string(kIndent, ' ') : Pad(head, kIndent);
    std::size_t column = kIndent;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        std::size_t width = 0;
        for (char c : word) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The first word on a line is never wrapped, so a word wider than the 55 columns left
        // overflows instead of looping. The comma operator both starts the new line and resets the
        // column.
        if (column > kIndent && column + 1 + width > kWidth) out += "\n" + std::string(kIndent, ' '), column = kIndent;
        else if (column > kIndent) out += ' ', ++column;
        out += word;
        column += width;
        // Two spaces in a row give an empty word that still adds one space. Stepping past the last
        // word moves start beyond the end and ends the loop.
        start = end + 1;
    }
    return out + "\n";
}

std::string AnalysisHelp() {
    std::string h =
        "\nDesign analysis, --analyze (JSON unless --format says otherwise). Each entry of\n"
        "\"points\" has \"guaranteed\" {\"min\", \"max\", \"rigorous\", \"unbounded\"}: the true\n"
        "extremes over every value of the tolerances (interval arithmetic on the\n"
        "formula, the box split until the bound and a reached value agree to 1e-9;\n"
        "\"rigorous\": false gives \"max_attained\"/\"min_attained\" as well, the true\n"
        "value lying between; \"unbounded\": true when a divisor passes through zero,\n"
        "with null bounds), \"corners\", \"rss\" (\"nominal\" at the typed values, \"mean\"\n"
        "with every quantity at its mean, the centre of the RSS estimate, which\n"
        "differs where a range's nominal is not its middle, as VCC's is VCCmax;\n"
        "sigma of normal parts, tolerance = 3 sigma (the normal draws, cut at the\n"
        "tolerance, spread about 1.3 % less), and sigma_uniform of parts\n"
        "uniform over their tolerance), the\n"
        "sensitivities with each part's share and the one to \"tighten\", \"monte_carlo\"\n"
        "and, with --limits, \"yield\" {\"lower\", \"upper\", \"percent_in_spec\", \"ppm_out\",\n"
        "\"cpk\"} from the samples (with \"rss\" from the RSS sigma). Two-point variants\n"
        "add \"hysteresis\" {\"definition\", \"nominal\", \"guaranteed_min\", \"guaranteed_max\"}:\n"
        "the distance between the points, positive for a working detector:\n"
        "\"shutdown - recovery\" for over-voltage (input, PFC), \"recovery - shutdown\"\n"
        "for under-voltage and over-temperature (in ohms of the thermistor, which\n"
        "reads lower where it is hotter).\n"
        "Temperature: tolerances hold at 25 ℃. The corners and the guaranteed range\n"
        "take every temperature coefficient anywhere in ± its ppm/K times the\n"
        "farthest --temp end from 25 ℃, and VBE anywhere in ± --vbe-spread. A Monte\n"
        "Carlo sample is one board at one temperature T, uniform over --temp: each\n"
        "part's value is scaled by 1 + s × ppm × 1e-6 × (T − 25) with its own sign s\n"
        "(±1, drawn once per part and board; one sign for the parts of a --tcr-track\n"
        "network), VREF likewise by its drift, and VBE is the typed value (at 25 ℃)\n"
        "− 2 mV/K × (T − 25), kept within ± --vbe-spread.\n";
    // Lists the Analysis and Tolerance options plus --format, in the order the option table holds
    // them.
    for (const Option& o : Options())
        if (o.group == OptionGroup::Analysis || o.group == OptionGroup::Tolerance || o.name == "--format")
            h += OptionLine(o.name, o.argument, o.help);
    return h;
}

std::string SolveHelp() {
    std::string h =
        "\nResistor proposals, --solve (JSON). TARGET is the single point, or the recovery\n"
        "then the shutdown point (volts, ohms for family 8). Proposals are ranked by\n"
        "\"guaranteed_error\": the largest |value / target - 1| any combination of the\n"
        "tolerances (the same options as --analyze: --rtol, --tol, --tcr, --temp,\n"
        "--vref-drift, --vbe-spread, --vd1-spread) gives at any point. Each proposal has\n"
        "\"resistors\" (ohms), \"resistor_text\" (\"3 × 2.2 M\" for a string of equal\n"
        "parts), \"power\" (W) and \"voltage\" (V) in each part, \"guaranteed\" per point,\n"
        "two-point variants \"hysteresis\" {\"guaranteed_min\", \"rigorous\"} and \"overlap\":\n"
        "true when some combination of the tolerances takes the hysteresis to zero,\n"
        "false when its proven lower bound stays above zero, null when neither was\n"
        "shown; proposals proven apart come first, and within that every distinct\n"
        "ratio before a further scale of one already listed (pair ratio within 0.1 %,\n"
        "the other resistors the same or scaled alike). The divider current and each\n"
        "resistor's power and voltage are worked out at the design's own trip points\n"
        "and at the highest operating input (--vin-max, default 1.5 × the larger\n"
        "target; \"max_input\" says which was used, null where the divider sits across\n"
        "a voltage the circuit holds and only the trip points count). A target no\n"
        "resistor values reach, or a best proposal off its target by more than 1 % or\n"
        "beyond its guaranteed window, gives a \"warning\" (exit status 0).\n";
    for (const Option& o : Options())
        if (o.group == OptionGroup::Solve) h += OptionLine(o.name, o.argument, o.help);
    return h;
}

std::string DesignFileHelp() {
    std::string h =
        "\nDesign files (NAME" + std::string(kDesignFileSuffix) +
        ", UTF-8 JSON, described in docs/design-file.md) hold a\n"
        "variant, its inputs and its analysis and search settings. A FILE is a word that\n"
        "is not a number and holds a \".\" or a \"/\" (\"psu.zerandi\", \"./psu\"); it stands\n"
        "where FAMILY VARIANT would. FIELD=VALUE and options given with a FILE override\n"
        "what the file holds; --solve takes the file's targets when none are typed. A\n"
        "file and the same design typed on the command line give the same report, byte\n"
        "for byte. --save FILE FAMILY VARIANT writes the design typed after it, with the\n"
        "analysis, tolerance and search options, to FILE; fields start at their initial\n"
        "values as elsewhere.\n"
        "--save FILE FROM_FILE writes a copy of another design with the changes typed.\n"
        "Files are saved whole or not at all, through a symbolic link to the file it\n"
        "names, never over a folder, device, FIFO or socket nor over a write-protected\n"
        "file. A design file holds at most 4 MiB. A file that cannot be read fails with\n"
        "exit status 2, one that cannot be written with 1, with a message naming the\n"
        "file and, for a bad value, its key.\n";
    for (const Option& o : Options())
        if (o.group == OptionGroup::File) h += OptionLine(o.name, o.argument, o.help);
    return h;
}

std::string SpiceHelp() {
    return "\nSPICE netlist, --spice. Writes the variant's drawn circuit with the design's\n"
           "values (FAMILY VARIANT and fields, or FILE, a saved design with its tolerances)\n"
           "as an ngspice netlist (standard SPICE syntax outside its .control\n"
           "block): the values and their tolerances (--rtol, --tol, --vbe-spread,\n"
           "--vd1-spread) as .param lines, stated defaults for the parts that have no\n"
           "field, behavioural comparator, 431 and zener models, and a .control block\n"
           "that sweeps the input up and down. \"ngspice -b OUT.cir\" prints each point\n"
           "as \"recovery = …\", \"shutdown = …\", \"trip = …\" or \"output = …\".\n" +
           OptionLine("-o", "OUT.cir", FindOption("-o")->help);
}

// Ignores its arguments and the error stream; the help text is always written in full to out.
int RunHelpCommand(Args, std::ostream& out, std::ostream&) { return RunHelp(out); }

}  // namespace

// Gives the help option a line of its own in the usage text.
Command HelpCommand() { return {kHelpOption, std::string(kHelpOption), RunHelpCommand}; }

int RunHelp(std::ostream& out) {
    out << HelpText();
    return kExitOk;
}

std::string HelpText() {
    // The order is: the introduction, usage, the options and exit statuses, the explanations for
    // files, analysis, solving and SPICE, then the field, unit, symbol and family tables.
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
         "\n";
    t += kExitStatusHelp;
    t += "A floating-point fault that stops a calculation, an output that cannot be\n"
         "written (a full disk, a closed pipe) or too little memory is a 1; a FAMILY\n"
         "VARIANT pair that is not in the catalogue, an option outside its range, a\n"
         "design file that cannot be read or an output that would replace a design file\n"
         "the command reads is a 2. zerandi-calc has no --fail-on-violation; the\n"
         "messages go to stderr. The same for every command.\n";
    t += "\n"
         "Every option takes its value as the next argument or after \"=\" (\"--samples 100\"\n"
         "or \"--samples=100\"), for every command. An option given twice is refused;\n"
         "--tol, --tcr and --fix are given once for each resistor, --limits once for\n"
         "each point.\n";
    t += DesignFileHelp();
    t += AnalysisHelp();
    t += SolveHelp();
    t += SpiceHelp();
    t += "\n"
         "Numeric fields:\n";
    // The columns are 7, 10, 10, 9 and 6 wide. The same widths are used for each row below, so the
    // table lines up as long as no value is wider than its column.
    t += "  " + Pad("FIELD", 7) + Pad("MINIMUM", 10) + Pad("MAXIMUM", 10) + Pad("INITIAL", 9) + Pad("UNIT", 6) +
         "MEANING\n";
    for (const NumericFieldSpec& s : NumericFieldSpecs()) {
        // Pad never cuts text, so a value wider than its column pushes the rest of that row to the
        // right. A field without unit text shows "-".
        t += "  " + Pad(s.name, 7) + Pad(PlainNumber(s.minimum), 10) + Pad(PlainNumber(s.maximum), 10) +
             Pad(PlainNumber(s.initial), 9) + Pad(s.unitText.empty() ? "-" : s.unitText, 6) + std::string(s.quantity) +
             "\n";
    }
    // Names the first and the last unit field to give the range of resistor units.
    t += "\nResistor units: " + std::string(NameOf(UnitField::U5)) + " … " +
         std::string(NameOf(static_cast<UnitField>(kUnitFieldCount - 1))) +
         " are the units of R1 … R7, whose typed values are\n"
         "T5 … T11. Each takes a unit name or its index (initially " +
         std::string(kUnitChoices[kInitialUnitIndex]) + "):\n ";
    for (std::size_t i = 0; i < kUnitChoices.size(); ++i) {
        // Lists each choice with its index and multiplier, separated by commas; the last one ends
        // the line.
        t += " " + std::string(kUnitChoices[i]) + " or " + std::to_string(i) + " (×" +
             std::to_string(UnitMultiplier(static_cast<std::int32_t>(i))) + ")";
        t += i + 1 < kUnitChoices.size() ? "," : "\n";
    }

    const std::vector<Control> controls = Controls();
    const auto feeds = ControlsOfSymbols(controls);
    t += "\nFormula symbols and the fields they are taken from:\n";
    // The line starts with one space and each item with another, so every printed line begins with
    // two spaces.
    std::string line = " ";
    for (const SymbolInfo& info : Symbols()) {
        std::string item = " " + std::string(info.name) + " ";
        // A constant symbol prints its value. Any other lists the controls that moved it, joined
        // by "+", or "nothing" when no control did.
        if (info.constant) {
            item += "= " + PlainNumber(*info.constant);
        } else {
            const auto& f = feeds[static_cast<std::size_t>(info.symbol)];
            std::string names;
            for (int c : f)
                names += (names.empty() ? "" : "+") + std::string(controls[static_cast<std::size_t>(c)].name);
            item += "<- " + (names.empty() ? std::string("nothing") : names);
        }
        item += ";";
        // The line is wrapped before an item would take it past 78 bytes. size() counts bytes, not
        // columns, so names holding multi-byte characters wrap a little early.
        if (line.size() + item.size() > 78) {
            t += line + "\n";
            line = " ";
        }
        line += item;
    }
    t += line + "\n";

    t += "\nFamilies and variants (FAMILY VARIANT, picture, fields read):\n";
    for (const FamilyInfo& f : Families()) {
        // The variants take consecutive pictures: a first picture of 12 with 3 variants gives
        // "pictures 12-14".
        const int last = f.firstPicture + f.variantCount - 1;
        // One-digit family numbers get an extra leading space, so they right-align with two-digit
        // ones.
        t += std::string(f.number < 10 ? "   " : "  ") + std::to_string(f.number) + "  " + std::string(f.title) +
             " - " + std::string(f.meaning) + "; " + std::to_string(f.variantCount) +
             (f.variantCount == 1 ? " variant" : " variants") + ", picture" +
             (f.variantCount == 1 ? " " + std::to_string(f.firstPicture)
                                  : "s " + std::to_string(f.firstPicture) + "-" + std::to_string(last)) +
             "\n";
        for (int v = 1; v <= f.variantCount; ++v) {
            // A variant without formulas still gets its line, saying "no formulas".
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
