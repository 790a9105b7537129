#include "main_window_link.h"

#include <QComboBox>

#include "ui/main_window.h"
#include "ui/numeric_field.h"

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
        if (n < 1 || n > kResistorCount) continue;
        window.inputs().field(ValueFieldOf(n))->setValue(from[ValueFieldOf(n)]);
        window.inputs().unit(UnitFieldOf(n))->setCurrentIndex(from[UnitFieldOf(n)]);
    }
}

}  // namespace zerandi
