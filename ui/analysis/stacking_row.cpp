/*
 * A widget whose box layout switches direction on each resize: left to right when the new width
 * holds the children's minimum widths plus spacing, else top to bottom. Its minimum width is the
 * widest child's, so the row can always shrink into the stacked form.
 */
#include "stacking_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace zerandi {

StackingRow::StackingRow(QWidget* parent) : QWidget(parent), layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // The row sets its own least size: that of the widgets stacked.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
}

void StackingRow::addWidget(QWidget* widget, int stretch) { layout_->addWidget(widget, stretch); }

bool StackingRow::Stacked() const { return layout_->direction() == QBoxLayout::TopToBottom; }

int StackingRow::SideBySideWidth() const {
    int width = 0;
    for (int i = 0; i < layout_->count(); ++i) width += layout_->itemAt(i)->minimumSize().width();
    // Example: children of 100, 80 and 60 with spacing 6 need 240 + 2 × 6 = 252.
    return width + layout_->spacing() * std::max(0, layout_->count() - 1);
}

QSize StackingRow::minimumSizeHint() const {
    int width = 0;
    // The width is the widest child's alone; the height comes from the layout in its present
    // direction.
    for (int i = 0; i < layout_->count(); ++i) width = std::max(width, layout_->itemAt(i)->minimumSize().width());
    return {width, layout_->minimumSize().height()};
}

QSize StackingRow::sizeHint() const { return layout_->sizeHint(); }

void StackingRow::resizeEvent(QResizeEvent* event) {
    // An exact fit counts as room enough, so the row stays side by side.
    const auto direction = event->size().width() >= SideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction != layout_->direction()) {
        layout_->setDirection(direction);
        updateGeometry();  // taller or lower now
    }
    QWidget::resizeEvent(event);
}

}  // namespace zerandi
