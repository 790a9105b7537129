/*
 * Finds where a design is inconsistent. It flags input groups meant to rise (Vzmin, Vz, Vzmax and
 * VCCmin, VCCmax) that do not, counting only the inputs the variant's formulas read. After a
 * calculation without a fault, it also flags points whose minimum, centre and maximum do not rise.
 * The warnings are written as a JSON array whose entries carry a code plus either the offending
 * inputs or the point's three values.
 */
#include "order_check.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace zerandi {

namespace {

// Inputs that describe one quantity at its ends (and centre), lowest first.
const std::array<std::vector<Symbol>, 2> kOrderedInputs{{
    {Symbol::Vzmin, Symbol::Vz, Symbol::Vzmax},
    {Symbol::VCCmin, Symbol::VCCmax},
}};

// True when any point's centre, maximum or minimum formula uses the symbol. Inputs a variant never
// reads are left out of the groups, so their values cannot raise a warning.
bool Reads(const VariantFormulas& formulas, Symbol s) {
    for (const PointFormulas& p : formulas.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum}) {
            const std::vector<Symbol>& used = e->UsedSymbols();
            if (std::find(used.begin(), used.end(), s) != used.end()) return true;
        }
    return false;
}

}  // namespace

std::vector<OrderWarning> CheckInputOrder(int family, int variant, const DesignInputs& inputs) {
    std::vector<OrderWarning> warnings;
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (!formulas) return warnings;
    const SymbolValues values = BindSymbols(inputs);
    for (const std::vector<Symbol>& group : kOrderedInputs) {
        std::vector<OrderedInput> read;
        // read keeps the group's order, lowest first.
        for (Symbol s : group)
            if (Reads(*formulas, s)) read.push_back({s, At(values, s)});
        // The comparison is strict, so equal neighbours count as rising: Vz equal to Vzmax passes,
        // while Vzmin 5 with Vz 4.7 warns.
        const bool rising = std::is_sorted(read.begin(), read.end(),
                                           [](const OrderedInput& a, const OrderedInput& b) { return a.value < b.value; });
        // A group with at most one input read can never be out of order.
        if (read.size() > 1 && !rising) warnings.push_back({OrderWarningKind::InputsOutOfOrder, read, {}});
    }
    return warnings;
}

std::vector<OrderWarning> CheckOrder(int family, int variant, const DesignInputs& inputs,
                                     const Calculation& calculation) {
    std::vector<OrderWarning> warnings = CheckInputOrder(family, variant, inputs);
    // A faulted calculation carries no points, so only the input warnings are returned.
    if (!calculation.ok()) return warnings;
    for (const PointValues& p : calculation.points) {
        // Written so that a value that is not a number breaks no order.
        const bool broken = p.minimum > p.centre || p.centre > p.maximum || p.minimum > p.maximum;
        if (broken) warnings.push_back({OrderWarningKind::PointOutOfOrder, {}, p});
    }
    return warnings;
}

std::string_view OrderWarningCode(OrderWarningKind kind) {
    return kind == OrderWarningKind::InputsOutOfOrder ? "inputs_out_of_order" : "point_out_of_order";
}

void WriteOrderWarnings(JsonWriter& json, const std::vector<OrderWarning>& warnings) {
    json.BeginArray();
    for (const OrderWarning& w : warnings) {
        json.BeginObject();
        json.Key("code").String(OrderWarningCode(w.kind));
        if (w.kind == OrderWarningKind::InputsOutOfOrder) {
            json.Key("inputs").BeginArray();
            for (const OrderedInput& in : w.inputs) {
                json.BeginObject();
                json.Key("name").String(InfoOf(in.symbol).name);
                // FieldOf's result is dereferenced unchecked, so every symbol listed in
                // kOrderedInputs must map to an input field.
                json.Key("field").String(SpecOf(*FieldOf(in.symbol)).name);
                json.Key("value").Number(in.value);
                json.EndObject();
            }
            json.EndArray();
        } else {
            json.Key("point");
            // A Single point has no name, and it is written as JSON null instead of an empty
            // string.
            if (w.point.kind == PointKind::Single) json.Null();
            else json.String(PointName(w.point.kind));
            json.Key("centre").Number(w.point.centre);
            json.Key("max").Number(w.point.maximum);
            json.Key("min").Number(w.point.minimum);
        }
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace zerandi
