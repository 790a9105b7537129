/*
 * Fills the two device combo boxes from T_VREF and T_VZ and passes a picked device's values to the
 * DeviceInputsSink. Both pickers share the one query Q_VREF, so each step closes it, sets its SQL
 * and reopens it. The two PickerSettings constants hold what differs between the pickers: the list
 * and lookup SQL, and which column goes to which input with what scale. Filling a picker applies
 * its first device at once.
 */
#include "devices/device_pickers.h"

#include "devices/data_module.h"
#include "devices/device_query.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <array>

namespace zerandi {

namespace {
struct ValueWrite {
    const char16_t* column;
    NumField field;
    double scale;
};

struct PickerSettings {
    DevicePicker picker;
    const char16_t* listSql;
    const char16_t* lookupSql;
    // The array is fixed at three entries; writeCount says how many are used. The reference picker
    // uses two and leaves the third empty.
    std::array<ValueWrite, 3> writes;
    int writeCount;
};

// The tolerance is stored as a fraction; the U1 input shows percent.
constexpr PickerSettings kVrefPicker{
    DevicePicker::Reference,
    u"select * from T_VREF",
    u"select * from T_VREF where 器件名称=:VNAME",
    {{{u"标称值", NumField::T1, 1.0}, {u"误差值", NumField::U1, 100.0}, {}}},
    2,
};

// The Zener picker copies three columns to T2, U2 and G2 unscaled.
constexpr PickerSettings kVzPicker{
    DevicePicker::Zener,
    u"select * from T_VZ",
    u"select * from T_VZ where 器件名称=:VNAME",
    {{{u"最小值", NumField::T2, 1.0}, {u"中心值", NumField::U2, 1.0}, {u"最大值", NumField::G2, 1.0}}},
    3,
};

const QString kNameColumn = QStringLiteral("器件名称");
const QString kRemarkColumn = QStringLiteral("说明");

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// Fills the list, selects item 0 and returns whether there is one to apply.
// A failed open leaves the old items: the list is cleared only afterwards.
bool FillPicker(DeviceQuery& query, QComboBox& comboBox, const PickerSettings& settings) {
    query.Close();
    query.SetSql(Text(settings.listSql));
    query.Open();
    query.First();
    // Blocks the combo box's signals during clear and addItem, so no change handler runs on a
    // half-filled list; the caller applies item 0 itself.
    const QSignalBlocker quiet(comboBox);
    comboBox.clear();
    while (!query.Eof()) {
        comboBox.addItem(query.FieldByName(kNameColumn).AsString());
        query.Next();
    }
    query.Close();
    // An empty table gives no item, so nothing is applied.
    if (comboBox.count() == 0) return false;
    comboBox.setCurrentIndex(0);
    return true;
}

void ApplyDevice(DeviceQuery& query, const QComboBox& comboBox, const PickerSettings& settings,
                 DeviceInputsSink& sink) {
    // currentIndex is -1 when the list is empty.
    if (comboBox.currentIndex() < 0) return;
    const QString name = comboBox.itemText(comboBox.currentIndex());
    query.Close();
    query.SetSql(Text(settings.lookupSql));
    query.SetParam(QStringLiteral("VNAME"), name);
    query.Open();
    // A name no longer in the table leaves the inputs unchanged.
    if (query.RecordCount() == 0) {
        query.Close();
        return;
    }
    query.First();
    for (int i = 0; i < settings.writeCount; ++i) {
        const ValueWrite& write = settings.writes[static_cast<std::size_t>(i)];
        // Fills the inputs first, then the remark, then reports the pick. The query is left open;
        // the next fill or lookup closes it first.
        sink.SetInputValue(write.field, query.FieldByName(Text(write.column)).AsFloat() * write.scale);
    }
    sink.SetStatusRemark(query.FieldByName(kRemarkColumn).AsString());
    sink.DevicePicked(settings.picker, name);
}
}  // namespace

DevicePickers::DevicePickers(DataModule& dmf, QComboBox& comboBox1, QComboBox& comboBox2, DeviceInputsSink& sink)
    : dmf_(dmf), comboBox1_(comboBox1), comboBox2_(comboBox2), sink_(sink) {}

void DevicePickers::FillVrefPicker() {
    // Applies the first device only when the list has one.
    if (FillPicker(dmf_.Q_VREF(), comboBox1_, kVrefPicker)) ComboBox1Change();
}

void DevicePickers::FillVzPicker() {
    if (FillPicker(dmf_.Q_VREF(), comboBox2_, kVzPicker)) ComboBox2Change();
}

void DevicePickers::ComboBox1Change() { ApplyVrefDevice(); }
void DevicePickers::ComboBox2Change() { ApplyVzDevice(); }

void DevicePickers::ApplyVrefDevice() { ApplyDevice(dmf_.Q_VREF(), comboBox1_, kVrefPicker, sink_); }
void DevicePickers::ApplyVzDevice() { ApplyDevice(dmf_.Q_VREF(), comboBox2_, kVzPicker, sink_); }

}  // namespace zerandi
