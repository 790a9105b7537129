/*
 * Defines the two device table editors as settings constants: form name, caption, outer and
 * navigator sizes, table accessor and grid columns. Each factory builds a TableEditorWindow over
 * one of them. The window keeps a reference to its settings, and these namespace-scope constants
 * outlive every window.
 */
#include "devices/table_editors.h"

#include "devices/data_module.h"
#include "devices/table_editor_window.h"

namespace zerandi {

namespace {
// A column width of 0 keeps the grid's default width.
const TableEditorSettings kVrefEditor{
    "TK042F003", u"VREF设置",         {565, 365},
    {550, 41},   &DataModule::T_VREF, {{u"器件名称", 100}, {u"标称值", 0}, {u"误差值", 0}, {u"说明", 250}},
};

const TableEditorSettings kVzEditor{
    "TK042F004",       u"稳压管设置",
    {571, 365},        {560, 42},
    &DataModule::T_VZ, {{u"器件名称", 100}, {u"最大值", 0}, {u"中心值", 0}, {u"最小值", 0}, {u"说明", 200}},
};
}  // namespace

std::unique_ptr<TableEditor> CreateVrefEditor(DataModule& dmf, TableEditor::PickerReload fillVrefPicker,
                                              QWidget* parent) {
    return std::make_unique<TableEditorWindow>(kVrefEditor, dmf, std::move(fillVrefPicker), parent);
}

std::unique_ptr<TableEditor> CreateVzEditor(DataModule& dmf, TableEditor::PickerReload fillVzPicker, QWidget* parent) {
    return std::make_unique<TableEditorWindow>(kVzEditor, dmf, std::move(fillVzPicker), parent);
}

}  // namespace zerandi
