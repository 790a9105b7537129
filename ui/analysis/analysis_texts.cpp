/*
 * Turns engine values and names into the Chinese display strings of the analysis window. Numbers
 * get six significant digits, fractions become percents, and units, function names and targets get
 * captions. Each order warning becomes one sentence. Engine text arrives as UTF-8 string views and
 * passes through Utf8 on its way to a QString.
 */
#include "analysis_texts.h"

#include <QStringList>

#include "engine/analysis/analysis_words.h"

namespace zerandi {

QString Number(double x) { return QString::number(x, 'g', 6); }

QString Number(const std::optional<double>& x) { return x ? Number(*x) : QStringLiteral("—"); }

// Four significant digits of the fraction times 100, so 0.0123 becomes "1.23 %".
QString Percent(double fraction) { return QString::number(fraction * 100, 'g', 4) + QStringLiteral(" %"); }

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString UnitText(ResultUnit unit) { return unit == ResultUnit::Ohm ? QStringLiteral("Ω") : QStringLiteral("V"); }

QString FunctionTitle(std::string_view name) { return Utf8(analysis::FunctionTitle(name)); }

QString OrderWarningText(const OrderWarning& warning) {
    // Inputs out of order list each input as its symbol's name, its field's name and its value,
    // joined with the enumeration comma. Any other kind speaks of the warning's point by its
    // minimum, centre and maximum.
    if (warning.kind == OrderWarningKind::InputsOutOfOrder) {
        QStringList inputs;
        for (const OrderedInput& in : warning.inputs)
            inputs << QStringLiteral("%1（%2）= %3")
                          .arg(Utf8(InfoOf(in.symbol).name), Utf8(SpecOf(*FieldOf(in.symbol)).name), Number(in.value));
        return QStringLiteral("输入顺序不一致：%1，应由小到大。").arg(inputs.join(QStringLiteral("、")));
    }
    const PointValues& p = warning.point;
    return QStringLiteral("%1的规定值顺序不一致：最小值 %2、中心值 %3、最大值 %4，角点公式没有包住中心值。")
        .arg(Utf8(PointTitle(p.kind)), Number(p.minimum), Number(p.centre), Number(p.maximum));
}

QString TargetTitle(PointKind kind) {
    // A single point's target has the plain caption; every other kind takes the title of its
    // point.
    return kind == PointKind::Single ? QStringLiteral("目标值") : Utf8(PointTitle(kind));
}

}  // namespace zerandi
