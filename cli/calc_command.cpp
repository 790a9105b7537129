/*
 * Implements the default command, which computes a variant's centre, maximum and minimum. It also
 * provides the warning and JSON formatting that other commands reuse. The command accepts only
 * --json, loads the design, and runs Calculate. It stops with kExitFault on a floating-point
 * fault. Otherwise it checks the order of the inputs and results against the finished calculation
 * and prints either the JSON report or the plain report.
 */
#include "calc_command.h"

#include "arguments.h"
#include "design_source.h"
#include "document/json_writer.h"
#include "engine/number_format.h"
#include "engine/order_check.h"

namespace zerandi::cli {

namespace {

// The only option the default command accepts; any other option is refused by ParseCommandLine.
constexpr std::string_view kCalcOptions[] = {"--json"};

int RunCalc(Args args, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommandLine(args, kCalcOptions);
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(line, settings);
    RequireAtMostPositionals(line.positionals, design.positionalsUsed);
    const DesignDocument& d = design.document;

    const Calculation calculation = Calculate(d.family, d.variant, d.inputs);
    // On a fault only the message is written, to the error output; out gets nothing.
    if (!calculation.ok()) {
        err << FpFaultMessage(calculation.fault) << '\n';
        return kExitFault;
    }
    // The order check needs the finished calculation, so it can only run after the fault test has
    // passed.
    const std::vector<OrderWarning> warnings = CheckOrder(d.family, d.variant, d.inputs, calculation);
    if (settings.json) {
        out << JsonReport(d.family, d.variant, calculation, warnings);
    } else {
        out << PlainReport(MakeReport(calculation));
        // Warnings go to err so that out holds only the report, the same as for a consistent
        // design.
        for (const OrderWarning& w : warnings) err << OrderWarningLine(w) << '\n';
    }
    return kExitOk;
}

}  // namespace

// Builds one of two kinds of line. The first names the inputs that should rise in order, joined by
// " ≤ " with each field in brackets, followed by the values as typed. The second names the point
// whose minimum, centre and maximum are not in order.
std::string OrderWarningLine(const OrderWarning& warning) {
    std::string line = "warning: ";
    if (warning.kind == OrderWarningKind::InputsOutOfOrder) {
        std::string names, values;
        for (const OrderedInput& in : warning.inputs) {
            const std::string_view separator = names.empty() ? "" : " ≤ ";
            names += std::string(separator) + std::string(InfoOf(in.symbol).name) + " (" +
                     std::string(SpecOf(*FieldOf(in.symbol)).name) + ")";
            values += std::string(values.empty() ? "" : ", ") + ShortestDecimal(in.value);
        }
        return line + "inputs out of order: " + names + " expected, typed " + values;
    }
    const PointValues& p = warning.point;
    // A single-point variant says "the result"; a two-point variant names the point, e.g. "the
    // shutdown point".
    const std::string point =
        p.kind == PointKind::Single ? "the result" : "the " + std::string(PointName(p.kind)) + " point";
    return line + point + " is out of order: min " + ShortestDecimal(p.minimum) + ", centre " +
           ShortestDecimal(p.centre) + ", max " + ShortestDecimal(p.maximum) +
           " (a corner formula does not bound the centre)";
}

Command CalcCommand() { return {"", "[--json] FAMILY VARIANT [FIELD=VALUE]...\n[--json] FILE [FIELD=VALUE]...", RunCalc}; }

std::string JsonReport(int family, int variant, const Calculation& calculation,
                       const std::vector<OrderWarning>& warnings) {
    JsonWriter json;
    json.BeginObject();
    json.Key("family").Integer(family);
    json.Key("variant").Integer(variant);
    // With no points there is no unit, so both unit members are written as null rather than left
    // out.
    if (calculation.points.empty()) {
        json.Key("unit").Null();
        json.Key("unit_text").Null();
    } else {
        json.Key("unit").String(UnitName(calculation.unit));
        json.Key("unit_text").String(ReportUnitText(calculation.unit));
    }
    json.Key("blocks").BeginArray();
    for (const PointValues& p : calculation.points) {
        json.BeginObject();
        json.Key("header");
        // The header is null for a single point and the point's title otherwise, matching the
        // plain report's blocks.
        if (p.kind == PointKind::Single) json.Null();
        else json.String(PointTitle(p.kind));
        json.Key("centre").Number(p.centre);
        json.Key("max").Number(p.maximum);
        json.Key("min").Number(p.minimum);
        // The *_text members use the report's number format, while the numbers above keep full
        // precision.
        json.Key("centre_text").String(FormatResultNumber(p.centre));
        json.Key("max_text").String(FormatResultNumber(p.maximum));
        json.Key("min_text").String(FormatResultNumber(p.minimum));
        json.EndObject();
    }
    json.EndArray();
    // Written only when set; false is left out rather than written.
    if (calculation.oneThreshold) json.Key("one_threshold").Bool(true);
    // Only where something is out of order, so that a consistent design's
    // report stays as it always was.
    if (!warnings.empty()) WriteOrderWarnings(json.Key("warnings"), warnings);
    json.EndObject();
    // The trailing line feed ends the JSON object's line on the output.
    return json.Text() + "\n";
}

}  // namespace zerandi::cli
