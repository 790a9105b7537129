#include "analysis_texts.h"

#include "engine/analysis/analysis_words.h"
#include "engine/design/typed_resistor.h"

namespace zerandi {

QString Number(double x) { return QString::number(x, 'g', 6); }

QString Number(const std::optional<double>& x) { return x ? Number(*x) : QStringLiteral("—"); }

QString Percent(double fraction) { return QString::number(fraction * 100, 'g', 4) + QStringLiteral(" %"); }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString UnitText(ResultUnit unit) { return unit == ResultUnit::Ohm ? QStringLiteral("Ω") : QStringLiteral("V"); }

QString FunctionTitle(std::string_view name) { return Utf8(analysis::FunctionTitle(name)); }

QString TargetTitle(PointKind kind) {
    switch (kind) {
        case PointKind::Recovery: return FunctionTitle("recovery");
        case PointKind::Shutdown: return FunctionTitle("shutdown");
        case PointKind::Single: break;
    }
    return QStringLiteral("目标值");
}

QString ResistorText(double ohms) {
    const design::TypedResistor typed = design::ToTypedResistor(ohms);
    return QString::number(typed.value, 'g', 6) + u' ' + Utf8(kUnitChoices[static_cast<std::size_t>(typed.unitIndex)]);
}

}  // namespace zerandi
