/*
 * Gives a device table a modal editor window: a grid over the rows above a navigator bar. The
 * window works on the DeviceTable that its settings' member pointer selects from the DataModule.
 * The grid and navigator are built by BuildContent on the first show or on the first Grid() or
 * Navigator() call. Navigator clicks reach DBNavigator1Click with display updates suspended, and
 * an insert is named and stored at once. Every close goes through reject(): the grid's open cell
 * is committed and the pending row is posted, and only then does the picker reload run and the
 * window hide.
 */
#include "devices/table_editor_window.h"

#include "devices/data_module.h"
#include "devices/device_grid.h"
#include "devices/device_grid_model.h"
#include "devices/device_messages.h"
#include "devices/device_navigator.h"
#include "devices/device_table.h"
#include "devices/error_report.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace zerandi {

namespace {
// Passed by name to SetFieldValue, so it has to match a column of both tables these editors open.
const QString kNameColumn = QStringLiteral("器件名称");

// The designed "MS Sans Serif", 11 pixels high, falling back to the system sans.
QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// Keeps the settings' order, so grid column i is settings.columns[i], which the width loop in
// BuildContent relies on.
QStringList ColumnNames(const std::vector<GridColumn>& columns) {
    QStringList names;
    for (const GridColumn& column : columns) names << QString::fromUtf16(column.name);
    return names;
}

// Resumes the table's display updates however the block is left.
class ControlsDisabled {
public:
    // Disables in the constructor and re-enables in the destructor, so an early return or an
    // exception in the click handler still restores updates.
    explicit ControlsDisabled(DeviceTable& table) : table_(table) { table_.DisableControls(); }
    ~ControlsDisabled() { table_.EnableControls(); }

private:
    DeviceTable& table_;
};
}  // namespace

void TableEditor::ShowModal() { exec(); }

TableEditorWindow::TableEditorWindow(const TableEditorSettings& settings, DataModule& dmf, PickerReload reload,
                                     QWidget* parent)
    : TableEditor(parent), settings_(settings), table_((dmf.*settings.table)()), reload_(std::move(reload)) {
    // The class name without its first character: "TK042F003" gives "K042F003".
    setObjectName(QString::fromLatin1(settings.className).mid(1));
    setWindowTitle(QString::fromUtf16(settings.caption));
    setFont(FormFont());
    setSizeGripEnabled(false);
    // The designed size first goes to the client area; the first showEvent takes the frame off
    // once the frame is known.
    resize(settings.outerSize);
}

TableEditorWindow::~TableEditorWindow() = default;

void TableEditorWindow::BuildContent() {
    // grid_ is set only below, so it serves as the built flag and later calls return here.
    if (grid_) return;
    const TableEditorSettings& settings = settings_;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::NoFrame);
    outer->addWidget(panel1);

    auto* panelLayout = new QVBoxLayout(panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    model_ = new DeviceGridModel(table_, ColumnNames(settings.columns), this);
    grid_ = new DeviceGrid(table_, *model_, panel1);
    grid_->setObjectName(QStringLiteral("DBGridEh1"));
    // A width of 0 keeps the default: the VREF settings size column 0 to 100 and column 3 to 250,
    // and leave columns 1 and 2 alone.
    for (std::size_t i = 0; i < settings.columns.size(); ++i)
        if (settings.columns[i].width > 0) grid_->setColumnWidth(static_cast<int>(i), settings.columns[i].width);
    panelLayout->addWidget(grid_, 1);

    auto* panel2 = new QFrame(panel1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameShape(QFrame::NoFrame);
    auto* barLayout = new QHBoxLayout(panel2);
    barLayout->setContentsMargins(0, 0, 0, 0);
    navigator_ = new DeviceNavigator(table_, panel2);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    navigator_->setFixedSize(settings.navigatorSize);
    navigator_->SetClickHandler([this](int button) { DBNavigator1Click(button); });
    // Commits the text in an open cell editor before any navigator action, so the action sees what
    // was typed.
    navigator_->SetBeforeAction([this] { grid_->CommitPendingEditor(); });
    barLayout->addWidget(navigator_);
    barLayout->addStretch(1);
    panel2->setFixedHeight(settings.navigatorSize.height());
    panelLayout->addWidget(panel2);
}

DeviceGrid& TableEditorWindow::Grid() {
    BuildContent();
    return *grid_;
}

DeviceNavigator& TableEditorWindow::Navigator() {
    BuildContent();
    return *navigator_;
}

void TableEditorWindow::setVisible(bool visible) {
    if (visible) BuildContent();
    TableEditor::setVisible(visible);
}

// recordCount 4 gives "VREF5", whichever editor calls it.
QString TableEditorWindow::DefaultDeviceName(int recordCount) {
    return QStringLiteral("VREF") + QString::number(recordCount + 1);
}

void TableEditorWindow::DBNavigator1Click(int button) {
    // Made before the button check, so every button, not just Insert, runs with updates held.
    ControlsDisabled quiet(table_);
    if (button != DeviceNavigator::Insert) return;
    // The name goes into the row the navigator's own insert made; Post stores it, then Refresh
    // reloads the view.
    table_.Edit();
    table_.SetFieldValue(kNameColumn, DefaultDeviceName(table_.RecordCount()));
    table_.Post();
    table_.Refresh();
}

bool TableEditorWindow::PostPendingChange() {
    // grid_ is null when the window was never built, and then no cell editor can hold text.
    if (grid_) grid_->CommitPendingEditor();
    if (!table_.IsEditing()) return true;
    bool posted = false;
    RunReported([&] {
        try {
            table_.CheckBrowseMode();
        } catch (const AppError& e) {
            // Passes the error on unchanged if the table already left editing; otherwise it adds a
            // note that the change is still pending. Either way posted stays false.
            if (!table_.IsEditing()) throw;
            // Only the user may drop what was typed.
            throw AppError(e.message() + QStringLiteral("\n\n") + DeviceText(DeviceMessage::ChangeStillPending));
        }
        posted = true;
    });
    return posted;
}

void TableEditorWindow::FormClose() {
    RunReported([&] {
        // An empty std::function would throw bad_function_call when called, so it is checked
        // first.
        if (reload_) reload_();
    });
}

void TableEditorWindow::reject() {
    // Nothing typed is lost on closing: a change that cannot be stored keeps
    // the window open with the change still pending.
    if (!PostPendingChange()) return;
    // Runs only after the pending row is stored, so the reload sees it.
    FormClose();
    TableEditor::reject();
}

void TableEditorWindow::keyPressEvent(QKeyEvent* event) {
    // A form, not a dialog: Escape does not close it.
    if (event->key() == Qt::Key_Escape) return;
    TableEditor::keyPressEvent(event);
}

void TableEditorWindow::showEvent(QShowEvent* event) {
    TableEditor::showEvent(event);
    // Only the first show sizes and centres the window; later shows keep whatever the user left.
    if (shownBefore_) return;
    shownBefore_ = true;
    // The designed size includes the window frame, where the frame is known.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(settings_.outerSize - frame);
    // Uses the window's screen, or the primary one; with neither, the position is left as it is.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect box = frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
}

}  // namespace zerandi
