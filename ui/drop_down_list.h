#pragma once

#include <QComboBox>

namespace zerandi {

// A drop-down list that the mouse wheel changes only while it has the focus:
// scrolling past an unfocused list leaves its choice alone. The wheel never
// gives it the focus.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace zerandi
