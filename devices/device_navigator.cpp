/*
 * Builds the navigator bar from ten button specs, each giving a glyph, a tooltip, an enable test
 * on the table's state and an action on the table. Click runs the before-action hook, skips a
 * disabled button, runs the action and then the click handler under RunReported, and refreshes
 * every button. The bar also refreshes on the table's reset, state-change, current-row and
 * row-change signals.
 */
#include "devices/device_navigator.h"

#include "devices/confirmation.h"
#include "devices/device_table.h"
#include "devices/error_report.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zerandi {

namespace {
struct ButtonSpec {
    const char16_t* glyph;
    const char16_t* hint;
    bool (*enabled)(const DeviceTable&);
    void (*action)(DeviceTable&);
};

bool CanGoUp(const DeviceTable& t) { return t.IsOpen() && !t.IsBof(); }
bool CanGoDown(const DeviceTable& t) { return t.IsOpen() && !t.IsEof(); }
bool IsActive(const DeviceTable& t) { return t.IsOpen(); }
bool IsWritable(const DeviceTable& t) { return t.IsWritable(); }
// Delete needs at least one row, as well as a writable table.
bool CanDelete(const DeviceTable& t) { return t.IsWritable() && t.RowCount() > 0; }
// Edit is offered only while browsing, so it is disabled once the row is already being edited.
bool IsBrowsing(const DeviceTable& t) { return t.IsWritable() && !t.IsEditing(); }
bool IsEditing(const DeviceTable& t) { return t.IsEditing(); }

void DeleteAfterConfirmation(DeviceTable& t) {
    if (ConfirmDelete()) t.Delete();
}

// Click indexes this table by the Button value, so the entries must follow the enum's order.
const std::array<ButtonSpec, DeviceNavigator::kButtonCount> kButtons{{
    {u"|◀", u"第一条记录", CanGoUp, [](DeviceTable& t) { t.First(); }},
    {u"◀", u"上一条记录", CanGoUp, [](DeviceTable& t) { t.Prior(); }},
    {u"▶", u"下一条记录", CanGoDown, [](DeviceTable& t) { t.Next(); }},
    {u"▶|", u"最后一条记录", CanGoDown, [](DeviceTable& t) { t.Last(); }},
    {u"+", u"插入记录", IsWritable, [](DeviceTable& t) { t.Insert(); }},
    {u"−", u"删除记录", CanDelete, DeleteAfterConfirmation},
    {u"▲", u"编辑记录", IsBrowsing, [](DeviceTable& t) { t.Edit(); }},
    {u"✔", u"保存修改", IsEditing, [](DeviceTable& t) { t.Post(); }},
    {u"✘", u"取消修改", IsEditing, [](DeviceTable& t) { t.Cancel(); }},
    {u"↻", u"刷新数据", IsActive, [](DeviceTable& t) { t.Refresh(); }},
}};
}  // namespace

bool ConfirmDelete() { return AskConfirmation(QStringLiteral("Delete record?")); }

DeviceNavigator::DeviceNavigator(DeviceTable& table, QWidget* parent) : QWidget(parent), table_(table) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonSpec& face = kButtons[static_cast<std::size_t>(i)];
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf16(face.glyph));
        button->setToolTip(QString::fromUtf16(face.hint));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Clicking never takes keyboard focus, so the focus stays where it was, for example in a
        // grid cell being typed.
        button->setFocusPolicy(Qt::NoFocus);
        // Captures i by value, so each button keeps its own index after the loop.
        connect(button, &QToolButton::clicked, this, [this, i] { Click(static_cast<Button>(i)); });
        layout->addWidget(button);
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    for (auto signal : {&DeviceTable::RowsReset, &DeviceTable::StateChanged})
        connect(&table_, signal, this, &DeviceNavigator::UpdateButtons);
    connect(&table_, &DeviceTable::CurrentRowChanged, this, &DeviceNavigator::UpdateButtons);
    connect(&table_, &DeviceTable::RowChanged, this, &DeviceNavigator::UpdateButtons);
    UpdateButtons();
}

void DeviceNavigator::Click(Button button) {
    // The hook runs before the enabled check, even for a disabled button.
    if (beforeAction_) beforeAction_();
    const auto index = static_cast<std::size_t>(button);
    // Tests the widget's state from the last UpdateButtons, not the enable test anew.
    if (!buttons_[index]->isEnabled()) return;
    RunReported([&] {
        kButtons[index].action(table_);
        if (onClick_) onClick_(button);
    });
    // Runs even after a failed action, because that action may have changed the table's state.
    UpdateButtons();
}

void DeviceNavigator::UpdateButtons() {
    // While the table's controls are disabled, every button keeps the state it had.
    if (table_.ControlsDisabled()) return;
    for (std::size_t i = 0; i < kButtons.size(); ++i) buttons_[i]->setEnabled(kButtons[i].enabled(table_));
}

}  // namespace zerandi
