#include "solve_command.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "arguments.h"
#include "tolerance_options.h"
#include "engine/design/resistor_series.h"
#include "engine/json_writer.h"

namespace zerandi::cli {

namespace {

using namespace design;

constexpr std::string_view kSeriesOption = "--series";
constexpr std::string_view kTopOption = "--top";
constexpr std::string_view kPreferOption = "--prefer";
constexpr std::string_view kCurrentOption = "--current";
constexpr std::string_view kTotalOption = "--total";
constexpr std::string_view kFixOption = "--fix";
constexpr std::string_view kMaxPowerOption = "--max-power";
constexpr std::string_view kMaxVoltageOption = "--max-voltage";
constexpr std::string_view kValuedOptions[] = {kSeriesOption, kTopOption, kPreferOption,   kCurrentOption,
                                               kTotalOption,  kFixOption, kMaxPowerOption, kMaxVoltageOption};

double Number(std::string_view text, std::string_view what) {
    if (auto x = ParseFiniteNumber(text)) return *x;
    throw UsageError(std::string(what) + " " + Quote(text) + " is not a number");
}

// "4.99K", "10k", "1M", "470R" or plain ohms.
double Resistance(std::string_view text, std::string_view what) {
    double multiplier = 1;
    if (!text.empty()) {
        switch (std::toupper(static_cast<unsigned char>(text.back()))) {
        case 'R':
            multiplier = 1;
            text.remove_suffix(1);
            break;
        case 'K':
            multiplier = 1e3;
            text.remove_suffix(1);
            break;
        case 'M':
            multiplier = 1e6;
            text.remove_suffix(1);
            break;
        default: break;
        }
    }
    const auto x = ParseFiniteNumber(text);
    if (!x || !(*x > 0)) throw UsageError(std::string(what) + " " + Quote(text) + " is not a resistance");
    return *x * multiplier;
}

// "LOW:HIGH"; either end may be left out.
template <typename Parse>
Bounds Range(std::string_view text, std::string_view what, Parse parse) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) throw UsageError(std::string(what) + " " + Quote(text) + " is not LOW:HIGH");
    Bounds b;
    if (colon > 0) b.low = parse(text.substr(0, colon), what);
    if (colon + 1 < text.size()) b.high = parse(text.substr(colon + 1), what);
    return b;
}

FixedResistor Fixed(std::string_view text) {
    const std::size_t eq = text.find('=');
    int n = 0;
    if (eq == 2 && (text[0] == 'R' || text[0] == 'r') && text[1] >= '1' && text[1] <= '7') n = text[1] - '0';
    if (n == 0) throw UsageError("--fix takes Rn=VALUE, for example R2=4.99K, not " + Quote(text));
    return {n, Resistance(text.substr(eq + 1), "--fix value")};
}

std::vector<int> Preferred(std::string_view list) {
    std::vector<int> mantissas;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const auto m = MantissaOf(Number(item, "preferred value"));
        if (!m) throw UsageError("preferred value " + Quote(item) + " has more than three significant digits");
        mantissas.push_back(*m);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return mantissas;
}

double Positive(std::string_view text, std::string_view what) {
    const double x = Number(text, what);
    if (!(x > 0)) throw UsageError(std::string(what) + " must be above zero, not " + Quote(text));
    return x;
}

void ApplyOption(SolveRequest& r, std::string_view option, std::string_view value) {
    if (option == kSeriesOption) {
        const auto series = ParseSeriesName(value);
        if (!series) throw UsageError("unknown series " + Quote(value) + " (E6, E12, E24, E48, E96 or E192)");
        r.series = *series;
    } else if (option == kTopOption) {
        const double top = Number(value, "--top");
        if (top < 1 || top != std::floor(top) || top > kMaxTop)
            throw UsageError("--top takes a whole number from 1 to " + std::to_string(kMaxTop) + ", not " +
                             Quote(value));
        r.top = static_cast<int>(top);
    } else if (option == kPreferOption) {
        r.preferredMantissas = Preferred(value);
    } else if (option == kCurrentOption) {
        r.dividerCurrent = Range(value, "--current", Number);
    } else if (option == kTotalOption) {
        r.dividerTotal = Range(value, "--total", Resistance);
    } else if (option == kFixOption) {
        r.fixed.push_back(Fixed(value));
    } else if (const ToleranceOption* tolerance = FindToleranceOption(option)) {
        tolerance->apply(r.tolerances, option, value);
    } else if (option == kMaxPowerOption) {
        r.maxPower = Positive(value, option);
    } else if (option == kMaxVoltageOption) {
        r.maxVoltage = Positive(value, option);
    }
}

