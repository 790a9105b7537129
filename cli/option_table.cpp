/*
 * Holds the single table of zerandi-calc options and parses command lines against it. BuildTable
 * puts --json first, then an option for every setting descriptor that names one, then --format,
 * --note and -o; Options builds it once on first use. ParseCommandLine sorts words into options,
 * positionals and assignments, refusing bad or repeated options. ApplyOptions then runs each
 * option's apply function in the given order, and CheckTypedSettings checks the outcome against
 * the design's family and variant.
 */
#include "option_table.h"

#include <algorithm>
#include <cmath>

#include "arguments.h"
#include "option_values.h"
#include "setting_options.h"

namespace zerandi::cli {

namespace {

using S = OptionSettings;
using V = std::string_view;

// Every setting's option reads its value through its descriptor.
void ApplySettingOption(S& s, V option, V value) {
    // Only table entries built from a setting carry this function, so the option passed is a
    // setting's own option name, and that setting's descriptor reads the value into the design
    // settings.
    ApplySetting(*settings::FindOptionSetting(option), s.design, option, value);
}

// A limits option's item is its point before the first colon, so "recovery:1:2" and "recovery:0:3"
// repeat one item; a resistor option's item is Rn, with "r2=1" giving R2.
std::string LimitItem(V value) { return LimitPoint(value); }
std::string Resistor(V value) { return ResistorItem(value); }
// "--tcr-track R1,R2" names its network by the resistors it lists.
std::string Network(V value) { return std::string(value); }

OptionGroup GroupOf(settings::Use use) {
    switch (use) {
    case settings::Use::Analysis: return OptionGroup::Analysis;
    case settings::Use::Tolerance: return OptionGroup::Tolerance;
    case settings::Use::Search: return OptionGroup::Solve;
    }
    return OptionGroup::Analysis;
}

// Per-resistor, limits and network settings may be given once per item; any other kind gets no
// item function and may be given only once.
std::string (*ItemOf(settings::SettingKind kind))(V) {
    switch (kind) {
    case settings::SettingKind::PerResistor: return Resistor;
    case settings::SettingKind::Limits: return LimitItem;
    case settings::SettingKind::Networks: return Network;
    default: return nullptr;
    }
}

std::vector<Option> BuildTable() {
    std::vector<Option> t = {
        {"--json", "", OptionGroup::Report, nullptr, [](S& s, V, V) { s.json = true; },
         "print the result as one JSON object"},
    };
    for (const settings::Setting& setting : settings::Settings())
        if (!setting.option.empty())
            t.push_back({setting.option, setting.argument, GroupOf(setting.use), ItemOf(setting.kind),
                         ApplySettingOption, SettingHelp(setting), &setting});
    const std::vector<Option> rest = {
        {"--format", "json|text|csv", OptionGroup::Report, nullptr,
         [](S& s, V o, V v) {
             s.format = Choice<ReportFormat>(
                 o, v, {{"json", ReportFormat::Json}, {"text", ReportFormat::Text}, {"csv", ReportFormat::Csv}});
         },
         "the output; default json"},
        {"--note", "TEXT", OptionGroup::File, nullptr, [](S& s, V, V v) { s.note = std::string(v); },
         "a free text kept with the design"},
        {"-o", "OUT.cir", OptionGroup::Netlist, nullptr, [](S& s, V, V v) { s.outputPath = std::string(v); },
         "write the netlist to this file; default the standard output"},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

}  // namespace

const std::vector<Option>& Options() {
    // Built on the first call and kept for the program's life, so the Option pointers handed out
    // stay valid.
    static const std::vector<Option> table = BuildTable();
    return table;
}

const Option* FindOption(std::string_view name) {
    const auto& table = Options();
    const auto found = std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == name; });
    return found == table.end() ? nullptr : &*found;
}

std::vector<std::string_view> OptionNames(std::initializer_list<OptionGroup> groups) {
    std::vector<std::string_view> names;
    for (const Option& o : Options())
        if (std::find(groups.begin(), groups.end(), o.group) != groups.end()) names.push_back(o.name);
    return names;
}

std::string OptionsSynopsis(std::initializer_list<OptionGroup> groups) {
    std::string text;
    for (const Option& o : Options()) {
        if (std::find(groups.begin(), groups.end(), o.group) == groups.end()) continue;
        // A flag gives "[--json]", an option with an argument adds it inside the brackets, and a
        // per-item option gets a trailing "...".
        text += (text.empty() ? "[" : " [") + std::string(o.name) +
                (o.argument.empty() ? "" : " " + std::string(o.argument)) + "]" + (o.item ? "..." : "");
    }
    return text;
}

bool CommandLine::Has(std::string_view option) const {
    return std::any_of(options.begin(), options.end(), [&](const GivenOption& g) { return g.option->name == option; });
}

CommandLine ParseCommandLine(Args args, std::span<const std::string_view> accepted) {
    CommandLine line;
    std::vector<std::string> seen;  // "--samples", "--limits recovery"
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // A word that is not an option is an assignment if it holds '=', and a positional word
        // otherwise.
        if (!IsOption(a)) {
            if (a.find('=') != std::string_view::npos) line.assignments.push_back(a);
            else line.positionals.push_back(a);
            continue;
        }
        // Only a long option splits at '=', so "--samples=5" names --samples, while "-o=x" is
        // looked up whole and refused as unknown.
        const std::size_t eq = a.starts_with("--") ? a.find('=') : std::string_view::npos;
        const std::string_view name = a.substr(0, eq);
        const Option* option = FindOption(name);
        // An option must be both in the table and accepted by the current command; missing either
        // reads as unknown.
        if (!option || std::find(accepted.begin(), accepted.end(), name) == accepted.end())
            throw UsageError("unknown option " + Quote(name));
        std::string_view value;
        if (option->argument.empty()) {
            if (eq != std::string_view::npos) throw UsageError(std::string(name) + " takes no value");
        } else if (eq != std::string_view::npos) {
            value = a.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
            // The next word is taken as the value whatever it looks like, so "-o --json" writes to
            // a file named --json.
            value = args[++i];
        }
        // A value naming no item is malformed; applying it says so.
        std::string given(name);
        if (option->item) {
            const std::string item = option->item(value);
            // The repeat key is the name, or the name plus the item for a per-item option, so
            // "--tol R2=1 --tol R3=2" passes but two R2 values are refused. A value naming no item
            // leaves the key empty, which skips the repeat check.
            given = item.empty() ? std::string() : given + " " + item;
        }
        if (!given.empty()) {
            if (std::find(seen.begin(), seen.end(), given) != seen.end()) throw UsageError(given + " given twice");
            seen.push_back(given);
        }
        line.options.push_back({option, value});
    }
    return line;
}

