#pragma once

#include <QMainWindow>

#include <array>
#include <memory>

#include "devices/device_pickers.h"
#include "engine/catalogue.h"
#include "engine/design_inputs.h"
#include "engine/report.h"
#include "input_layout.h"
#include "input_panel.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;

namespace zerandi {

class DataModule;
class ResultBox;
class StarButton;
class TableEditor;
class TK042F002;
class ThumbnailStrip;

// The objects the main window works with. Start-up makes them after the
// window, hands them over as they come and takes each back before it goes.
struct MainWindowPeers {
    TK042F002* formulaWindow = nullptr;  // K042F002
    DataModule* dataModule = nullptr;    // DMF
    TableEditor* vrefEditor = nullptr;   // K042F003
    TableEditor* vzEditor = nullptr;     // K042F004
};

// TK042F001, the main window: family menu, thumbnail strip, input panel,
// result box, compute and formula buttons, status bar.
class TK042F001 : public QMainWindow, public DeviceInputsSink {
    Q_OBJECT
public:
    explicit TK042F001(QWidget* parent = nullptr);
    ~TK042F001() override;

    int CircuitFamily() const { return family_; }
    int CircuitVariant() const { return variant_; }

    // Handlers, named after control and event.
    void FormShow();
    void EClick(int family);  // E1Click … E10Click
    void ImageEnMView1ImageSelect(int index);
    void ImButton1Click();
    void ImButton2Click();
    void Q1Click();
    void N4311Click();
    void N1Click();

    void LoadFamily(int family);
    void CheckFamilyItem(int family);
    void LayOutInputs();
    void HideAllInputs();
    void InitRowTops();
    int RowTop(int index) const;

    // A new data module drops the pickers made on the previous one.
    void SetPeers(const MainWindowPeers& peers);

    // The device pickers working on ComboBox1 and ComboBox2; needs DMF.
    DevicePickers& Pickers();

    // DeviceInputsSink
    void SetInputValue(NumField field, double value) override;
    void SetStatusRemark(const QString& remark) override;

    DesignInputs ReadDesignInputs() const;
    void ShowReport(const Report& report);

    const InputPanel& inputs() const { return inputs_; }
    ThumbnailStrip* ImageEnMView1() const { return strip_; }
    ResultBox* RichEdit1() const { return richEdit_; }
    StarButton* ImButton1() const { return computeButton_; }
    StarButton* ImButton2() const { return formulaButton_; }
    QString statusRemark() const;
    QAction* familyItem(int family) const;
    QAction* aboutItem() const { return aboutItem_; }

signals:
    // The current variant has changed; its inputs are laid out next.
    void variantChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu();
    void BuildControls();
    void CommitPendingEntries();

    InputPanel inputs_;
    RowTops rowTop_{};
    ThumbnailStrip* strip_ = nullptr;
    ResultBox* richEdit_ = nullptr;
    StarButton* computeButton_ = nullptr;
    StarButton* formulaButton_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    std::array<QAction*, kFamilyCount> familyItems_{};
    QActionGroup* familyGroup_ = nullptr;
    QAction* aboutItem_ = nullptr;
    MainWindowPeers peers_;
    std::unique_ptr<DevicePickers> pickers_;

    int family_ = 0;
    int variant_ = 0;
    bool shown_ = false;
};

}  // namespace zerandi
