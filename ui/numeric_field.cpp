#include "numeric_field.h"

#include <QKeyEvent>

#include <cmath>

namespace zerandi {

namespace {

// Rounds half away from zero on the value's shortest decimal form, so that a
// typed 2.345 shows as 2.35 although the nearest double lies just below it.
QString FixedDecimals(double value, int decimals) {
    QString digits = QString::number(std::abs(value), 'f', decimals + 6);
    const qsizetype point = digits.indexOf(u'.');
    const bool roundUp = digits[point + 1 + decimals] >= u'5';
    digits.truncate(decimals > 0 ? point + 1 + decimals : point);
    for (qsizetype i = digits.size() - 1; roundUp && i >= 0; --i) {
        if (digits[i] == u'.') continue;
        if (digits[i] == u'9') {
            digits[i] = u'0';
            if (i == 0) digits.prepend(u'1');
            continue;
        }
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
    }
    return value < 0 ? u'-' + digits : digits;
}

}  // namespace

NumericField::NumericField(NumField field, QWidget* parent)
    : QLineEdit(parent), field_(field), value_(SpecOf(field).initial) {
    setObjectName(QString::fromUtf8(SpecOf(field).name));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
}

void NumericField::setValue(double value) {
    if (std::isnan(value)) return;  // no place in the range: the value stays, as for typed "nan"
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
    setText(FixedDecimals(value_, settings.decimals) + QString::fromUtf8(settings.unitText));
    setModified(false);
}

}  // namespace zerandi
