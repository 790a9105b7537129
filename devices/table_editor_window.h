#pragma once

#include "devices/table_editors.h"

#include <QSize>
#include <QString>

#include <vector>

namespace zerandi {

class DeviceTable;
class DeviceGrid;
class DeviceGridModel;
class DeviceNavigator;

struct GridColumn {
    const char16_t* name;
    int width;  // pixels; 0 keeps the grid's default width
};

// What tells the two table editors apart.
struct TableEditorSettings {
    const char* className;
    const char16_t* caption;
    QSize outerSize;
    QSize navigatorSize;
    DeviceTable& (DataModule::*table)();
    std::vector<GridColumn> columns;
};

// A table editor: the grid DBGridEh1 above the navigator DBNavigator1. The
// grid and the navigator are built when first needed (shown or asked for),
// so that start-up pays nothing for a window the user may never open.
class TableEditorWindow : public TableEditor {
public:
    TableEditorWindow(const TableEditorSettings& settings, DataModule& dmf, PickerReload reload, QWidget* parent);
    ~TableEditorWindow() override;

    // Runs after every navigator button's own action; an insert names and
    // stores the new row at once.
    void DBNavigator1Click(int button);

    DeviceTable& Table() const { return table_; }
    DeviceGrid& Grid();
    DeviceNavigator& Navigator();

    // The text a new row gets for its device name.
    static QString DefaultDeviceName(int recordCount);

public slots:
    void reject() override;  // every way of closing comes through here
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildContent();
    bool PostPendingChange();
    void FormClose();

    const TableEditorSettings& settings_;
    DeviceTable& table_;
    PickerReload reload_;
    DeviceGridModel* model_ = nullptr;
    DeviceGrid* grid_ = nullptr;
    DeviceNavigator* navigator_ = nullptr;
    bool shownBefore_ = false;
};

}  // namespace zerandi
