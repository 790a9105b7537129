/*
 * NumericField keeps one value, always clamped to its field's range, and shows it rounded with its
 * unit. On each edit the typed text is parsed only to report typedValueChanged. The stored value
 * changes only in commitPendingEntry, which runs on Enter or when the focus leaves. showValue
 * rewrites the text from the stored value, clears the modified flag and fits the font again.
 * fitText remembers in fitted_ what it last fitted, so that an unchanged text, room and design
 * font is not measured again.
 */
#include "numeric_field.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <cmath>

namespace zerandi {

namespace {

// Rounds half away from zero on the value's shortest decimal form, so that a
// typed 2.345 shows as 2.35 although the nearest double lies just below it.
QString FixedDecimals(double value, int decimals) {
    // Six digits beyond the kept ones are formatted; the first of them, at point + 1 + decimals,
    // decides the rounding.
    QString digits = QString::number(std::abs(value), 'f', decimals + 6);
    const qsizetype point = digits.indexOf(u'.');
    const bool roundUp = digits[point + 1 + decimals] >= u'5';
    // With 0 decimals the point itself is cut off as well.
    digits.truncate(decimals > 0 ? point + 1 + decimals : point);
    // The carry runs leftward past the point. For example, 9.995 with 2 decimals gives
    // "9.99500000" and rounds up: the 9s become 0s and a 1 is prepended, giving "10.00".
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

// How far the design font may be condensed, then made smaller, to fit.
constexpr int kMinStretch = 70;
// The stretch is tried at 100, 95 and so on down to 70 before the pixel size is reduced, one pixel
// at a time, down to 9.
constexpr int kStretchStep = 5;
constexpr int kMinPixels = 9;
// QLineEdit keeps this much blank on either side of its text.
constexpr int kLineEditMargin = 2;

bool Fits(const QFont& font, const QString& text, int room) {
    return QFontMetrics(font).horizontalAdvance(text) <= room;
}

}  // namespace

NumericField::NumericField(NumField field, QWidget* parent)
    : QLineEdit(parent), designFont_(font()), field_(field), value_(SpecOf(field).initial), typedValue_(value_) {
    setObjectName(QString::fromUtf8(SpecOf(field).name));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
    connect(this, &QLineEdit::textEdited, this, &NumericField::typed);
}

void NumericField::setValue(double value) {
    if (std::isnan(value)) return;  // no place in the range: the value stays, as for typed "nan"
    const double clamped = ClampToField(field_, value);
    // The comparison is made after clamping. If the range tops out at 3 and the value is already
    // 3, setting 5 reshows the text but emits nothing.
    const bool changed = clamped != value_;
    value_ = clamped;
    showValue();
    if (changed) emit valueChanged(value_);
}

void NumericField::typed(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const auto parsed =
        ParseFieldText(field_, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    // Text that does not parse, or parses to NaN, reports the stored value, so the signal falls
    // back to what a commit would leave unchanged.
    setTypedValue(parsed && !std::isnan(*parsed) ? ClampToField(field_, *parsed) : value_);
}

void NumericField::setTypedValue(double value) {
    // Equal values are reported only once, so repeated edits that give the same number emit
    // nothing.
    if (value == typedValue_) return;
    typedValue_ = value;
    emit typedValueChanged(value);
}

void NumericField::commitPendingEntry() {
    // QLineEdit sets the modified flag on user edits, and showValue clears it, so text written by
    // showValue is never parsed back.
    if (!isModified()) return;
    const QByteArray typed = text().toUtf8();
    if (const auto parsed =
            ParseFieldText(field_, std::string_view(typed.constData(), static_cast<std::size_t>(typed.size()))))
        setValue(*parsed);
    else showValue();
}

void NumericField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    // Enter is handled here and not passed on to QLineEdit.
    case Qt::Key_Enter: commitPendingEntry(); return;
    // Escape drops the typed text; showValue also reports the stored value as the typed value
    // again.
    case Qt::Key_Escape: showValue(); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void NumericField::focusOutEvent(QFocusEvent* event) {
    commitPendingEntry();
    // The typed text is committed before QLineEdit handles the focus loss.
    QLineEdit::focusOutEvent(event);
}

void NumericField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The base class runs first, so the new width is in place when the room is measured.
    fitText();
}

bool NumericField::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QLineEdit::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTipText(), this);
    return true;
}

QString NumericField::toolTipText() const {
    const QString hint = toolTip();
    // The hint and the value are joined by a full-width colon; without a hint only the full value
    // is shown.
    const QString value = hint.isEmpty() ? fullValueText() : hint + QStringLiteral("：") + fullValueText();
    return orderWarning_.isEmpty() ? value : value + u'\n' + orderWarning_;
}

void NumericField::setOrderWarning(const QString& warning) {
    if (warning == orderWarning_) return;
    orderWarning_ = warning;
    // The red frame is a style sheet on the field; an empty warning removes the style sheet.
    setStyleSheet(warning.isEmpty() ? QString() : QStringLiteral("QLineEdit { border: 2px solid rgb(210, 0, 0); }"));
    fitText();  // the frame takes room from the text
}

void NumericField::setDesignFont(const QFont& font) {
    designFont_ = font;
    fitText();
}

int NumericField::textRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The room is the style's contents rectangle, less the text margins and kLineEditMargin on
    // each side.
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
}

QString NumericField::fullValueText() const {
    return QString::number(value_, 'f', QLocale::FloatingPointShortest) + QString::fromUtf8(SpecOf(field_).unitText);
}

void NumericField::showValue() {
    const NumericFieldSpec& settings = SpecOf(field_);
    setText(FixedDecimals(value_, settings.decimals) + QString::fromUtf8(settings.unitText));
    setModified(false);
    fitText();
    setTypedValue(value_);
}

void NumericField::fitText() {
    // Until the field has been given its place there is no room to fit to.
    if (!testAttribute(Qt::WA_Resized)) return;
    const QString shown = text();
    const int room = textRoom();
    // The font is fitted again only when the text, the room or the design font differs from the
    // last fit.
    if (!fitted_ || fitted_->text != shown || fitted_->room != room || fitted_->designFont != designFont_) {
        QFont font = designFont_;
        bool fits = Fits(font, shown, room);
        // When no stretch fits, the font keeps stretch 70 while its pixel size shrinks.
        for (int stretch = 100; !fits && stretch >= kMinStretch; stretch -= kStretchStep) {
            font.setStretch(stretch);
            fits = Fits(font, shown, room);
        }
        while (!fits && font.pixelSize() > kMinPixels) {
            font.setPixelSize(font.pixelSize() - 1);
            fits = Fits(font, shown, room);
        }
        // setFont is called only on a real change.
        if (font != this->font()) setFont(font);
        fitted_ = Fitted{shown, room, designFont_, fits};
    }
    if (!fitted_->fits) home(false);  // the start of the text in view, should it still not fit
}

}  // namespace zerandi
