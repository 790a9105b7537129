#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

#include "devices/device_pickers.h"
#include "engine/catalogue.h"
#include "engine/design_inputs.h"
#include "engine/report.h"
#include "input_layout.h"
#include "input_panel.h"
#include "window_texts.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;

namespace zerandi {

class DataModule;
class DesignSession;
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
// result box, compute and formula buttons, status bar. It is a view of the
// session's design: the family and variant chosen and the inputs are the
// session's; what the user types or chooses goes into the session, and
// every change of the session, made here or elsewhere, is shown.

class TK042F001 : public QMainWindow, public DeviceInputsSink {
    Q_OBJECT
public:
    // Schematics and formula sheets are read from the picture folder.
    TK042F001(DesignSession& session, const QString& pictureFolder, QWidget* parent = nullptr);
    ~TK042F001() override;

    int CircuitFamily() const;
    int CircuitVariant() const;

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
    const MainWindowPeers& peers() const { return peers_; }
    const WindowTexts& texts() const { return texts_; }

    // The device pickers working on ComboBox1 and ComboBox2; needs DMF.
    DevicePickers& Pickers();

    // DeviceInputsSink
    void SetInputValue(NumField field, double value) override;
    void SetStatusRemark(const QString& remark) override;
    void DevicePicked(DevicePicker picker, const QString& name) override;

    // The values the input controls show.
    DesignInputs ReadDesignInputs() const;
    void ShowReport(const Report& report);
    // Typed text that has not taken effect yet goes into the design.
    void CommitPendingEntries();
    DesignSession& Session() const { return session_; }
    // A new design, as the program starts with: the first family and its
    // first variant, laid out afresh with the pickers' devices.
    void StartNewDesign();
    // Asked before the design is dropped: before the window closes, and
    // before another circuit is chosen while a file is open (a file holds
    // one circuit). False keeps the design as it is.
    void SetDropGuard(std::function<bool()> guard) { dropGuard_ = std::move(guard); }
    // The caption the chosen family and variant give, without the file name the title adds.
    QString Caption() const { return caption_; }

    const InputPanel& inputs() const { return inputs_; }
    ThumbnailStrip* ImageEnMView1() const { return strip_; }
    ResultBox* RichEdit1() const { return richEdit_; }
    StarButton* ImButton1() const { return computeButton_; }
    StarButton* ImButton2() const { return formulaButton_; }
    QString statusRemark() const;
    QAction* familyItem(int family) const;
    QAction* aboutItem() const { return aboutItem_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildControls();
    void ConnectInputs();
    void SetCaption(const QString& caption);
    void ShowVariantCaption(int variant);
    void ShowTitle();
    // Before another circuit is chosen: the value being typed goes into the
    // design, and with a file open the user is asked as before closing it;
    // then the design leaves its file. False when the user cancels.
    bool MayChangeCircuit();
    // Fills the strip with the family's schematics and sets the family title.
    void ShowFamilyPictures(int family);
    void ShowSessionInputs();
    void ShowSessionDesign();
    // What the inputs say beyond their values: fields out of order with
    // those they belong with, resistors written as a string of parts.
    void ShowInputNotes();
    // The device pickers are no Tab stops: a shortcut takes the keyboard to
    // the one shown and opens its list.
    void BuildPickerShortcut();
    void OpenShownPicker();

    DesignSession& session_;
    WindowTexts texts_;
    QString caption_;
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
    std::function<bool()> dropGuard_;

    bool shown_ = false;
};

}  // namespace zerandi
