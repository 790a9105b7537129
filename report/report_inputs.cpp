/*
 * Builds section 2 of a design's pages: a table of every quantity the analysis varies, a line for
 * the inputs it holds fixed, and a list of effects the formulas ignore. Described gives each
 * quantity its tolerance, temperature coefficient and source; quantities named "TC(x)" get rows of
 * their own, and their range also widens x's range into the drift column. Idealisations chooses
 * its items by which quantities the analysis has.
 */
#include "report_inputs.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "engine/analysis/analysis_export.h"
#include "engine/variant_layout.h"
#include "report_html.h"

namespace zerandi::report {

namespace {

using namespace html;
using analysis::Quantity;

// Only a two-character name "R" plus a digit from 1 up to kToleratedResistors counts; "R0", "R10"
// or any other name gives 0, which callers read as not a resistor.
int ResistorOf(std::string_view name) {
    if (name.size() == 2 && name[0] == 'R' && name[1] >= '1' && name[1] <= '0' + analysis::kToleratedResistors)
        return name[1] - '0';
    return 0;
}

// Returns the first quantity with exactly this name, or null when none has it.
const Quantity* Find(const std::vector<Quantity>& quantities, const std::string& name) {
    for (const Quantity& q : quantities)
        if (q.name == name) return &q;
    return nullptr;
}

QString Range(double low, double high, std::string_view unit) {
    return Value(low, unit) + QStringLiteral(" … ") + Value(high, unit);
}

// The device a picker filled this quantity's field with, while the field still holds its value.
QString DeviceOf(const SignoffSubject& s, const std::string& name) {
    for (DevicePicker picker : kDevicePickers) {
        const std::optional<PickedDevice>& device = s.devices[static_cast<std::size_t>(picker)];
        // Skips a picker with no device, one not shown for this family and variant, and one whose
        // device's values have been changed in the inputs since it was picked.
        if (!device || !ShowsPicker(s.family, s.variant, picker) || !ChangedSincePicked(*device, s.inputs).empty()) continue;
        const bool reference = picker == DevicePicker::Reference;
        // The reference picker supplies VREF; any other picker supplies Vz.
        if ((reference && name == "VREF") || (!reference && name == "Vz"))
            return QStringLiteral("器件 ") + FreeText(device->name);
    }
    return {};
}

// A quantity without a tolerance or coefficient keeps the dashes; the source starts empty.
struct QuantityRow {
    QString tolerance = QStringLiteral("—");
    QString coefficient = QStringLiteral("—");
    QString source;
};

QuantityRow Described(const SignoffDesign& d, const Quantity& q) {
    const analysis::ToleranceSettings& t = d.analysis.options.tolerances;
    const std::string_view unit = analysis::UnitOf(q.name);
    QuantityRow r;
    if (const int n = ResistorOf(q.name)) {
        // n is 1-based, the per-resistor setting arrays 0-based.
        const auto i = static_cast<std::size_t>(n - 1);
        r.tolerance = u'±' + Value(t.ResistorTolerancePercent(n) / 100, "%");
        // A resistor's coefficient stays a dash when its setting is zero.
        if (t.temperatureCoefficientPpm[i] > 0) r.coefficient = u'±' + Value(t.temperatureCoefficientPpm[i], "ppm/K");
        r.source = t.partTolerancePercent[i] ? QStringLiteral("输入；公差为本电阻自有") : QStringLiteral("输入；公差为电阻公差");
        return r;
    }
    if (q.name == "VREF") {
        // VREF's tolerance is read off its range relative to the nominal: 2.5 V with a high of
        // 2.5125 V gives 0.005, shown as ±0.5 %.
        r.tolerance = u'±' + Value((q.high - q.nominal) / q.nominal, "%");
        r.coefficient = u'±' + Value(t.referenceDriftPpm, "ppm/K");
    } else if (q.name == "Vz") {
        r.tolerance = QStringLiteral("最小 … 最大");
    } else if (std::fabs((q.high - q.nominal) - (q.nominal - q.low)) <= 1e-12 * std::fabs(q.nominal)) {
        r.tolerance = u'±' + Value(q.high - q.nominal, unit);
    } else {
        r.tolerance = QStringLiteral("见范围");
    }
    // A picked device takes precedence as the source; otherwise the source depends on the
    // quantity's name, and VD1, VBE and VQBE say whether their spread equals the default exactly.
    if (const QString device = DeviceOf(d.subject, q.name); !device.isEmpty()) r.source = device;
    else if (q.name == "VREF" || q.name == "Vz") r.source = QStringLiteral("输入");
    else if (q.name == "VD1")
        r.source = t.diodeDropSpread == analysis::kDefaultDiodeDropSpread ? QStringLiteral("公式取 0.4 V；偏差为默认")
                                                                          : QStringLiteral("公式取 0.4 V；偏差为设计文件设定");
    else if (q.name == "VBE" || q.name == "VQBE")
        r.source = t.vbeSpread == analysis::kDefaultVbeSpread ? QStringLiteral("输入；偏差为默认")
                                                              : QStringLiteral("输入；偏差为设计文件设定");
    else r.source = QStringLiteral("公式规定");
    return r;
}

// What the formulas of every variant leave out, by what the variant reads.
QString Idealisations(const SignoffDesign& d) {
    // Each flag is set if any quantity carries that name; the last two items appear for every
    // design.
    bool reference = false, diode = false, transistor = false;
    for (const Quantity& q : d.analysis.quantities) {
        reference = reference || q.name == "VREF";
        diode = diode || q.name == "VD1";
        transistor = transistor || q.name == "VBE" || q.name == "VQBE";
    }
    QStringList items;
    if (reference)
        items << QStringLiteral("基准的参考端输入电流（431 类约 2–4 µA）不计：它流过分压电阻，使门限偏高约 IREF × 上端电阻；"
                                "比较器或运放的失调电压与输入偏置电流同样不计。");
    if (diode) items << QStringLiteral("二极管 D1 的压降取 VD1 并在其偏差内变化，不随电流变化。");
    if (transistor) items << QStringLiteral("晶体管的 VBE 在其偏差内变化，基极电流不计。");
    items << QStringLiteral("电阻按理想电阻计：不计电压系数、自热与漏电；公差在 25 ℃ 成立，温度系数自 25 ℃ 起作用。");
    items << QStringLiteral("公式页所写的近似（如比较器输出为理想高低电平）一并成立。");
    QString out = QStringLiteral("<p>理想化（分析不计的效应）：</p>\n<ul>\n");
    for (const QString& item : items) out += QStringLiteral("<li>%1</li>\n").arg(item);
    return out + QStringLiteral("</ul>\n");
}

}  // namespace

QString ToleranceHtml(const SignoffDesign& d) {
    const analysis::DesignAnalysis& a = d.analysis;
    const analysis::TemperatureSpan& span = a.options.tolerances.temperature;
    std::vector<std::vector<QString>> rows;
    for (const Quantity& q : a.quantities) {
        const std::string_view unit = analysis::UnitOf(q.name);
        if (q.name.starts_with("TC(")) {
            // The name inside the parentheses: "TC(R1)" gives "R1".
            const std::string of = q.name.substr(3, q.name.size() - 4);
            rows.push_back({Esc(q.name), QStringLiteral("1"), QStringLiteral("—"), QStringLiteral("—"),
                            QStringLiteral("—"), Range(q.low, q.high, ""),
                            QStringLiteral("%1 的温度因子 1 + α(T − 25 ℃)").arg(Esc(of))});
            continue;
        }
        const QuantityRow r = Described(d, q);
        double low = q.low, high = q.high;
        // The drift range is the minimum and maximum over the four products of the quantity's and
        // its factor's bounds: 9.9 … 10.1 kΩ with a factor of 0.99 … 1.01 gives 9.801 … 10.201 kΩ.
        if (const Quantity* tc = Find(a.quantities, "TC(" + q.name + ")")) {
            const double corners[] = {q.low * tc->low, q.low * tc->high, q.high * tc->low, q.high * tc->high};
            low = *std::min_element(std::begin(corners), std::end(corners));
            high = *std::max_element(std::begin(corners), std::end(corners));
        }
        rows.push_back({Esc(q.name), Value(q.nominal, unit), r.tolerance, r.coefficient, Range(q.low, q.high, unit),
                        Range(low, high, unit), r.source});
    }
    QStringList fixed;
    for (const analysis::InputValue& v : analysis::VariantInputs(d.subject.family, d.subject.variant, d.subject.inputs)) {
        // Fixed inputs are the variant's inputs that are not varied quantities; "a" is always left
        // out.
        if (v.name == "a" || Find(a.quantities, v.name)) continue;
        fixed << Esc(v.name) + u' ' + Value(v.value, analysis::UnitOf(v.name));
    }
    QString out = QStringLiteral("<h2>2 输入与公差</h2>\n");
    out += Table({QStringLiteral("量"), QStringLiteral("标称"), QStringLiteral("公差"), QStringLiteral("温度系数"),
                  QStringLiteral("范围（不含温漂）"),
                  QStringLiteral("范围（含温漂，%1 … %2）").arg(Value(span.low, "℃"), Value(span.high, "℃")),
                  QStringLiteral("来源")},
                 rows);
    if (!fixed.isEmpty())
        out += QStringLiteral("<p>不计公差的输入：%1。</p>\n").arg(fixed.join(QStringLiteral("，")));
    return out + Idealisations(d);
}

}  // namespace zerandi::report
