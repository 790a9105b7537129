#include "drop_down_list.h"

#include <QWheelEvent>

namespace zerandi {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

void DropDownList::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) QComboBox::wheelEvent(event);
    else event->ignore();  // left to the window around it
}

}  // namespace zerandi
