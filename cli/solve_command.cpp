/*
 * Runs the --solve command: reads the design and its solve settings from the command line, builds
 * a SolveRequest, hands it to the engine's Solve and prints the outcome as one JSON object. A
 * refusal from the engine becomes a UsageError worded by RefusalText. The search's notices are
 * worded by NoticeTexts and joined into the top-level warning. JsonProposals writes the request's
 * echo, its limits and the reachable ranges, then one object per proposal through WriteProposal,
 * whose keys and null rules shape the output.
 */
#include "solve_command.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "arguments.h"
#include "design_source.h"
#include "option_table.h"
#include "option_values.h"
#include "document/json_writer.h"
#include "engine/design/resistor_series.h"

namespace zerandi::cli {

namespace {

using namespace design;

std::string Figure(double x) { return ShortestDecimal(x); }

// Why the engine refused the request, as the command line has always said it.
std::string RefusalText(const SolveRequest& request, const SolveRequestError& e) {
    const std::string pair = "family " + std::to_string(request.family) + " variant " + std::to_string(request.variant);
    // Built for every refusal but used only by those about one resistor.
    const std::string resistor = "R" + std::to_string(e.resistor);
    switch (e.refusal) {
    case SolveRefusal::NoSuchVariant: return pair + " does not exist";
    case SolveRefusal::NothingToSolve:
        return pair + " has no resistors that set its trip point; there is nothing to solve";
    case SolveRefusal::WrongTargetCount:
        // Here e.count is how many targets the variant takes: 1 gives the one-target wording, any
        // other count the two-target one.
        return pair + (e.count == 1 ? " takes one target" : " takes two targets: recovery, then shutdown");
    case SolveRefusal::TargetNotPositive:
        return "a target must be a finite number above zero: the circuits trip at positive voltages and resistances";
    case SolveRefusal::ProposalCountOutOfRange:
        return "the number of proposals must be from " + std::to_string(kFewestProposals) + " to " +
               std::to_string(kMostProposals);
    case SolveRefusal::PreferredNotInSeries:
        // Here e.count carries the preferred value in hundredths, so 470 is shown as "preferred
        // value 4.7".
        return "preferred value " + Figure(e.count / 100.0) + " is not in " + std::string(SeriesName(request.series));
    case SolveRefusal::FixedNotSolved: return resistor + " is not solved for in " + pair + "; set it as an input";
    case SolveRefusal::FixedOutOfRange:
        return "a fixed resistor must lie between " + Figure(e.range.low) + " and " + Figure(e.range.high) + " ohms";
    case SolveRefusal::DividerCurrentRangeEmpty: return "the divider current range is empty or negative";
    case SolveRefusal::DividerTotalRangeEmpty: return "the divider resistance range is empty or negative";
    case SolveRefusal::PowerLimitNotPositive: return "the power limit must be above zero";
    case SolveRefusal::VoltageLimitNotPositive: return "the voltage limit must be above zero";
    case SolveRefusal::MaxInputNotPositive: return "the highest input must be a finite number above zero";
    case SolveRefusal::MaxInputNotApplicable:
        return pair + " has no highest input: its divider does not follow an input that rises above its trip points";
    case SolveRefusal::VoltageLimitUnmet:
        return "the voltage limit of " + Figure(e.limit) + " V cannot be met: the divider sees " + Figure(e.value) +
               " V, more than a string of " + std::to_string(e.count) + " parts and the resistor below it can share";
    case SolveRefusal::RailVoltageOverLimit:
        return "the voltage limit of " + Figure(e.limit) + " V cannot be met: " + resistor + " sits across up to " +
               Figure(e.value) + " V of the circuit";
    case SolveRefusal::PowerLimitUnmet:
        return "the power limit of " + Figure(e.limit) + " W cannot be met: " + resistor + " takes at least " +
               Figure(e.value) + " W";
    case SolveRefusal::DividerCurrentUnmet:
        return "the divider current range cannot be met: with " + Figure(e.value) +
               " V across it the divider carries between " + Figure(e.range.low) + " A and " + Figure(e.range.high) +
               " A";
    }
    // Reached only for a refusal outside the listed enumerators, since each case returns.
    return "the request cannot be answered";
}

int RunSolve(Args args, std::ostream& out, std::ostream&) {
    static const std::vector<std::string_view> accepted = OptionNames({OptionGroup::Tolerance, OptionGroup::Solve});
    const CommandLine line = ParseCommandLine(args, accepted);
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(line, settings);
    const DesignDocument& d = design.document;
    const SolveSettings& s = d.settings.solve;

    // Besides the positionals that name the design, at most two more are taken: the targets.
    RequireAtMostPositionals(line.positionals, design.positionalsUsed + 2);
    SolveRequest request;
    ApplySearchSettings(s, request);
    request.family = d.family;
    request.variant = d.variant;
    request.inputs = d.inputs;
    // Targets typed here win; a design file may carry its own.
    if (line.positionals.size() > design.positionalsUsed) {
        request.targets.clear();
        for (std::size_t i = design.positionalsUsed; i < line.positionals.size(); ++i)
            request.targets.push_back(Number(line.positionals[i], "TARGET"));
    }
    if (request.targets.empty()) throw UsageError("missing TARGET");
    // Tolerances come from the analysis settings, set after ApplySearchSettings so the search sees
    // the same tolerances the analysis uses.
    request.tolerances = d.settings.analysis.tolerances;

    const SolveOutcome outcome = Solve(request);
    // An engine refusal ends as a usage error, worded from the request the engine saw.
    if (!outcome.ok()) throw UsageError(RefusalText(request, *outcome.error));
    out << JsonProposals(request, outcome);
    return kExitOk;
}

std::string ResistorName(int n) { return "R" + std::to_string(n); }

// Keys are written in the order centre, max, min.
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
    // Keys follow the order of p.resistors, with value called once per resistor.
    json.Key(key).BeginObject();
    for (const ProposedResistor& r : p.resistors) json.Key(ResistorName(r.resistor)).Number(value(r));
    json.EndObject();
}

void WriteProposal(JsonWriter& json, const Proposal& p) {
    // Every key is written, with null where a value is absent, so a reader can look up each one;
    // only "hysteresis" is left out, when the proposal does not have exactly two specified points.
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
    // The whole "guaranteed" entry is null when the proposal has no guaranteed bounds, and each
    // point is null when it could not be bounded.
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
            // An unbounded end is passed as NaN, leaving its written form to JsonWriter.
            json.Key("guaranteed_min").Number(h.bounded ? h.minimum : NAN);
            json.Key("guaranteed_max").Number(h.bounded ? h.maximum : NAN);
            json.Key("rigorous").Bool(h.rigorous);
            json.EndObject();
        } else {
            json.Null();
        }
    }
    // true or false only when proven; null when not judged or not proven.
    json.Key("overlap");
    // Overlapping gives true, any other proven value false; Unproven or an absent judgement gives
    // null.
    if (p.overlap && *p.overlap != Overlap::Unproven) json.Bool(*p.overlap == Overlap::Overlapping);
    else json.Null();
    json.Key("warning");
    // An empty optional compares unequal to both values, so no judgement gives a null warning.
    if (p.overlap == Overlap::Overlapping)
        json.String(
            "the guaranteed hysteresis reaches zero: the recovery and shutdown points may meet or change places");
    else if (p.overlap == Overlap::Unproven)
        json.String("the hysteresis is not proven to stay above zero: its lower bound could not be pinned down");
    else json.Null();
    PerResistor(json, "power", p, [](const ProposedResistor& r) { return r.load.power; });
    PerResistor(json, "voltage", p, [](const ProposedResistor& r) { return r.load.voltage; });
    json.Key("never_trips").Bool(p.neverTrips);
    json.Key("combined_error").Number(p.combinedError);
    json.Key("divider_ohms").Number(p.dividerOhms);
    json.EndObject();
}

