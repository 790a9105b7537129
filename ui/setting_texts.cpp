/*
 * Turns a settings::SettingFault into one line of Chinese text for the user. SettingFaultText
 * chooses by problem. For a setting the circuit cannot use, Lacks names what is missing, after the
 * label "电路 family-variant".
 */
#include "setting_texts.h"

#include "document/json_writer.h"
#include "utf8_text.h"

namespace zerandi {

namespace {

using settings::Needs;
using settings::SettingProblem;

// Numbers are written in their shortest decimal form, as the JSON writer's ShortestDecimal gives
// them.
QString Figure(double x) { return Utf8Text(ShortestDecimal(x)); }

QString Lacks(const settings::SettingFault& f) {
    const QString resistor = QStringLiteral("R%1").arg(f.resistor);
    switch (f.lacking) {
    // Needs::Nothing, and any value the switch does not list, falls through to the text after the
    // switch.
    case Needs::Nothing: break;
    case Needs::Reference: return QStringLiteral("没有基准 VREF");
    case Needs::Transistor: return QStringLiteral("没有晶体管 VBE");
    case Needs::Diode: return QStringLiteral("没有二极管压降 VD1");
    case Needs::Thermistor: return QStringLiteral("没有热敏电阻");
    case Needs::FanCurve: return QStringLiteral("没有风扇曲线");
    case Needs::Resistor:
        return f.readAsThermistor ? QStringLiteral("把 %1 作为热敏电阻 RT").arg(resistor)
                                  : QStringLiteral("没有 %1").arg(resistor);
    case Needs::SolvedResistor:
        // A resistor number of 0 gives the text saying no resistor can be solved; any other names
        // it, so 3 gives "不求解 R3".
        return f.resistor ? QStringLiteral("不求解 %1").arg(resistor) : QStringLiteral("没有可求解的电阻");
    case Needs::HighestInput: return QStringLiteral("没有最高输入：其分压不随高于动作点的输入变化");
    }
    return QStringLiteral("用不到此设置");
}

}  // namespace

QString SettingFaultText(const settings::SettingFault& f) {
    const QString circuit = QStringLiteral("电路 %1-%2").arg(f.family).arg(f.variant);
    switch (f.problem) {
    case SettingProblem::OutOfRange:
        // Count settings show their integer bounds with QString::number, other settings show their
        // range bounds in shortest decimals, and without a setting only the value is shown.
        return f.setting && f.setting->kind == settings::SettingKind::Count
                   ? QStringLiteral("%1 超出范围（%2 到 %3）")
                         .arg(Figure(f.value), QString::number(f.setting->counts.minimum),
                              QString::number(f.setting->counts.maximum))
               : f.setting ? QStringLiteral("%1 超出范围（%2 到 %3）")
                                 .arg(Figure(f.value), Figure(f.setting->range.minimum), Figure(f.setting->range.maximum))
                           : QStringLiteral("%1 超出范围").arg(Figure(f.value));
    case SettingProblem::LowAboveHigh:
        return QStringLiteral("下限 %1 高于上限 %2").arg(Figure(f.low), Figure(f.high));
    case SettingProblem::NotUsable: return circuit + Lacks(f);
    case SettingProblem::NoSuchPoint:
        // The number of limit keys picks the text: exactly one gives the single-point text, and
        // any other number gives the text naming the recovery point, turn-off point and
        // hysteresis.
        return settings::LimitKeys(f.family, f.variant).size() == 1
                   ? QStringLiteral("%1只有一个动作点，没有“%2”").arg(circuit, Utf8Text(f.point))
                   : QStringLiteral("%1有恢复点、关断点和回差，没有“%2”").arg(circuit, Utf8Text(f.point));
    case SettingProblem::WrongCount:
        // The count is the number of targets the circuit expects.
        return QStringLiteral("%1的目标应为 %2 个，或者不设").arg(circuit).arg(f.count);
    }
    return QStringLiteral("设置不被接受");
}

}  // namespace zerandi
