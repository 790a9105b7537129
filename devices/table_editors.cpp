#include "devices/table_editors.h"

#include "devices/data_module.h"

namespace zerandi {

void TableEditor::ShowModal() { exec(); }

namespace {
class PlainEditor : public TableEditor {
public:
    PlainEditor(const QString& caption, QWidget* parent) : TableEditor(parent) { setWindowTitle(caption); }
};
}  // namespace

std::unique_ptr<TableEditor> CreateVrefEditor(DataModule&, TableEditor::PickerReload, QWidget* parent) {
    return std::make_unique<PlainEditor>(QStringLiteral("VREF设置"), parent);
}

std::unique_ptr<TableEditor> CreateVzEditor(DataModule&, TableEditor::PickerReload, QWidget* parent) {
    return std::make_unique<PlainEditor>(QStringLiteral("稳压管设置"), parent);
}

}  // namespace zerandi
