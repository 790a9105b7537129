#pragma once

#include <QRect>

class QWidget;

namespace zerandi {

// Where a window whose frame has the given size goes beside the main
// window's frame on the screen's available area: to its right when it fits
// there, else to its left, else against the screen edge on the side with
// more room, so that it covers as little of the main window as it can. Its
// top is the main window's top, moved up as far as needed to keep it on the
// screen. A window larger than the screen is cut down to the screen.
QRect PlaceBeside(const QRect& mainFrame, QSize frame, const QRect& screen);

// Moves the window beside the main window on the main window's screen.
void PlaceBeside(QWidget& window, const QWidget& mainWindow);

}  // namespace zerandi