// The solve command's own valued options and the tolerance options.
const std::vector<std::string_view>& ValuedOptionNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all(std::begin(kValuedOptions), std::end(kValuedOptions));
        for (const ToleranceOption& o : ToleranceOptions()) all.push_back(o.name);
        return all;
    }();
    return names;
}

// Takes the options that carry a value ("--top 5" or "--top=5") out of the
// arguments; the rest is left for the common parser.
std::vector<std::string_view> TakeValuedOptions(Args args, SolveRequest& parsed) {
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        bool taken = false;
        for (std::string_view option : ValuedOptionNames()) {
            if (a == option) {
                if (i + 1 == args.size()) throw UsageError(std::string(option) + " needs a value");
                ApplyOption(parsed, option, args[++i]);
                taken = true;
            } else if (a.starts_with(option) && a.size() > option.size() && a[option.size()] == '=') {
                ApplyOption(parsed, option, a.substr(option.size() + 1));
                taken = true;
            }
            if (taken) break;
        }
        if (!taken) rest.push_back(a);
    }
    return rest;
}

int RunSolve(Args args, std::ostream& out, std::ostream&) {
    SolveRequest request;
    const std::vector<std::string_view> rest = TakeValuedOptions(args, request);
    const CommonArguments common = ParseCommonArguments(rest, {});
    const FamilyVariant pair = ParseFamilyVariant(common.positionals);
    if (common.positionals.size() < 3) throw UsageError("missing TARGET");
    RequireAtMostPositionals(common.positionals, 4);

    request.family = pair.family;
    request.variant = pair.variant;
    request.inputs = common.inputs;
    for (std::size_t i = 2; i < common.positionals.size(); ++i)
        request.targets.push_back(Number(common.positionals[i], "TARGET"));

    const SolveOutcome outcome = Solve(request);
    if (!outcome.ok()) throw UsageError(outcome.error);
    out << JsonProposals(request, outcome);
    return kExitOk;
}

std::string ResistorName(int n) { return "R" + std::to_string(n); }

void Window(JsonWriter& json, double centre, double maximum, double minimum) {
    json.BeginObject();
    json.Key("centre").Number(centre);
    json.Key("max").Number(maximum);
    json.Key("min").Number(minimum);
    json.EndObject();
}

// {"R1": x, …}: one number per solved resistor.
template <class Value>
void PerResistor(JsonWriter& json, std::string_view key, const Proposal& p, Value value) {
    json.Key(key).BeginObject();
    for (const ProposedResistor& r : p.resistors) json.Key(ResistorName(r.resistor)).Number(value(r));
    json.EndObject();
}

