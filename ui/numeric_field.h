#pragma once

#include <QLineEdit>

#include <optional>

#include "engine/design_inputs.h"

namespace zerandi {

// A numeric input of the main window. The value always lies within the
// field's range; typed text takes effect on Enter or when the focus leaves,
// with the unit text ignored, and text that is not a number keeps the old
// value. The stored value keeps every digit; the display rounds to the
// field's decimals and appends the unit text, in the design font condensed
// or made smaller where that is needed to show the whole text. The tool tip
// gives the field's hint, if any, and the full value.
class NumericField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericField(NumField field, QWidget* parent = nullptr);

    NumField field() const { return field_; }
    double value() const { return value_; }
    void setValue(double value);

    // Commits typed text that has not taken effect yet; does nothing otherwise.
    void commitPendingEntry();

    // The font the field is designed with; the text is shown in it when it fits.
    void setDesignFont(const QFont& font);
    // Width in pixels that the text has inside the frame and margins.
    int textRoom() const;
    // The stored value with every digit and its unit text: "2.495V".
    QString fullValueText() const;

    // Marks the field as out of order with the fields it belongs with (a red
    // frame, the warning under the hint in the tool tip); empty clears it.
    // The value stays as typed.
    void setOrderWarning(const QString& warning);
    QString orderWarning() const { return orderWarning_; }
    // The tool tip as shown: hint, full value and any order warning.
    QString toolTipText() const;

signals:
    void valueChanged(double value);
    // The value the field would take were its typed text committed now: the
    // typed number, kept within the range, on each edit (the stored value
    // while the text is not a number), and the stored value again once the
    // typed text is committed or dropped. Not raised while nothing is typed.
    void typedValueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showValue();
    void fitText();
    void typed(const QString& text);
    void setTypedValue(double value);

    QFont designFont_;
    // What the font was last fitted for, so that an unchanged text in an
    // unchanged room is not measured again.
    struct Fitted {
        QString text;
        int room = -1;
        QFont designFont;
        bool fits = true;
    };
    std::optional<Fitted> fitted_;

    NumField field_;
    double value_;
    QString orderWarning_;
    double typedValue_;  // what typedValueChanged last gave, or the stored value
};

}  // namespace zerandi
