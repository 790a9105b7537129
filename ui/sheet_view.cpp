/*
 * Shows one image in a label inside this scroll area, either at its own size with scroll bars as
 * needed or shrunk to fit the viewport. ShowSheet stores the image and a fallback text. Every
 * change (a new sheet, a fit toggle, a resize while fitted) goes through Present, which rebuilds
 * the label from the stored original, so repeated fitting never scales an already scaled copy.
 */
#include "sheet_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

namespace zerandi {

SheetView::SheetView(QWidget* parent) : QScrollArea(parent), picture_(new QLabel) {
    setAlignment(Qt::AlignCenter);
    picture_->setAlignment(Qt::AlignCenter);
    setWidget(picture_);
    setToolTip(QStringLiteral("双击：在原始大小与适合窗口之间切换"));
}

void SheetView::ShowSheet(const QImage& sheet, const QString& textWithout) {
    sheet_ = sheet;
    textWithout_ = sheet.isNull() ? textWithout : QString();
    Present();
    // Reset after Present so the range is already that of the new picture, and each new sheet
    // starts at its top left.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void SheetView::setFitToWindow(bool fit) {
    fit_ = fit;
    Present();
}

QSize SheetView::shownSize() const { return picture_->pixmap().size(); }

void SheetView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QScrollArea::mouseDoubleClickEvent(event);
    setFitToWindow(!fit_);
}

void SheetView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Only the fitted picture depends on the viewport's size; at its own size the scroll area
    // adapts by itself.
    if (fit_) Present();
}

void SheetView::Present() {
    // Fitted, the whole view is room for the sheet; a smaller sheet keeps its size.
    const Qt::ScrollBarPolicy bars = fit_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(bars);
    setVerticalScrollBarPolicy(bars);
    QImage shown = sheet_;
    // With scroll bars off this is the whole viewport. For example, an 800 × 600 sheet in 400 ×
    // 400 of room is scaled to 400 × 300.
    const QSize room = maximumViewportSize();
    if (fit_ && !shown.isNull() && (shown.width() > room.width() || shown.height() > room.height()))
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A label holds a picture or a text: setting either clears the other.
    if (shown.isNull()) picture_->setText(textWithout_);
    else picture_->setPixmap(QPixmap::fromImage(shown));
    // The label is resized to its new content so that the scroll range matches the picture.
    picture_->adjustSize();
}

}  // namespace zerandi
