#include "calc_command.h"

#include "arguments.h"
#include "design_source.h"
#include "engine/json_writer.h"
#include "engine/number_format.h"

namespace zerandi::cli {

namespace {

constexpr std::string_view kCalcOptions[] = {"--json"};

int RunCalc(Args args, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommandLine(args, kCalcOptions);
    OptionSettings settings;
    const CommandDesign design = LoadCommandDesign(line, settings);
    RequireAtMostPositionals(line.positionals, design.positionalsUsed);
    const DesignDocument& d = design.document;

    const Calculation calculation = Calculate(d.family, d.variant, d.inputs);
    if (!calculation.ok()) {
        err << FpFaultMessage(calculation.fault) << '\n';
        return kExitFault;
    }
    out << (settings.json ? JsonReport(d.family, d.variant, calculation) : PlainReport(MakeReport(calculation)));
    return kExitOk;
}

}  // namespace

Command CalcCommand() { return {"", "[--json] FAMILY VARIANT [FIELD=VALUE]...\n[--json] FILE [FIELD=VALUE]...", RunCalc}; }

std::string JsonReport(int family, int variant, const Calculation& calculation) {
    JsonWriter json;
    json.BeginObject();
    json.Key("family").Integer(family);
    json.Key("variant").Integer(variant);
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
        if (p.kind == PointKind::Single) json.Null();
        else json.String(PointTitle(p.kind));
        json.Key("centre").Number(p.centre);
        json.Key("max").Number(p.maximum);
        json.Key("min").Number(p.minimum);
        json.Key("centre_text").String(FormatResultNumber(p.centre));
        json.Key("max_text").String(FormatResultNumber(p.maximum));
        json.Key("min_text").String(FormatResultNumber(p.minimum));
        json.EndObject();
    }
    json.EndArray();
    if (calculation.oneThreshold) json.Key("one_threshold").Bool(true);
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace zerandi::cli
