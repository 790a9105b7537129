#pragma once

// Contract for the two device table editors: modal windows created hidden at
// start-up, shown with ShowModal() from the data menu, only hidden when
// closed. Closing runs the picker reload given at construction (FormClose).

#include <QDialog>

#include <functional>
#include <memory>

namespace zerandi {

class DataModule;

class TableEditor : public QDialog {
public:
    // The reload runs in FormClose; an error it throws is reported.
    using PickerReload = std::function<void()>;
    void ShowModal();

protected:
    TableEditor(QWidget* parent) : QDialog(parent) {}
};

// Reference table editor K042F003 over T_VREF ("VREF设置").
std::unique_ptr<TableEditor> CreateVrefEditor(DataModule& dmf, TableEditor::PickerReload fillVrefPicker,
                                              QWidget* parent = nullptr);
// Zener table editor K042F004 over T_VZ ("稳压管设置").
std::unique_ptr<TableEditor> CreateVzEditor(DataModule& dmf, TableEditor::PickerReload fillVzPicker,
                                            QWidget* parent = nullptr);

}  // namespace zerandi
