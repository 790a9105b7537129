#include "input_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include "numeric_field.h"
#include "utf8_text.h"

namespace zerandi {

void InitRowTops(RowTops& rowTop) {
    for (int i = 0; i < kRowTopCount; ++i) rowTop[static_cast<std::size_t>(i)] = DesignRowTop(i);
}

int RowTop(const RowTops& rowTop, int index) { return rowTop.at(static_cast<std::size_t>(index)); }

void HideAllInputs(const InputPanel& panel) {
    for (QWidget* control : panel.optionalControls()) control->hide();
}

namespace {

// Keeps the panel that holds the rows hidden while they are shown and hidden
// one by one, so that each of them costs no visible change of its own (on X,
// a synchronous pointer query each). Not while the focus is inside the panel:
// hiding it would move the focus away.
class RowsHiddenWhileChanged {
public:
    explicit RowsHiddenWhileChanged(QWidget* panel)
        : panel_(panel && panel->isVisible() && !panel->isAncestorOf(QApplication::focusWidget()) ? panel : nullptr) {
        if (panel_) panel_->hide();
    }
    ~RowsHiddenWhileChanged() { ShowAgain(); }
    RowsHiddenWhileChanged(const RowsHiddenWhileChanged&) = delete;
    RowsHiddenWhileChanged& operator=(const RowsHiddenWhileChanged&) = delete;

    void ShowAgain() {
        if (panel_) panel_->show();
        panel_ = nullptr;
    }

private:
    QWidget* panel_;
};

void SelectFirstAndApply(QComboBox* picker, const std::function<void()>& change) {
    picker->setCurrentIndex(picker->count() > 0 ? 0 : -1);
    change();
}

// Tab goes down the rows as they are shown, left to right within a row, so a
// unit list comes right after the value beside it.
void ChainTabOrder(const InputPanel& panel, const VariantLayout& entry) {
    QWidget* previous = nullptr;
    for (const LayoutRow& row : entry.rows) {
        for (QWidget* control : panel.rowWidgets(row.kind)) {
            if (!(control->focusPolicy() & Qt::TabFocus)) continue;
            if (previous) QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

}  // namespace

void PlaceRows(const InputPanel& panel, const RowTops& rowTop, const VariantLayout* entry) {
    RowsHiddenWhileChanged quiet(panel.comboBox1->parentWidget());
    HideAllInputs(panel);
    if (!entry) return;

    for (std::size_t i = 0; i < entry->rows.size(); ++i) {
        const LayoutRow& row = entry->rows[i];
        const int top = RowTop(rowTop, static_cast<int>(i));
        for (QWidget* control : panel.rowWidgets(row.kind)) control->move(control->x(), top);
        if (QLabel* label = panel.rowLabel(row.kind); label && !row.caption.empty())
            label->setText(Utf8Text(row.caption));
    }
    for (const LayoutRow& row : entry->rows)
        for (QWidget* control : panel.rowWidgets(row.kind)) control->show();
    quiet.ShowAgain();
    ChainTabOrder(panel, *entry);
}

void LayOutInputs(const InputPanel& panel, const RowTops& rowTop, const VariantLayout* entry,
                  const PickerChangeHandlers& pickers) {
    PlaceRows(panel, rowTop, entry);
    if (!entry) return;

    if (entry->picker == PickerAction::ApplyReference) SelectFirstAndApply(panel.comboBox1, pickers.comboBox1Change);
    if (entry->picker == PickerAction::ApplyZener) SelectFirstAndApply(panel.comboBox2, pickers.comboBox2Change);

    for (const LayoutRow& row : entry->rows) {
        const int n = ResistorOfRow(row.kind);
        if (n == 0) continue;
        panel.field(ResistorValueField(n))->setValue(1);
        panel.unit(ResistorUnitField(n))->setCurrentIndex(kInitialUnitIndex);
    }
    for (const Preset& preset : entry->presets) panel.field(preset.field)->setValue(preset.value);
}

}  // namespace zerandi
