#include "window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zerandi {

QRect PlaceBeside(const QRect& mainFrame, QSize frame, const QRect& screen) {
    frame = frame.boundedTo(screen.size());
    const int rightRoom = screen.right() - mainFrame.right();
    const int leftRoom = mainFrame.left() - screen.left();
    int left = 0;
    if (rightRoom >= frame.width()) left = mainFrame.right() + 1;
    else if (leftRoom >= frame.width()) left = mainFrame.left() - frame.width();
    else if (rightRoom >= leftRoom) left = screen.right() + 1 - frame.width();
    else left = screen.left();
    const int top = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - frame.height());
    return {QPoint(left, top), frame};
}

void PlaceBeside(QWidget& window, const QWidget& mainWindow) {
    const QScreen* screen = mainWindow.screen();
    if (!screen) return;
    // A window not yet shown has no frame of its own; the main window's is a fair guess.
    const QWidget& framed = window.testAttribute(Qt::WA_WState_Created) ? window : mainWindow;
    const QMargins margins(framed.geometry().left() - framed.frameGeometry().left(),
                           framed.geometry().top() - framed.frameGeometry().top(),
                           framed.frameGeometry().right() - framed.geometry().right(),
                           framed.frameGeometry().bottom() - framed.geometry().bottom());
    const QRect place =
        PlaceBeside(mainWindow.frameGeometry(), window.size().grownBy(margins), screen->availableGeometry());
    window.resize(place.size().shrunkBy(margins));
    window.move(place.topLeft());
}

}  // namespace zerandi
