/*
 * Creates the optional controls of the input panel from fixed design tables and maps a row kind to
 * its controls. The two device pickers share one rectangle on the picker row. The labels, numeric
 * fields and unit lists sit on design rows whose tops come from DesignRowTop. rowWidgets and
 * rowLabel translate a row kind through InputsOfRow into these controls. optionalControls lists
 * every control so that a layout can hide them all before it shows the rows it needs.
 */
#include "input_panel.h"

#include <QComboBox>
#include <QLabel>

#include "drop_down_list.h"
#include "fonts.h"
#include "input_layout.h"
#include "numeric_field.h"
#include "utf8_text.h"

namespace zerandi {

namespace {

using F = NumField;

// Height of every label, field and unit list; only the pickers use their own height of 20.
constexpr int kRowHeight = 22;
// Top 10 is the same as DesignRowTop(0), the picker row.
constexpr QRect kPickerPlace{9, 10, 242, 20};

// Design row (1 = top 32, 2 = top 56, …), left and width of each control.
struct Place {
    int row;
    int left;
    int width;
};

struct FieldDesign {
    F field;
    Place place;
    const char* hint;
};

// Each field is stored at fields[design.field], so the entries may come in any order. The array
// holds kNumFieldCount entries, so a field listed twice would leave another field's slot null. The
// hints name the three fields of row 2 as minimum, centre and maximum.
constexpr std::array<FieldDesign, kNumFieldCount> kFieldDesigns{{
    {F::T1, {1, 71, 114}, nullptr},
    {F::U1, {1, 184, 67}, nullptr},
    {F::T2, {2, 71, 60}, "最小值"},
    {F::U2, {2, 130, 60}, "中心值"},
    {F::G2, {2, 190, 60}, "最大值"},
    {F::T3, {3, 71, 180}, nullptr},
    {F::T4, {4, 71, 116}, nullptr},
    {F::U4, {4, 186, 65}, nullptr},
    {F::T5, {5, 71, 116}, nullptr},
    {F::T6, {6, 71, 116}, nullptr},
    {F::T7, {7, 71, 116}, nullptr},
    {F::T8, {8, 71, 116}, nullptr},
    {F::T9, {9, 71, 116}, nullptr},
    {F::T10, {10, 71, 116}, nullptr},
    {F::T11, {11, 71, 116}, nullptr},
    {F::T12, {12, 71, 180}, nullptr},
    {F::T13, {13, 71, 180}, nullptr},
}};

// Row 0 is only a placeholder: each label and unit list gets its own row when it is created.
constexpr Place kLabelPlace{0, 8, 60};
constexpr Place kUnitPlace{0, 186, 65};

// For example, Place{4, 71, 116} gives QRect(71, 32 + 24 * 3 = 104, 116, 22).
QRect Geometry(Place place) { return {place.left, DesignRowTop(place.row), place.width, kRowHeight}; }

QComboBox* CreatePicker(QWidget* panel, const char* name) {
    auto* box = new DropDownList(panel);
    box->setObjectName(name);
    box->setGeometry(kPickerPlace);
    box->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    return box;
}

}  // namespace

std::vector<QWidget*> InputPanel::rowWidgets(RowKind kind) const {
    // A picker row consists of its list alone, with no label.
    if (kind == RowKind::ReferencePicker) return {comboBox1};
    if (kind == RowKind::ZenerPicker) return {comboBox2};
    const RowInputs inputs = InputsOfRow(kind);
    std::vector<QWidget*> widgets{label(inputs.label)};
    for (F f : inputs.fields) widgets.push_back(field(f));
    if (inputs.unit) widgets.push_back(unit(*inputs.unit));
    return widgets;
}

// A label number of 0 or less means the row has no label, and nullptr is returned instead of
// indexing labels[-1].
QLabel* InputPanel::rowLabel(RowKind kind) const {
    const int number = InputsOfRow(kind).label;
    return number > 0 ? label(number) : nullptr;
}

// Order is pickers, labels, fields, then unit lists. Callers only hide or show these controls, so
// the order does not matter to them.
std::vector<QWidget*> InputPanel::optionalControls() const {
    std::vector<QWidget*> all{comboBox1, comboBox2};
    all.insert(all.end(), labels.begin(), labels.end());
    all.insert(all.end(), fields.begin(), fields.end());
    all.insert(all.end(), units.begin(), units.end());
    return all;
}

InputPanel CreateInputPanel(QWidget* panel) {
    InputPanel p;
    p.comboBox1 = CreatePicker(panel, "ComboBox1");
    p.comboBox2 = CreatePicker(panel, "ComboBox2");

    QPalette captionPalette = panel->palette();
    captionPalette.setColor(QPalette::WindowText, Qt::black);
    for (int i = 0; i < kLabelCount; ++i) {
        // Label i + 1 takes the initial caption of the row it belongs to. PlaceRows may later
        // replace it with a layout's own caption.
        auto* label = new QLabel(Utf8Text(InitialCaption(RowOfLabel(i + 1))), panel);
        label->setObjectName(QStringLiteral("L%1").arg(i + 1));
        label->setGeometry(Geometry({i + 1, kLabelPlace.left, kLabelPlace.width}));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setFont(DesignFont(QStringLiteral("宋体"), 14));
        label->setPalette(captionPalette);  // black text; the label fills no background
        p.labels[static_cast<std::size_t>(i)] = label;
    }

    for (const FieldDesign& design : kFieldDesigns) {
        auto* field = new NumericField(design.field, panel);
        field->setGeometry(Geometry(design.place));
        field->setDesignFont(DesignFont(QStringLiteral("MS Sans Serif"), 13, true));
        if (design.hint) field->setToolTip(QString::fromUtf8(design.hint));
        p.fields[static_cast<std::size_t>(design.field)] = field;
    }

    for (int i = 0; i < kUnitFieldCount; ++i) {
        auto* box = new DropDownList(panel);
        // Unit list i belongs to resistor i + 1 and sits on design row 5 + i. For example, i = 0
        // is on row 5, at top 32 + 24 * 4 = 128.
        box->setObjectName(QString::fromUtf8(NameOf(ResistorUnitField(i + 1))));
        box->setGeometry(Geometry({5 + i, kUnitPlace.left, kUnitPlace.width}));
        box->setFont(DesignFont(QStringLiteral("宋体"), 14, true));
        for (std::string_view item : kUnitChoices) box->addItem(Utf8Text(item));
        // Starts at the same index that LayOutInputs restores for each resistor row it shows.
        box->setCurrentIndex(kInitialUnitIndex);
        p.units[static_cast<std::size_t>(i)] = box;
    }
    return p;
}

}  // namespace zerandi
