#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "engine/formula_table.h"
#include "engine/order_check.h"

namespace zerandi {

// Six significant digits, for a typed value or a target said back in a
// sentence or a chart legend; the tables take the report's digits (LineUpFigures).
QString Number(double x);
QString Number(const std::optional<double>& x);  // "—" when there is none
QString Percent(double fraction);                // 0.0123 → "1.23 %"
QString Utf8(std::string_view text);

QString UnitText(ResultUnit unit);  // "V" or "Ω"
// "结果", "恢复点", "关断点", "回差" for the analysis function names.
QString FunctionTitle(std::string_view name);
// A line saying which inputs or which point are out of order.
QString OrderWarningText(const OrderWarning& warning);
// Caption of a target in the solve dialog: "目标值", "恢复点", "关断点".
QString TargetTitle(PointKind kind);

}  // namespace zerandi
