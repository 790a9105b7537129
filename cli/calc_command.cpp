#include "calc_command.h"

#include "arguments.h"
#include "engine/json_writer.h"
#include "engine/number_format.h"

namespace zerandi::cli {

namespace {

constexpr std::string_view kJsonOption = "--json";

int RunCalc(Args args, std::ostream& out, std::ostream& err) {
    const CommonArguments parsed = ParseCommonArguments(args, {kJsonOption});
    const FamilyVariant pair = ParseFamilyVariant(parsed.positionals);
    RequireAtMostPositionals(parsed.positionals, 2);

    const Calculation calculation = Calculate(pair.family, pair.variant, parsed.inputs);
    if (!calculation.ok()) {
        err << FpFaultMessage(calculation.fault) << '\n';
        return kExitFault;
    }
    out << (parsed.Has(kJsonOption) ? JsonReport(pair.family, pair.variant, calculation)
                                    : PlainReport(MakeReport(calculation)));
    return kExitOk;
}

}  // namespace

Command CalcCommand() { return {"", "[--json] FAMILY VARIANT [FIELD=VALUE]...", RunCalc}; }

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
    json.EndObject();
    return json.Text() + "\n";
}

}  // namespace zerandi::cli
