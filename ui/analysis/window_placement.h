#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace zerandi {

// Where a window whose frame has the given size goes on the screen's
// available area, beside the main window's frame and clear of the frames
// already taken by other windows there:
// - to the right of the main window, else to its left, in the first of
//   these columns that no other window takes and that is at least
//   `usableWidth` wide; the window is narrowed to the column when it is
//   wider;
// - with no such column, narrowed to `usableWidth` (or to the room beside,
//   when that is wider, up to its own width) against the screen edge on the
//   side with more room, the left on a tie, so that it covers as little of
//   the main window as it can, else the same against the other edge;
// - with both edges taken, at its whole width against the edge with more
//   room (the left on a tie), cascaded by kCascadeStep inwards and down for
//   every other window it would cover there.
// Its top is the main window's top, moved up as far as needed to keep it on
// the screen. The place always lies inside the screen: a window larger than
// the screen, or pushed past its bottom by the cascade, is cut down to it.
QRect PlaceBeside(const QRect& mainFrame, QSize frame, int usableWidth, const QRect& screen,
                  const QList<QRect>& taken = {});

inline constexpr int kCascadeStep = 32;

// A remembered frame back on a screen: on the screen it overlaps most, or on
// `fallback` when it overlaps none (a screen since removed), moved inside and
// cut down to that screen when it is larger.
QRect KeepOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& fallback);

// Shows the window where the user last left it (kept on the screen), or the
// first time beside the main window on its screen, clear of the other
// windows given that are shown. `usableWidth` is the narrowest width at
// which the window still reads well.
void PlaceBeside(QWidget& window, const QWidget& mainWindow, int usableWidth,
                 const QList<const QWidget*>& others = {});

// Keeps the window's size and place for the next time it is shown, also in
// a later session; a window never shown leaves nothing.
void RememberPlace(const QWidget& window);

}  // namespace zerandi
