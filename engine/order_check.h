#pragma once

#include <vector>

#include "document/json_writer.h"
#include "report.h"
#include "symbols.h"

namespace zerandi {

// Values that belong in an order but were typed or came out otherwise. The
// report is computed and shown as usual; these say where its figures rest on
// an inconsistent design.
enum class OrderWarningKind {
    InputsOutOfOrder,  // inputs meant to rise in the order given (Vzmin, Vz, Vzmax) do not
    PointOutOfOrder,   // a point's minimum, centre and maximum do not rise in that order
};

struct OrderedInput {
    Symbol symbol;
    double value;
};

struct OrderWarning {
    OrderWarningKind kind;
    std::vector<OrderedInput> inputs;  // InputsOutOfOrder: the group, in the order it should rise
    PointValues point{};               // PointOutOfOrder: the point's values
};

// The groups of inputs a variant's formulas read that are out of order.
std::vector<OrderWarning> CheckInputOrder(int family, int variant, const DesignInputs& inputs);

// The inputs a variant's formulas read that are out of order, then the points
// of a finished calculation whose corners are (none on a fault).
std::vector<OrderWarning> CheckOrder(int family, int variant, const DesignInputs& inputs,
                                     const Calculation& calculation);

// The warnings as the value of a "warnings" member: an array of
// {"code": "inputs_out_of_order", "inputs": [{"name", "field", "value"}...]}
// and {"code": "point_out_of_order", "point": name or null, "centre", "max", "min"}.
void WriteOrderWarnings(JsonWriter& json, const std::vector<OrderWarning>& warnings);

// "inputs_out_of_order" or "point_out_of_order".
std::string_view OrderWarningCode(OrderWarningKind kind);

}  // namespace zerandi
