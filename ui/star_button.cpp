/*
 * Paints a button by hand: the style's bevel and focus rectangle first, then a five-pointed star
 * glyph and the caption, centred as one group. Enter and leave events flip hot_, which switches
 * the caption to blue and repaints. Key presses add Return and Enter as clicking keys on top of
 * the base class's handling.
 */
#include "star_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <cmath>
#include <numbers>

namespace zerandi {

namespace {
constexpr int kGlyphSize = 20;

QPainterPath StarPath(const QRectF& box) {
    QPainterPath path;
    const QPointF centre = box.center();
    const double outer = box.width() / 2;
    // The inner vertices lie at 45% of the outer radius; this ratio sets how sharp the points are.
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        // The ten vertices alternate outer and inner every 36°, starting at -90°, which is
        // straight up because Qt's y axis points down. So i = 0 is the top point and i = 1 an
        // inner vertex at -54°.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF p = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}
}  // namespace

StarButton::StarButton(const QString& caption, QColor starColour, QWidget* parent)
    : QAbstractButton(parent), starColour_(starColour) {
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void StarButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton frame;
    frame.initFrom(this);
    if (isDown()) frame.state |= QStyle::State_Sunken;
    else frame.state |= QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, frame);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    // The glyph, a 4-pixel gap and the text are centred together. For example, a width of 120 with
    // a text of 60 gives left = (120 - 20 - 4 - 60) / 2 = 18.
    const int left = (width() - kGlyphSize - 4 - textWidth) / 2;
    const QRectF glyph(left, (height() - kGlyphSize) / 2.0, kGlyphSize, kGlyphSize);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(starColour_.darker(150), 1));
    painter.setBrush(starColour_);
    // Inset by one pixel so the 1-pixel outline stays inside the 20-pixel box.
    painter.drawPath(StarPath(glyph.adjusted(1, 1, -1, -1)));

    painter.setPen(hot_ ? QColor(Qt::blue) : palette().color(QPalette::ButtonText));
    painter.drawText(QRect(int(glyph.right()) + 4, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

void StarButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    // Repaint so the caption's colour follows the mouse at once.
    update();
    QAbstractButton::enterEvent(event);
}

void StarButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void StarButton::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is ignored, so holding the key down gives a single click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace zerandi
