#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace zerandi {

class DeviceTable;

// The navigator bar: ten buttons that run the table's own operations, each
// enabled by the table's state (all disabled while the table is closed; only
// browsing and refresh while it is read-only).
// After a button's own action it runs the click handler with the button's
// index; a failing action is reported and the handler is not run.
class DeviceNavigator : public QWidget {
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtonCount = 10;
    using ClickHandler = std::function<void(int button)>;

    DeviceNavigator(DeviceTable& table, QWidget* parent = nullptr);

    void SetClickHandler(ClickHandler handler) { onClick_ = std::move(handler); }
    // Runs before every button's action (the grid hands over a cell being typed).
    void SetBeforeAction(std::function<void()> before) { beforeAction_ = std::move(before); }
    void Click(Button button);  // as if the user pressed it (only when enabled)
    QToolButton* ButtonWidget(Button button) const { return buttons_[button]; }
    void UpdateButtons();

private:
    DeviceTable& table_;
    ClickHandler onClick_;
    std::function<void()> beforeAction_;
    std::array<QToolButton*, kButtonCount> buttons_{};
};

// The question the delete buttons ask before a row is removed.
bool ConfirmDelete();

}  // namespace zerandi
