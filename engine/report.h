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
    bool ok() const { return fault == FpFault::None; }
};

Calculation Calculate(int family, int variant, const DesignInputs& inputs);
Calculation Calculate(const VariantFormulas& formulas, const SymbolValues& values);

// Text shapes of the result box. Every line ends in a bare carriage return.
inline constexpr std::string_view kVoltSuffix = "V\r";
inline constexpr std::string_view kOhmSuffix = "欧\r";
inline constexpr std::string_view kRecoveryHeader = "恢复点：\r";
inline constexpr std::string_view kShutdownHeader = "关断点：\r";

std::string_view UnitSuffix(ResultUnit unit);
std::string_view UnitName(ResultUnit unit);  // "V" or "ohm", for exported data
std::string ResultLine(std::string_view label, double x, std::string_view unit);
std::string ResultTriple(double centre, double maximum, double minimum, std::string_view unit);
std::string TripPointBlock(std::string_view header, double centre, double maximum, double minimum,
                           std::string_view unit);

// Report text of a finished calculation (empty when it has no points).
std::string FormatReport(const Calculation& calculation);

// A report with every carriage return turned into a line feed, for text
// outside the result box.
std::string WithLineFeeds(std::string report);

struct ReportResult {
    FpFault fault = FpFault::None;
    std::string text;  // the report; empty on a fault
    bool ok() const { return fault == FpFault::None; }
    std::string_view message() const { return FpFaultMessage(fault); }
};

// The whole calculation behind the compute button.
ReportResult ComputeReport(int family, int variant, const DesignInputs& inputs);

}  // namespace zerandi
