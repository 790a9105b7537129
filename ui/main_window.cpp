/*
 * Builds the program's fixed-size main window and keeps it in step with a DesignSession in both
 * directions. Edits to fields and unit lists are passed to the session, and the session's signals
 * redraw the fields, the order warnings, the whole design and the title. Choosing a family
 * (EClick) or a thumbnail (ImageEnMView1ImageSelect) first passes through MayChangeCircuit. It
 * then sets the session's variant under a Browsing guard and lays out the inputs. The device
 * pickers are created on first use from the data module peer. Handlers that are connected to
 * signals run inside RunReported, so any AppError they throw is reported there.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QSignalBlocker>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include <map>

#include "design_session.h"
#include "devices/error_report.h"
#include "devices/table_editors.h"
#include "engine/order_check.h"
#include "engine/report.h"
#include "fonts.h"
#include "formula_window.h"
#include "numeric_field.h"
#include "result_box.h"
#include "star_button.h"
#include "thumbnail_strip.h"
#include "utf8_text.h"
#include "window_placement.h"

namespace zerandi {

namespace {

// The client area below the menu bar. The status bar takes the bottom 19 pixels, which leaves 557
// for the strip and the input panel.
constexpr QSize kClientSize{700, 576};
constexpr int kStatusBarHeight = 19;
constexpr QRect kStripPlace{0, 0, 441, 557};
// Starts where the 441-pixel strip ends, so the two together fill the width of 700.
constexpr QRect kInputPanelPlace{441, 0, 259, 557};
constexpr QRect kButtonStripPlace{1, 352, 257, 204};
constexpr QRect kResultPlace{0, 0, 257, 160};
constexpr QRect kComputePlace{28, 168, 75, 25};
constexpr QRect kFormulaPlace{156, 168, 75, 25};

QFont SongFont(int pixels) { return DesignFont(QStringLiteral("宋体"), pixels); }

QFrame* CreatePanel(QWidget* parent, const char* name, QRect place, int shape) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    panel->setFrameStyle(shape);
    return panel;
}

// The box shows each line of the report as a line of its own.
QString BoxText(const Report& report) {
    QStringList lines;
    for (const ReportLine& line : report) lines << QString::fromStdString(LineText(line));
    return lines.join(u'\n');
}

// Families are numbered from 1.
constexpr int kFirstFamily = 1;  // the family the window opens on

// Opens the shown device picker's list from the keyboard.
const QKeySequence kPickerKeys(Qt::CTRL | Qt::Key_D);

// An input's place in the order its group must rise in.
QString OrderWord(Symbol symbol) {
    // Any symbol not listed here counts as the nominal one.
    switch (symbol) {
    case Symbol::Vzmin:
    case Symbol::VCCmin: return QStringLiteral("最小");
    case Symbol::Vzmax:
    case Symbol::VCCmax: return QStringLiteral("最大");
    default: return QStringLiteral("标称");
    }
}

// Without a file, choosing a family or variant is looking around: a design
// that had nothing to save has nothing to save afterwards either, so that
// closing asks nothing. A design with a file leaves it before (a file holds
// one circuit) and is then looking around as well.
class Browsing {
public:
    // The state is taken on construction, before the change is made. A Browsing object must
    // therefore exist before SetVariant, and it clears the modified flag the change sets only if
    // there was nothing to save beforehand.
    explicit Browsing(DesignSession& session)
        : session_(session), nothingToSave_(!session.Modified() && session.FilePath().isEmpty()) {}
    ~Browsing() {
        if (nothingToSave_) session_.MarkUnmodified();
    }
    Browsing(const Browsing&) = delete;
    Browsing& operator=(const Browsing&) = delete;

private:
    DesignSession& session_;
    bool nothingToSave_;
};

// The family's schematics in variant order; none for a family that does not exist.
QStringList SchematicFiles(const QString& pictureFolder, int family) {
    // An unknown family gives an empty list. File names are appended to the folder string as they
    // are, with no separator added.
    QStringList files;
    if (const FamilyInfo* info = FindFamily(family)) {
        for (int variant = 1; variant <= info->variantCount; ++variant)
            files << pictureFolder + QString::fromStdString(SchematicFileName(PictureNumber(family, variant)));
    }
    return files;
}

}  // namespace

TK042F001::TK042F001(DesignSession& session, const QString& pictureFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session),
      texts_(StartTexts(pictureFolder)) {
    // BuildControls creates inputs_, which ConnectInputs connects, so the order of these calls
    // matters. The fixed height adds the height of the menu bar that BuildMenu has filled.
    setObjectName("K042F001");
    SetCaption(QStringLiteral("ZerandiV1.0"));
    setFont(SongFont(12));
    BuildMenu();
    BuildControls();
    ConnectInputs();
    setFixedSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
}

TK042F001::~TK042F001() = default;

void TK042F001::BuildControls() {
    // The central panel takes the client area minus the status bar: 700 x 557.
    auto* panel3 = CreatePanel(this, "Panel3", {}, QFrame::NoFrame);
    panel3->setFixedSize(kClientSize.width(), kClientSize.height() - kStatusBarHeight);
    setCentralWidget(panel3);

    strip_ = new ThumbnailStrip(panel3);
    strip_->setObjectName("ImageEnMView1");
    strip_->setGeometry(kStripPlace);
    // The window opens on the first family: its pictures are read while the
    // rest of the window is built.
    strip_->prefetch(SchematicFiles(texts_.pictureFolder, kFirstFamily));
    // Those the other families show first, read once the window is up, so
    // that no family waits for its pictures when it is first chosen.
    QList<QStringList> others;
    for (int family = 1; family <= kFamilyCount; ++family)
        if (family != kFirstFamily) others << SchematicFiles(texts_.pictureFolder, family);
    strip_->prefetchAfterFirstPaint(others);
    // The strip reports 0-based indexes, which ImageEnMView1ImageSelect turns into variant
    // numbers.
    connect(strip_, &ThumbnailStrip::imageSelected, this,
            [this](int index) { RunReported([&] { ImageEnMView1ImageSelect(index); }); });

    auto* panel1 = CreatePanel(panel3, "Panel1", kInputPanelPlace, QFrame::Panel | QFrame::Sunken);
    inputs_ = CreateInputPanel(panel1);
    // activated is emitted only when the user makes a choice. Programmatic calls to
    // setCurrentIndex therefore do not run the change handlers again.
    connect(inputs_.comboBox1, &QComboBox::activated, this,
            [this] { RunReported([&] { Pickers().ComboBox1Change(); }); });
    connect(inputs_.comboBox2, &QComboBox::activated, this,
            [this] { RunReported([&] { Pickers().ComboBox2Change(); }); });

    auto* panel4 = CreatePanel(panel1, "Panel4", kButtonStripPlace, QFrame::NoFrame);
    richEdit_ = new ResultBox(panel4);
    richEdit_->setObjectName("RichEdit1");
    richEdit_->setGeometry(kResultPlace);

    computeButton_ = new StarButton(QStringLiteral("计算"), QColor(255, 140, 0), panel4);
    computeButton_->setObjectName("ImButton1");
    computeButton_->setGeometry(kComputePlace);
    computeButton_->setFont(SongFont(14));
    connect(computeButton_, &StarButton::clicked, this, [this] { RunReported([&] { ImButton1Click(); }); });

    formulaButton_ = new StarButton(QStringLiteral("公式"), QColor(255, 215, 0), panel4);
    formulaButton_->setObjectName("ImButton2");
    formulaButton_->setGeometry(kFormulaPlace);
    formulaButton_->setFont(SongFont(14));
    connect(formulaButton_, &StarButton::clicked, this, [this] { RunReported([&] { ImButton2Click(); }); });

    auto* bar = new QStatusBar(this);
    bar->setObjectName("StatusBar1");
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(bar);
    statusPanel_->setMinimumWidth(50);
    bar->addWidget(statusPanel_, 1);
    setStatusBar(bar);
    // Must follow CreateInputPanel, because it sets the tooltips of both pickers.
    BuildPickerShortcut();
}

void TK042F001::BuildPickerShortcut() {
    auto* shortcut = new QShortcut(kPickerKeys, this);
    shortcut->setObjectName("PickerShortcut");
    connect(shortcut, &QShortcut::activated, this, &TK042F001::OpenShownPicker);
    const QString tip = QStringLiteral("选择器件：按 %1 打开列表，方向键选择，回车确定")
                            .arg(kPickerKeys.toString(QKeySequence::NativeText));
    for (QComboBox* picker : {inputs_.comboBox1, inputs_.comboBox2}) picker->setToolTip(tip);
}

void TK042F001::OpenShownPicker() {
    // The first visible and enabled picker is opened, checking comboBox1 before comboBox2. If
    // neither qualifies, the shortcut does nothing.
    for (QComboBox* picker : {inputs_.comboBox1, inputs_.comboBox2}) {
        if (!picker->isVisible() || !picker->isEnabled()) continue;
        picker->setFocus(Qt::ShortcutFocusReason);
        picker->showPopup();
        return;
    }
}

// The session ignores a value it holds already, so that showing its own
// values back in the controls tells it nothing new.
void TK042F001::ConnectInputs() {
    for (NumericField* field : inputs_.fields) {
        const NumField which = field->field();
        connect(field, &NumericField::valueChanged, this, [this, which](double value) { session_.SetInput(which, value); });
        connect(field, &NumericField::typedValueChanged, this,
                [this, which](double value) { session_.SetTypedEntry(which, value); });
    }
    // Unit list i is UnitField i, matching the order of the units array.
    for (int i = 0; i < kUnitFieldCount; ++i) {
        const auto which = static_cast<UnitField>(i);
        // currentIndexChanged is also emitted when ShowSessionInputs sets an index, so that value
        // comes back to the session, which ignores it.
        connect(inputs_.unit(which), &QComboBox::currentIndexChanged, this,
                [this, which](int index) { session_.SetUnit(which, index); });
    }
    // Qt calls these slots in the order they were connected, so the fields are refreshed before
    // their warnings.
    connect(&session_, &DesignSession::inputsChanged, this, &TK042F001::ShowSessionInputs);
    connect(&session_, &DesignSession::inputsChanged, this, &TK042F001::ShowInputNotes);
    connect(&session_, &DesignSession::designReplaced, this, &TK042F001::ShowSessionDesign);
    connect(&session_, &DesignSession::fileStateChanged, this, &TK042F001::ShowTitle);
}

int TK042F001::CircuitFamily() const { return session_.Family(); }

int TK042F001::CircuitVariant() const { return session_.Variant(); }

// Only the fields whose value differs are set, so that text being typed in
// another field stays.
void TK042F001::ShowSessionInputs() {
    const DesignInputs& design = session_.Inputs();
    for (NumericField* field : inputs_.fields)
        if (field->value() != design[field->field()]) field->setValue(design[field->field()]);
    for (int i = 0; i < kUnitFieldCount; ++i) {
        const auto unit = static_cast<UnitField>(i);
        // Setting the index a list already has emits no signal.
        inputs_.unit(unit)->setCurrentIndex(design[unit]);
    }
}

void TK042F001::ShowInputNotes() {
    // Marked only; the values stay as typed and compute as they are.
    std::map<NumField, QString> outOfOrder;
    for (const OrderWarning& w : CheckInputOrder(session_.Family(), session_.Variant(), session_.Inputs())) {
        QStringList order;
        for (const OrderedInput& input : w.inputs) order << OrderWord(input.symbol);
        // For example, a group of a minimum, a nominal and a maximum input reads "顺序不对，应为 最小 ≤ 标称
        // ≤ 最大".
        const QString warning = QStringLiteral("顺序不对，应为 %1").arg(order.join(QStringLiteral(" ≤ ")));
        for (const OrderedInput& input : w.inputs)
            if (const std::optional<NumField> field = FieldOf(input.symbol)) outOfOrder[*field] = warning;
    }
    // Every field is set, so a warning that no longer applies is cleared with an empty string.
    for (NumericField* field : inputs_.fields) {
        const auto warning = outOfOrder.find(field->field());
        field->setOrderWarning(warning == outOfOrder.end() ? QString() : warning->second);
    }
    for (int n = 1; n <= kResistorCount; ++n) {
        const QString parts = session_.StringOf(n);
        const QString tip = parts.isEmpty() ? QString() : QStringLiteral("R%1 = %2").arg(n).arg(parts);
        // This assumes that the row kinds of resistors 1 … kResistorCount follow R1 in order. An
        // empty string of parts clears the tooltip of that row's controls.
        const auto row = static_cast<RowKind>(static_cast<int>(RowKind::R1) + n - 1);
        for (QWidget* control : inputs_.rowWidgets(row)) control->setToolTip(tip);
    }
}

// Shown as choosing the family and then the thumbnail would show it, with
// the session's inputs in place of the presets and without applying a device.
void TK042F001::ShowSessionDesign() {
    const int family = session_.Family();
    const int variant = session_.Variant();
    ShowFamilyPictures(family);
    // Variants are 1-based and strip indexes are 0-based.
    strip_->setSelectedIndex(variant - 1);
    CheckFamilyItem(family);
    ShowVariantCaption(variant);
    // PlaceRows rather than LayOutInputs: no presets are written and no picker is applied, so the
    // session's inputs are kept.
    PlaceRows(inputs_, rowTop_, FindVariantLayout(family, variant));
    ShowSessionInputs();
    // The pickers show the design's devices where their lists hold them,
    // without applying them: the inputs are the design's.
    for (DevicePicker picker : kDevicePickers) {
        const std::optional<PickedDevice>& device = DeviceOf(session_.Document(), picker);
        QComboBox* list = picker == DevicePicker::Reference ? inputs_.comboBox1 : inputs_.comboBox2;
        // A device whose name is not in the list leaves that list's current choice unchanged.
        const int index = device ? list->findText(QString::fromStdString(device->name), Qt::MatchExactly) : -1;
        if (index < 0) continue;
        // Blocks the list's signals so that this programmatic change notifies no listener.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
    }
    richEdit_->clear();
    // The formula window keeps its sheet until the next load, so it is closed to avoid showing a
    // sheet for another design.
    if (peers_.formulaWindow) peers_.formulaWindow->close();
}

void TK042F001::SetCaption(const QString& caption) {
    caption_ = caption;
    ShowTitle();
}

void TK042F001::ShowTitle() {
    const QString file = session_.FileName();
    // With a file, the title reads "caption — file", followed by " *" while there are unsaved
    // changes.
    if (file.isEmpty()) setWindowTitle(caption_);
    else
        setWindowTitle(caption_ + QStringLiteral(" — ") + file +
                       (session_.Unsaved() ? QStringLiteral(" *") : QString()));
}

void TK042F001::showEvent(QShowEvent* event) {
    // The setup runs only on the first show. Later shows, such as restoring from a minimised
    // state, skip it.
    if (!shown_) {
        shown_ = true;
        CentreOnScreen(*this);
        RunReported([this] { FormShow(); });
        session_.MarkUnmodified();  // the design the program starts with, also when its showing failed
    }
    QMainWindow::showEvent(event);
}

void TK042F001::closeEvent(QCloseEvent* event) {
    // A guard that returns false keeps the window open.
    if (dropGuard_ && !dropGuard_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// MarkUnmodified comes last, so the changes made by the new layout do not count as edits.
void TK042F001::StartNewDesign() {
    session_.Clear();
    ShowSessionInputs();  // every field at its initial value
    EClick(kFirstFamily);
    session_.MarkUnmodified();
}

void TK042F001::FormShow() {
    // Row tops and picker lists must be ready before any layout. LayOutInputs may apply a picker's
    // first device.
    InitRowTops();
    Pickers().FillVrefPicker();
    Pickers().FillVzPicker();
    EClick(kFirstFamily);
    if (strip_->count() > 0) {
        // Variant 0 makes the selection of index 0 count as a change. The first variant's inputs
        // are then laid out even when EClick returned early because the session was already on the
        // first family.
        session_.SetVariant(session_.Family(), 0);
        ImageEnMView1ImageSelect(0);
    }
}

bool TK042F001::MayChangeCircuit() {
    // Text still being typed reaches the session before the decision. Without a file, switching is
    // always allowed. Otherwise a refusing guard stops it, and consent makes the session leave the
    // file.
    CommitPendingEntries();
    if (session_.FilePath().isEmpty()) return true;
    if (dropGuard_ && !dropGuard_()) return false;
    session_.LeaveFile();
    return true;
}

void TK042F001::EClick(int family) {
    // Choosing the current family again does nothing and asks nothing.
    if (session_.Family() == family) return;
    if (!MayChangeCircuit()) {
        CheckFamilyItem(session_.Family());  // the item chosen took the mark
        return;
    }
    const Browsing browsing(session_);
    // Variant 0 makes LoadFamily's selection of index 0 (variant 1) a change, so the inputs are
    // laid out. By then the file has been left, so MayChangeCircuit allows it at once.
    session_.SetVariant(family, 0);
    LoadFamily(family);
    CheckFamilyItem(family);
}

void TK042F001::ShowFamilyPictures(int family) {
    const FamilyInfo* info = FindFamily(family);
    // An unknown family leaves the strip as it was.
    if (!info) return;
    strip_->clear();
    const QStringList files = SchematicFiles(texts_.pictureFolder, family);
    for (int variant = 1; variant <= files.size(); ++variant)
        strip_->appendFile(files[variant - 1], QString::fromStdString(SchematicHeading(family, variant)));
    texts_.familyTitle = QString::fromUtf8(info->title.data(), static_cast<qsizetype>(info->title.size()));
}

void TK042F001::LoadFamily(int family) {
    // Family set-up discards its errors: a picture or a device that cannot be
    // read must not stop the user from switching families.
    try {
        // Errors raised by ImageEnMView1ImageSelect, including errors from applying a device, are
        // also swallowed by the catch below.
        if (!FindFamily(family)) return;
        ShowFamilyPictures(family);
        strip_->setSelectedIndex(0);
        ImageEnMView1ImageSelect(0);
    } catch (...) {}
}

void TK042F001::CheckFamilyItem(int family) {
    for (QAction* item : familyItems_) item->setChecked(false);
    if (QAction* item = familyItem(family)) item->setChecked(true);
}

QAction* TK042F001::familyItem(int family) const {
    // Families are 1-based; any number out of range has no menu item.
    if (family < 1 || family > kFamilyCount) return nullptr;
    return familyItems_[static_cast<std::size_t>(family - 1)];
}

void TK042F001::ImageEnMView1ImageSelect(int index) {
    const int n = index + 1;
    // Reselecting the current variant needs no permission.
    if (n != session_.Variant() && !MayChangeCircuit()) {
        strip_->setSelectedIndex(session_.Variant() - 1);  // the thumbnail chosen took the frame
        return;
    }
    // The caption is refreshed even when the variant is unchanged.
    ShowVariantCaption(n);
    if (n != session_.Variant()) {
        const Browsing browsing(session_);
        session_.SetVariant(session_.Family(), n);
        richEdit_->clear();
        LayOutInputs();
    }
    if (peers_.formulaWindow) peers_.formulaWindow->close();
}

void TK042F001::ShowVariantCaption(int variant) {
    // For example, variant 3 gives "_图3".
    texts_.variantSuffix = QStringLiteral("_图%1").arg(variant);
    SetCaption(texts_.titlePrefix + texts_.familyTitle + texts_.variantSuffix);
}

void TK042F001::LayOutInputs() {
    // The picker handlers are wrapped so that Pickers() is resolved only when a picker is actually
    // applied.
    zerandi::LayOutInputs(inputs_, rowTop_, FindVariantLayout(session_.Family(), session_.Variant()),
                          {[this] { Pickers().ComboBox1Change(); }, [this] { Pickers().ComboBox2Change(); }});
}

void TK042F001::HideAllInputs() { zerandi::HideAllInputs(inputs_); }

void TK042F001::InitRowTops() { zerandi::InitRowTops(rowTop_); }

int TK042F001::RowTop(int index) const { return zerandi::RowTop(rowTop_, index); }

void TK042F001::ImButton1Click() {
    // On failure, the AppError reaches the RunReported wrapper of the button's handler, and the
    // result box keeps its earlier text.
    CommitPendingEntries();
    const ReportResult result = ComputeReport(session_.Family(), session_.Variant(), session_.Inputs());
    if (!result.ok()) throw AppError(Utf8Text(result.message()));
    ShowReport(result.lines);
}

void TK042F001::ImButton2Click() {
    TK042F002* formulaWindow = peers_.formulaWindow;
    if (!formulaWindow) return;
    // A PictureNumber of 0 loads nothing, and the window shows whatever sheet it already had.
    if (const int picture = PictureNumber(session_.Family(), session_.Variant()))
        formulaWindow->LoadSheet(texts_.pictureFolder + QString::fromStdString(FormulaSheetFileName(picture)));
    formulaWindow->show();
    formulaWindow->raise();
    formulaWindow->activateWindow();
}

void TK042F001::Q1Click() { close(); }

void TK042F001::N4311Click() {
    if (peers_.vrefEditor) peers_.vrefEditor->ShowModal();
}

void TK042F001::N1Click() {
    if (peers_.vzEditor) peers_.vzEditor->ShowModal();
}

void TK042F001::SetPeers(const MainWindowPeers& peers) {
    // DevicePickers is built on one data module, so a different module makes the next call to
    // Pickers() build it anew.
    if (peers.dataModule != peers_.dataModule) pickers_.reset();
    peers_ = peers;
}

DevicePickers& TK042F001::Pickers() {
    if (!pickers_) {
        // Built on first use. Until a data module is set, any use of a picker throws.
        if (!peers_.dataModule) throw AppError(QStringLiteral("器件数据库没有打开"));
        pickers_ = std::make_unique<DevicePickers>(*peers_.dataModule, *inputs_.comboBox1, *inputs_.comboBox2, *this);
    }
    return *pickers_;
}

// setValue emits valueChanged, which passes the value to the session through ConnectInputs.
void TK042F001::SetInputValue(NumField field, double value) { inputs_.field(field)->setValue(value); }

void TK042F001::SetStatusRemark(const QString& remark) { statusPanel_->setText(remark); }

// The values were told to the session as they were written; the device that
// gave them goes along.
void TK042F001::DevicePicked(DevicePicker picker, const QString& name) {
    session_.SetPickedDevice(picker, name.toStdString());
}

QString TK042F001::statusRemark() const { return statusPanel_->text(); }

void TK042F001::CommitPendingEntries() {
    for (NumericField* field : inputs_.fields) field->commitPendingEntry();
}

// Reads the controls themselves rather than the session. A unit is the current index of its list.
DesignInputs TK042F001::ReadDesignInputs() const {
    DesignInputs values;
    for (NumericField* field : inputs_.fields) values.Set(field->field(), field->value());
    for (int i = 0; i < kUnitFieldCount; ++i) {
        const auto unit = static_cast<UnitField>(i);
        values.SetUnit(unit, inputs_.unit(unit)->currentIndex());
    }
    return values;
}

// Replaces the text of the result box with the report, one line per report line.
void TK042F001::ShowReport(const Report& report) { richEdit_->ShowLines(BoxText(report)); }

}  // namespace zerandi
