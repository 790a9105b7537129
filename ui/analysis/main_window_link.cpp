/*
 * Connects the analysis dialogs to the main window in three ways: reading its inputs as the
 * compute button would, copying resistor rows into it, and switching it to a variant before
 * filling the fields that variant shows.
 */
#include "main_window_link.h"

#include <QComboBox>

#include "ui/main_window.h"
#include "ui/numeric_field.h"
#include "ui/thumbnail_strip.h"

namespace zerandi {

DesignInputs CurrentInputs(TK042F001& window) {
    for (NumericField* field : window.inputs().fields) field->commitPendingEntry();
    return window.ReadDesignInputs();
}

void WriteResistorRows(TK042F001& window, const DesignInputs& from, const std::vector<int>& resistors) {
    for (int n : resistors) {
        // Numbers outside 1..kResistorCount and rows the current variant hides are skipped, so a
        // hidden row keeps its old value.
        if (n < 1 || n > kResistorCount || window.inputs().field(ResistorValueField(n))->isHidden()) continue;
        window.inputs().field(ResistorValueField(n))->setValue(from[ResistorValueField(n)]);
        window.inputs().unit(ResistorUnitField(n))->setCurrentIndex(from[ResistorUnitField(n)]);
    }
}

void ShowDesign(TK042F001& window, int family, int variant, const DesignInputs& inputs) {
    window.EClick(family);
    // If selecting the family did not take effect, nothing else is touched.
    if (window.CircuitFamily() != family) return;
    // Variants count from 1 and thumbnails from 0, so variant 3 selects index 2.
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
