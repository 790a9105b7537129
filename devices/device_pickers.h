#pragma once

// Contract between the device pickers and the main window. The main window
// owns the controls; the pickers fill the lists and write the values through
// DeviceInputsSink. Database failures throw AppError (devices/error_report.h)
// and are reported by whoever handles the event.

#include <QString>

#include "engine/design_inputs.h"
#include "engine/variant_layout.h"

class QComboBox;

namespace zerandi {

class DataModule;

// What a picker writes into the main window.
class DeviceInputsSink {
public:
    virtual ~DeviceInputsSink() = default;
    // Through the field's value property: the field clamps to its range.
    virtual void SetInputValue(NumField field, double value) = 0;
    // Text of the status bar's first panel.
    virtual void SetStatusRemark(const QString& remark) = 0;
    // The device named so in the picker has just written its values: the
    // design records which device they came from.
    virtual void DevicePicked(DevicePicker picker, const QString& name) = 0;
};

// Wire each picker's user choice to its change handler with
// QComboBox::activated (raised by the user only). The fills select item 0 by
// program with the combo's signals blocked and run the change handler
// themselves, so a program selection is applied exactly once.
class DevicePickers {
public:
    DevicePickers(DataModule& dmf, QComboBox& comboBox1, QComboBox& comboBox2, DeviceInputsSink& sink);

    void FillVrefPicker();   // reload ComboBox1 from T_VREF, select item 0, ComboBox1Change
    void FillVzPicker();     // the same for ComboBox2 and T_VZ
    void ComboBox1Change();  // runs ApplyVrefDevice
    void ComboBox2Change();  // runs ApplyVzDevice
    void ApplyVrefDevice();  // T1 := 标称值, U1 := 误差值 × 100, status := 说明
    void ApplyVzDevice();    // T2 := 最小值, U2 := 中心值, G2 := 最大值, status := 说明
    // Each apply that found its device ends by telling the sink its name.

private:
    DataModule& dmf_;
    QComboBox& comboBox1_;
    QComboBox& comboBox2_;
    DeviceInputsSink& sink_;
};

}  // namespace zerandi
