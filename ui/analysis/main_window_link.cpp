#include "main_window_link.h"

#include <QComboBox>

#include "ui/main_window.h"
#include "ui/numeric_field.h"
#include "ui/thumbnail_strip.h"

namespace zerandi {

namespace {
NumField ValueFieldOf(int resistor) {
    return static_cast<NumField>(static_cast<int>(NumField::T5) + resistor - 1);
}
UnitField UnitFieldOf(int resistor) {
    return static_cast<UnitField>(static_cast<int>(UnitField::U5) + resistor - 1);
}
}  // namespace

DesignInputs CurrentInputs(TK042F001& window) {
    for (NumericField* field : window.inputs().fields) field->commitPendingEntry();
    return window.ReadDesignInputs();
}

void WriteResistorRows(TK042F001& window, const DesignInputs& from, const std::vector<int>& resistors) {
    for (int n : resistors) {
        if (n < 1 || n > kResistorCount || window.inputs().field(ValueFieldOf(n))->isHidden()) continue;
        window.inputs().field(ValueFieldOf(n))->setValue(from[ValueFieldOf(n)]);
        window.inputs().unit(UnitFieldOf(n))->setCurrentIndex(from[UnitFieldOf(n)]);
    }
}

void ShowDesign(TK042F001& window, int family, int variant, const DesignInputs& inputs) {
    window.EClick(family);
    if (window.CircuitFamily() != family) return;
    window.ImageEnMView1()->setSelectedIndex(variant - 1);
    window.ImageEnMView1ImageSelect(variant - 1);
    const InputPanel& panel = window.inputs();
    for (NumericField* field : panel.fields)
        if (!field->isHidden()) field->setValue(inputs[field->field()]);
    for (int i = 0; i < kUnitFieldCount; ++i) {
        const auto unit = static_cast<UnitField>(i);
        if (!panel.unit(unit)->isHidden()) panel.unit(unit)->setCurrentIndex(inputs[unit]);
    }
}

}  // namespace zerandi
