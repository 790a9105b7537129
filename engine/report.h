#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design_inputs.h"
#include "expression.h"
#include "formula_table.h"

namespace zerandi {

// Values of one trip point (or of the single block of a three-line variant).
struct PointValues {
    PointKind kind;
    double centre;
    double maximum;
    double minimum;
};

// Outcome of evaluating a variant's formulas. On a fault no values are kept.
struct Calculation {
    FpFault fault = FpFault::None;
    ResultUnit unit = ResultUnit::Volt;
    std::vector<PointValues> points;  // empty when the pair has no formulas
    // The feedback diode is off at the centre values: the point set through
    // it has taken the other point's value, and the circuit has one threshold.
    bool oneThreshold = false;
    bool ok() const { return fault == FpFault::None; }
};

Calculation Calculate(int family, int variant, const DesignInputs& inputs);
Calculation Calculate(const VariantFormulas& formulas, const SymbolValues& values);

std::string_view ReportUnitText(ResultUnit unit);  // "V" or "欧", as the report writes it
std::string_view UnitName(ResultUnit unit);        // "V" or "ohm", for exported data

// One line of a report: the header of a trip point ("恢复点") or one of its
// three values ("中心值", "5.00", "V"), indented under a header.
struct ReportLine {
    std::string_view header;  // set on a header line only
    std::string_view label;
    std::string value;
    std::string_view unit;
    bool indented = false;
};
using Report = std::vector<ReportLine>;

// The lines of a finished calculation (none when it has no points).
Report MakeReport(const Calculation& calculation);

// A line as the report writes it, without its end: "  中心值：5.00V", "恢复点：".
std::string LineText(const ReportLine& line);

// The text of the result box: every line ends in a bare carriage return.
std::string FormatReport(const Report& report);
std::string FormatReport(const Calculation& calculation);

// The report as plain text, every line ended by a line feed.
std::string PlainReport(const Report& report);

struct ReportResult {
    FpFault fault = FpFault::None;
    Report lines;  // none on a fault
    bool ok() const { return fault == FpFault::None; }
    std::string_view message() const { return FpFaultMessage(fault); }
};

// The whole calculation behind the compute button.
ReportResult ComputeReport(int family, int variant, const DesignInputs& inputs);

}  // namespace zerandi
