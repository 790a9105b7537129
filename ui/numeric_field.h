#pragma once

#include <QLineEdit>

#include "engine/design_inputs.h"

namespace zerandi {

// A numeric input of the main window. The value always lies within the
// field's range; typed text takes effect on Enter or when the focus leaves,
// with the unit text ignored, and text that is not a number keeps the old
// value. The stored value keeps every digit; the display rounds to the
// field's decimals and appends the unit text.
class NumericField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericField(NumField field, QWidget* parent = nullptr);

    NumField field() const { return field_; }
    double value() const { return value_; }
    void setValue(double value);

    // Commits typed text that has not taken effect yet; does nothing otherwise.
    void commitPendingEntry();

signals:
    void valueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();

    NumField field_;
    double value_;
};

}  // namespace zerandi