// A solved point by its name; the one point of a three-line variant is "single".
std::string_view SolvedPointName(PointKind kind) { return kind == PointKind::Single ? "single" : PointName(kind); }

}  // namespace

// The file form takes its targets as optional because the design file may carry them; RunSolve
// still refuses when neither gives any.
Command SolveCommand() {
    return {"--solve",
            "--solve FAMILY VARIANT TARGET [TARGET2] [FIELD=VALUE]... " +
                OptionsSynopsis({OptionGroup::Solve, OptionGroup::Tolerance}) +
                "\n--solve FILE [TARGET [TARGET2]] [FIELD=VALUE]... [the same options]",
            RunSolve};
}

std::vector<std::string> NoticeTexts(const SolveOutcome& outcome) {
    // Results measured in ohms are labelled " ohm"; every other unit is labelled as volts.
    const std::string unit = outcome.unit == ResultUnit::Ohm ? " ohm" : " V";
    const auto figure = [](double x) { return ShortestDecimal(x); };
    const auto target = [&](const SolveNotice& n) {
        const auto i = static_cast<std::size_t>(n.point);
        // n.point indexes outcome.points; an index past its end falls back to the plain "the
        // target" wording.
        const PointKind kind = i < outcome.points.size() ? outcome.points[i] : PointKind::Single;
        // A point that is not single and not recovery is called the shutdown target.
        return kind == PointKind::Single
                   ? std::string("the target")
                   : "the " + std::string(kind == PointKind::Recovery ? "recovery" : "shutdown") + " target";
    };
    std::vector<std::string> texts;
    for (const SolveNotice& n : outcome.notices) {
        switch (n.note) {
        case SolveNote::TargetOutOfReach:
            texts.push_back(target(n) + " " + figure(n.target) + unit +
                            " cannot be reached: with the solved resistors "
                            "between the series' lowest and highest values the point lies between " +
                            figure(n.reach.low) + unit + " and " + figure(n.reach.high) + unit);
            break;
        case SolveNote::NothingWithinLimits:
            texts.push_back(
                "no design meets the constraints (divider current, total, power and voltage per resistor)");
            break;
        case SolveNote::TargetsInWrongOrder: {
            // A negative sign means the circuit recovers below its shutdown point, so the recovery
            // target must also lie below the shutdown target.
            const char* side = n.hysteresisSign < 0 ? "below" : "above";
            texts.push_back("this circuit recovers " + std::string(side) + " its shutdown point, but the recovery target " +
                            figure(n.target) + unit + " is not " + side + " the shutdown target " +
                            figure(n.otherTarget) + unit + ": swap the two targets");
            break;
        }
        case SolveNote::FixedBreaksLimit: {
            const bool volts = n.quantity == LoadQuantity::Voltage;
            // The whole value is worded as one part, and when the resistor is a string of parts
            // its string wording is added in brackets.
            const std::string whole = ResistorText({n.resistor, n.ohms, 1, {}});
            const std::string string = n.parts > 1 ? " (" + ResistorText({n.resistor, n.ohms, n.parts, {}}) + ")" : "";
            const std::string of = volts ? " V" : " W";
            texts.push_back("R" + std::to_string(n.resistor) + " fixed at " + whole + string + ": its " +
                            (volts ? "voltage " : "power ") + figure(n.value) + of +
                            (n.parts > 1 ? " in each part" : "") + " is over the limit of " + figure(n.limit) + of);
            break;
        }
        case SolveNote::BestMissesTarget: {
            // n.error is relative: target 5 with error 0.0123456 lies at 5.061728, and the percent
            // is the error times 100 rounded to three decimals, 1234.56 rounded to 1235 over 1000,
            // giving "+1.235 %".
            const double value = n.target * (1 + n.error);
            texts.push_back("the best proposal misses " + target(n) + " " + figure(n.target) + unit + ": it lies at " +
                            figure(value) + unit + " (" + (n.error >= 0 ? "+" : "") +
                            figure(std::round(n.error * 1e5) / 1e3) + " %)");
            break;
        }
        }
    }
    return texts;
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
    // Without a divider-current range the limits report 0 to infinity; how infinity is written is
    // left to JsonWriter.
    json.Number(request.dividerCurrent ? request.dividerCurrent->low : 0);
    json.Number(request.dividerCurrent ? request.dividerCurrent->high : INFINITY);
    json.EndArray();
    json.Key("max_power").Number(request.maxPower);
    json.Key("max_voltage").Number(request.maxVoltage);
    json.Key("max_input");
    if (outcome.maxInput) json.Number(*outcome.maxInput);
    else json.Null();
    // "not applicable" when the engine gave no highest input, otherwise "default" or "given" by
    // whether the engine filled it in.
    json.Key("max_input_source")
        .String(!outcome.maxInput ? "not applicable" : outcome.maxInputDefaulted ? "default" : "given");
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
    const std::vector<std::string> notices = NoticeTexts(outcome);
    // All notices are joined with "; " into one warning string, or null when there are none.
    if (notices.empty()) {
        json.Null();
    } else {
        std::string joined;
        for (const std::string& w : notices) joined += (joined.empty() ? "" : "; ") + w;
        json.String(joined);
    }
    json.Key("proposals").BeginArray();
    for (const Proposal& p : outcome.proposals) WriteProposal(json, p);
    json.EndArray();
    json.EndObject();
    // The trailing line feed ends the answer as one line of output.
    return json.Text() + "\n";
}

}  // namespace zerandi::cli
