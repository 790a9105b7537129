#include "analysis_texts.h"

#include "engine/analysis/analysis_words.h"

namespace zerandi {

QString Number(double x) { return QString::number(x, 'g', 6); }

QString Number(const std::optional<double>& x) { return x ? Number(*x) : QStringLiteral("—"); }

QString Percent(double fraction) { return QString::number(fraction * 100, 'g', 4) + QStringLiteral(" %"); }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString UnitText(ResultUnit unit) { return unit == ResultUnit::Ohm ? QStringLiteral("Ω") : QStringLiteral("V"); }

QString FunctionTitle(std::string_view name) { return Utf8(analysis::FunctionTitle(name)); }

QString TargetTitle(PointKind kind) {
    return kind == PointKind::Single ? QStringLiteral("目标值") : Utf8(PointTitle(kind));
}

}  // namespace zerandi