void ApplyOptions(const CommandLine& line, OptionSettings& settings) {
    // Runs in command-line order, so a later option overrides both an earlier one and whatever the
    // settings held before.
    for (const GivenOption& g : line.options) g.option->apply(settings, g.option->name, g.value);
}

}  // namespace zerandi::cli

namespace zerandi::cli {

void CheckTypedSettings(const CommandLine& line, const DesignDocument& d) {
    for (const GivenOption& given : line.options) {
        const settings::Setting* setting = given.option->setting;
        if (!setting) continue;
        // Only resistor options carry a resistor number: "R3=..." gives n 3, and every other
        // option gives n 0.
        const std::string item = given.option->item == Resistor ? ResistorItem(given.value) : std::string();
        const int n = item.empty() ? 0 : item[1] - '0';
        if (!settings::Usable(*setting, d.family, d.variant, n))
            throw UsageError(SettingFaultMessage(settings::NotUsableFault(*setting, d.family, d.variant, n)));
    }
    // Once every typed option has passed on its own, the whole settings set is checked for the
    // family and variant, and a fault it returns is thrown.
    if (const auto fault = settings::CheckSettings(d.family, d.variant, d.settings))
        throw UsageError(SettingFaultMessage(*fault));
}

}  // namespace zerandi::cli
