#include "option_table.h"

#include <algorithm>
#include <cmath>

#include "analyze_command.h"
#include "arguments.h"
#include "option_values.h"
#include "solve_command.h"
#include "tolerance_options.h"
#include "engine/analysis/analysis_settings.h"
#include "engine/analysis/fan_curve.h"
#include "engine/design/resistor_series.h"

namespace zerandi::cli {

namespace {

using analysis::AnalysisOptions;
using S = OptionSettings;
using V = std::string_view;

AnalysisOptions& A(S& s) { return s.design.analysis; }
SolveSettings& Search(S& s) { return s.design.solve; }

const AnalysisOptions kAnalysisDefaults;
const SolveSettings kSolveDefaults;

void ApplyTolerance(S& s, V option, V value) {
    FindToleranceOption(option)->apply(A(s).tolerances, option, value);
}

std::string LimitItem(V value) { return LimitPoint(value); }
std::string Resistor(V value) { return ResistorItem(value); }

// A limit given here takes the place of one the design file set for that point.
void ApplyLimits(S& s, V option, V value) {
    analysis::FunctionLimits limits = Limits(option, value);
    std::erase_if(A(s).limits, [&](const analysis::FunctionLimits& l) { return l.function == limits.function; });
    A(s).limits.push_back(std::move(limits));
}

void ApplyFix(S& s, V option, V value) {
    const design::FixedResistor fixed = Fixed(option, value);
    std::erase_if(Search(s).fixed, [&](const design::FixedResistor& f) { return f.resistor == fixed.resistor; });
    Search(s).fixed.push_back(fixed);
}

std::uint64_t Count(V option, V value, analysis::CountRange range) {
    return WholeNumber(option, value, range.minimum, range.maximum);
}

// "--tcr-track R1,R2" names its network by the resistors it lists.
std::string Network(V value) { return std::string(value); }

std::string Default(double x) { return "; default " + PlainNumber(x); }

std::vector<Option> BuildTable() {
    std::vector<Option> t = {
        {"--json", "", OptionGroup::Report, nullptr, [](S& s, V, V) { s.json = true; },
         [] { return std::string("print the result as one JSON object"); }},
        {"--samples", "N", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).monteCarlo.samples = Count(o, v, analysis::kSampleCountRange); },
         [] {
             return "Monte Carlo samples, 0 (none) to " + std::to_string(analysis::kSampleCountRange.maximum) + "; default " +
                    std::to_string(kAnalysisDefaults.monteCarlo.samples);
         }},
        {"--seed", "S", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).monteCarlo.seed = WholeNumber(o, v, 0, UINT64_MAX); },
         [] { return "random seed, a whole number; default " + std::to_string(kAnalysisDefaults.monteCarlo.seed); }},
        {"--dist", "uniform|normal", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) {
             A(s).monteCarlo.distribution = Choice<analysis::Distribution>(
                 o, v, {{"uniform", analysis::Distribution::Uniform}, {"normal", analysis::Distribution::Normal}});
         },
         [] {
             return std::string("each quantity uniform over its tolerance, or normal with tolerance = 3 sigma and "
                                "cut there (which leaves its sigma about 1.3 % below tolerance / 3); default uniform");
         }},
    };
    for (const ToleranceOption& o : ToleranceOptions()) {
        const bool perResistor = o.argument.starts_with("Rn=");
        const bool perNetwork = o.argument.starts_with("Rn,");
        t.push_back({o.name, o.argument, OptionGroup::Tolerance,
                     perResistor ? Resistor : (perNetwork ? Network : nullptr), ApplyTolerance, o.help});
    }
    const std::vector<Option> rest = {
        {"--limits", "POINT:LO:HI", OptionGroup::Analysis, LimitItem, ApplyLimits,
         [] {
             return std::string("lower and upper limits of single, recovery, shutdown or hysteresis, in the "
                                "result's unit; either end may be left out; once for each point");
         }},
        {"--r25", "OHM", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).tolerances.thermistor.r25 = NumberIn(o, v, analysis::kR25Range); },
         [] {
             return "thermistor resistance at 25 ℃, " + RangeText(analysis::kR25Range) +
                    Default(kAnalysisDefaults.tolerances.thermistor.r25);
         }},
        {"--r25-tol", "PERCENT", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) {
             A(s).tolerances.thermistor.r25TolerancePercent = NumberIn(o, v, analysis::kThermistorToleranceRange);
         },
         [] {
             return "its tolerance in ±%, " + RangeText(analysis::kThermistorToleranceRange) +
                    Default(kAnalysisDefaults.tolerances.thermistor.r25TolerancePercent);
         }},
        {"--beta", "K", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).tolerances.thermistor.beta = NumberIn(o, v, analysis::kBetaRange); },
         [] {
             return "thermistor B value, " + RangeText(analysis::kBetaRange) +
                    Default(kAnalysisDefaults.tolerances.thermistor.beta);
         }},
        {"--beta-tol", "PERCENT", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) {
             A(s).tolerances.thermistor.betaTolerancePercent = NumberIn(o, v, analysis::kThermistorToleranceRange);
         },
         [] {
             return "its tolerance in ±%, " + RangeText(analysis::kThermistorToleranceRange) +
                    Default(kAnalysisDefaults.tolerances.thermistor.betaTolerancePercent);
         }},
        {"--fan-from", "C", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).fanCurve.from = NumberIn(o, v, analysis::kFanTemperatureRange); },
         [] {
             return "fan curve start in ℃, " + RangeText(analysis::kFanTemperatureRange) +
                    Default(kAnalysisDefaults.fanCurve.from);
         }},
        {"--fan-to", "C", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).fanCurve.to = NumberIn(o, v, analysis::kFanTemperatureRange); },
         [] {
             return "fan curve end in ℃, " + RangeText(analysis::kFanTemperatureRange) +
                    Default(kAnalysisDefaults.fanCurve.to);
         }},
        {"--fan-steps", "N", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).fanCurve.steps = static_cast<int>(Count(o, v, analysis::kFanStepRange)); },
         [] {
             return "fan curve steps, 1 to " + std::to_string(analysis::kFanStepRange.maximum) + "; default " +
                    std::to_string(kAnalysisDefaults.fanCurve.steps);
         }},
        {"--fan-headroom", "V", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).fanCurve.headroom = NumberIn(o, v, analysis::kFanHeadroomRange); },
         [] {
             return "the fan amplifier's output stays this far below VDD; the curve is clipped there and the "
                    "clipped points marked; " +
                    RangeText(analysis::kFanHeadroomRange) + Default(kAnalysisDefaults.fanCurve.headroom);
         }},
        {"--bins", "N", OptionGroup::Analysis, nullptr,
         [](S& s, V o, V v) { A(s).monteCarlo.histogramBins = static_cast<int>(Count(o, v, analysis::kHistogramBinRange)); },
         [] {
             return "histogram bins, 1 to " + std::to_string(analysis::kHistogramBinRange.maximum) + "; default " +
                    std::to_string(kAnalysisDefaults.monteCarlo.histogramBins);
         }},
        {"--format", "json|text|csv", OptionGroup::Report, nullptr,
         [](S& s, V o, V v) {
             s.format = Choice<ReportFormat>(
                 o, v, {{"json", ReportFormat::Json}, {"text", ReportFormat::Text}, {"csv", ReportFormat::Csv}});
         },
         [] { return std::string("the output; default json"); }},
        {"--series", "E6|E12|E24|E48|E96|E192", OptionGroup::Solve, nullptr,
         [](S& s, V, V v) {
             const auto series = design::ParseSeriesName(v);
             if (!series) throw UsageError("unknown series " + Quote(v) + " (E6, E12, E24, E48, E96 or E192)");
             Search(s).series = *series;
         },
         [] { return "the resistor series; default " + std::string(design::SeriesName(kSolveDefaults.series)); }},
        {"--top", "N", OptionGroup::Solve, nullptr,
         [](S& s, V o, V v) {
             const double top = Number(v, o);
             if (top < design::kFewestProposals || top != std::floor(top) || top > kMaxTop)
                 throw UsageError(std::string(o) + " takes a whole number from " +
                                  std::to_string(design::kFewestProposals) + " to " + std::to_string(kMaxTop) +
                                  ", not " + Quote(v));
             Search(s).top = static_cast<int>(top);
         },
         [] {
             return "proposals, " + std::to_string(design::kFewestProposals) + " to " + std::to_string(kMaxTop) +
                    "; default " + std::to_string(kSolveDefaults.top);
         }},
        {"--prefer", "1,2.2,4.7", OptionGroup::Solve, nullptr,
         [](S& s, V, V v) { Search(s).preferredMantissas = Preferred(v); },
         [] { return std::string("only these values of the series (any decade)"); }},
        {"--current", "MIN:MAX", OptionGroup::Solve, nullptr,
         [](S& s, V o, V v) { Search(s).dividerCurrent = CurrentRange(o, v); },
         [] {
             return "the divider's current in A at every target; either end may be left out; default " +
                    PlainNumber(design::kDefaultDividerCurrent.low) + ":" +
                    PlainNumber(design::kDefaultDividerCurrent.high);
         }},
        {"--total", "MIN:MAX", OptionGroup::Solve, nullptr,
         [](S& s, V o, V v) { Search(s).dividerTotal = ResistanceRange(o, v); },
         [] { return std::string("the divider's total resistance in ohms (K and M may be typed)"); }},
        {"--max-power", "W", OptionGroup::Solve, nullptr,
         [](S& s, V o, V v) { Search(s).maxPower = Positive(v, o); },
         [] { return "power in each resistor" + Default(design::kDefaultMaxPower); }},
        {"--max-voltage", "V", OptionGroup::Solve, nullptr,
         [](S& s, V o, V v) { Search(s).maxVoltage = Positive(v, o); },
         [] {
             return "voltage across each resistor; a higher one becomes a string of up to " +
                    std::to_string(design::kMostParts) + " equal parts" + Default(design::kDefaultMaxVoltage);
         }},
        {"--vin-max", "V", OptionGroup::Solve, nullptr,
         [](S& s, V o, V v) { Search(s).maxInput = Positive(v, o); },
         [] {
             return "the highest operating input, in volts of the watched input: the divider current and each "
                    "resistor's power and voltage are checked there as well as at the trip points; default " +
                    PlainNumber(design::kDefaultMaxInputFactor) +
                    " × the larger target; not for families whose divider sits across a voltage the circuit "
                    "holds (references, over-temperature, fan)";
         }},
        {"--fix", "Rn=VALUE", OptionGroup::Solve, Resistor, ApplyFix,
         [] {
             return "use this resistor as given (K and M may be typed), " +
                    PlainNumber(design::kFixedResistorOhms.low) + " to " +
                    PlainNumber(design::kFixedResistorOhms.high) +
                    " ohms, as a string of equal parts when its voltage or power needs it; once for each resistor";
         }},
        {"--note", "TEXT", OptionGroup::File, nullptr, [](S& s, V, V v) { s.note = std::string(v); },
         [] { return std::string("a free text kept with the design"); }},
        {"-o", "OUT.cir", OptionGroup::Netlist, nullptr, [](S& s, V, V v) { s.outputPath = std::string(v); },
         [] { return std::string("write the netlist to this file; default the standard output"); }},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

}  // namespace