void WriteProposal(JsonWriter& json, const Proposal& p) {
    json.BeginObject();
    PerResistor(json, "resistors", p, [](const ProposedResistor& r) { return r.ohms; });
    json.Key("resistor_text").BeginObject();
    for (const ProposedResistor& r : p.resistors) json.Key(ResistorName(r.resistor)).String(ResistorText(r));
    json.EndObject();
    json.Key("parts").BeginObject();
    for (const ProposedResistor& r : p.resistors) json.Key(ResistorName(r.resistor)).Integer(r.parts);
    json.EndObject();
    json.Key("values").BeginArray();
    for (double v : p.values) json.Number(v);
    json.EndArray();
    json.Key("errors").BeginArray();
    for (double e : p.errors) json.Number(e);
    json.EndArray();
    json.Key("specified").BeginArray();
    for (const PointValues& s : p.specified) Window(json, s.centre, s.maximum, s.minimum);
    json.EndArray();
    json.Key("guaranteed");
    if (p.guaranteed) {
        json.BeginArray();
        for (const GuaranteedBounds& g : p.guaranteed->points) {
            if (!g.bounded) {
                json.Null();
                continue;
            }
            json.BeginObject();
            json.Key("max").Number(g.maximum);
            json.Key("min").Number(g.minimum);
            json.EndObject();
        }
        json.EndArray();
    } else {
        json.Null();
    }
    json.Key("guaranteed_error");
    if (p.guaranteedError) json.Number(*p.guaranteedError);
    else json.Null();
    if (p.specified.size() == 2) {
        json.Key("hysteresis");
        if (p.guaranteed && p.guaranteed->hysteresis) {
            const GuaranteedBounds& h = *p.guaranteed->hysteresis;
            json.BeginObject();
            json.Key("guaranteed_min").Number(h.bounded ? h.minimum : NAN);
            json.Key("guaranteed_max").Number(h.bounded ? h.maximum : NAN);
            json.EndObject();
        } else {
            json.Null();
        }
    }
    json.Key("overlap");
    if (p.overlap) json.Bool(*p.overlap);
    else json.Null();
    json.Key("warning");
    if (p.overlap == true)
        json.String(
            "the guaranteed hysteresis reaches zero: the recovery and shutdown points may meet or change places");
    else json.Null();
    PerResistor(json, "power", p, [](const ProposedResistor& r) { return r.load.power; });
    PerResistor(json, "voltage", p, [](const ProposedResistor& r) { return r.load.voltage; });
    json.Key("combined_error").Number(p.combinedError);
    json.Key("divider_ohms").Number(p.dividerOhms);
    json.EndObject();
}

// A solved point by its name; the one point of a three-line variant is "single".
std::string_view SolvedPointName(PointKind kind) { return kind == PointKind::Single ? "single" : PointName(kind); }

}  // namespace

Command SolveCommand() {
    return {"--solve",
            "--solve FAMILY VARIANT TARGET [TARGET2] [--series E24] [--top N] [--prefer 1,2.2,4.7] "
            "[--current MIN:MAX] [--total MIN:MAX] [--max-power W] [--max-voltage V] [--fix Rn=VALUE] "
            "[--rtol PERCENT] [--tol Rn=PERCENT]... [--tcr Rn=PPM]... [--temp LOW:HIGH] [--vref-drift PPM] "
            "[--vbe-spread V] [--vd1-spread V] [FIELD=VALUE]...",
            RunSolve};
}

std::string JsonProposals(const SolveRequest& request, const SolveOutcome& outcome) {
    JsonWriter json;
    json.BeginObject();
    json.Key("family").Integer(request.family);
    json.Key("variant").Integer(request.variant);
    json.Key("series").String(SeriesName(request.series));
    json.Key("targets").BeginArray();
    for (double t : request.targets) json.Number(t);
    json.EndArray();
    json.Key("solved_for").BeginArray();
    for (int n : outcome.solvedFor) json.String(ResistorName(n));
    json.EndArray();
    json.Key("points").BeginArray();
    for (PointKind k : outcome.points) json.String(SolvedPointName(k));
    json.EndArray();
    json.Key("unit").String(UnitName(outcome.unit));
    json.Key("limits").BeginObject();
    json.Key("current").BeginArray();
    json.Number(request.dividerCurrent ? request.dividerCurrent->low : 0);
    json.Number(request.dividerCurrent ? request.dividerCurrent->high : INFINITY);
    json.EndArray();
    json.Key("max_power").Number(request.maxPower);
    json.Key("max_voltage").Number(request.maxVoltage);
    json.Key("rtol_percent").Number(request.tolerances.resistorTolerancePercent);
    json.EndObject();
    json.Key("reachable").BeginArray();
    for (const Bounds& b : outcome.reachable) {
        json.BeginObject();
        json.Key("min").Number(b.low);
        json.Key("max").Number(b.high);
        json.EndObject();
    }
    json.EndArray();
    json.Key("warning");
    if (outcome.warnings.empty()) {
        json.Null();
    } else {
        std::string joined;
        for (const std::string& w : outcome.warnings) joined += (joined.empty() ? "" : "; ") + w;
        json.String(joined);
    }
    json.Key("proposals").BeginArray();
    for (const Proposal& p : outcome.proposals) WriteProposal(json, p);
    json.EndArray();
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace zerandi::cli
