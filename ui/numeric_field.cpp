#include "numeric_field.h"

#include <QKeyEvent>

namespace zerandi {

NumericField::NumericField(NumField field, QWidget* parent)
    : QLineEdit(parent), field_(field), value_(SpecOf(field).initial) {
    setObjectName(QString::fromUtf8(SpecOf(field).name));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
}

void NumericField::setValue(double value) {
    const double clamped = ClampToField(field_, value);
    const bool changed = clamped != value_;
    value_ = clamped;
    showValue();
    if (changed) emit valueChanged(value_);
}

void NumericField::commitPendingEntry() {
    if (!isModified()) return;
    const QByteArray typed = text().toUtf8();
    if (const auto parsed = ParseFieldText(field_, std::string_view(typed.constData(), typed.size())))
        setValue(*parsed);
    else
        showValue();
}

void NumericField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitPendingEntry();
        return;
    case Qt::Key_Escape:
        showValue();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void NumericField::focusOutEvent(QFocusEvent* event) {
    commitPendingEntry();
    QLineEdit::focusOutEvent(event);
}

void NumericField::showValue() {
    const NumericFieldSpec& settings = SpecOf(field_);
    setText(QString::number(value_, 'f', settings.decimals) + QString::fromUtf8(settings.unitText));
    setModified(false);
}

}  // namespace zerandi