const std::vector<Option>& Options() {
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

bool CommandLine::Has(std::string_view option) const {
    return std::any_of(options.begin(), options.end(), [&](const GivenOption& g) { return g.option->name == option; });
}

CommandLine ParseCommandLine(Args args, std::span<const std::string_view> accepted) {
    CommandLine line;
    std::vector<std::string> seen;  // "--samples", "--limits recovery"
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (!IsOption(a)) {
            if (a.find('=') != std::string_view::npos) line.assignments.push_back(a);
            else line.positionals.push_back(a);
            continue;
        }
        const std::size_t eq = a.starts_with("--") ? a.find('=') : std::string_view::npos;
        const std::string_view name = a.substr(0, eq);
        const Option* option = FindOption(name);
        if (!option || std::find(accepted.begin(), accepted.end(), name) == accepted.end())
            throw UsageError("unknown option " + Quote(name));
        std::string_view value;
        if (option->argument.empty()) {
            if (eq != std::string_view::npos) throw UsageError(std::string(name) + " takes no value");
        } else if (eq != std::string_view::npos) {
            value = a.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
            value = args[++i];
        }
        // A value naming no item is malformed; applying it says so.
        std::string given(name);
        if (option->item) {
            const std::string item = option->item(value);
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
    for (const GivenOption& g : line.options) g.option->apply(settings, g.option->name, g.value);
}

}  // namespace zerandi::cli
