#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

namespace zerandi {

// Where a window whose frame has the given size goes on the screen's
// available area, beside the main window's frame and clear of the frames
// already taken by other windows there, never over `keepClear` (the parts of
// the main window that must stay in sight: its title and menu bar, its
// inputs):
// - to the right of the main window, else to its left, in the first of
//   these columns that no other window takes and that is at least
//   `usableWidth` wide; the window is narrowed to the column when it is
//   wider;
// - with no such column, narrowed to `usableWidth` (or to the room beside,
//   when that is wider, up to its own width) against the screen edge on the
//   side with more room, the left on a tie, then against the other edge;
//   where it then reaches over the main window, its top goes below what must
//   stay in sight there;
// - with both edges taken, against the first edge where it may lie, cascaded
//   by kCascadeStep inwards and down for every other window it would cover
//   there, its far edge kept.
// Its top is the main window's top, moved up as far as needed to keep it on
// the screen. The place always lies inside the screen: a window larger than
// the screen, or pushed past its bottom by the cascade, is cut down to it.
QRect PlaceBeside(const QRect& mainFrame, QSize frame, int usableWidth, const QRect& screen,
                  const QList<QRect>& taken = {}, const QList<QRect>& keepClear = {});

inline constexpr int kCascadeStep = 32;

// A remembered frame back on a screen: on the screen it overlaps most, or on
// `fallback` when it overlaps none (a screen since removed), moved inside and
// cut down to that screen when it is larger.
QRect KeepOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& fallback);

// What a window keeps of its place between sessions: its client area and the
// frame around it, so that both come back to the pixel.
struct KeptPlace {
    QRect client;
    QMargins frame;
    QRect Frame() const { return client.marginsAdded(frame); }
};

// Shows the window where the user last left it (kept on the screen), or the
// first time, and where the place kept would cover what must stay in sight
// of the main window, beside the main window on its screen, clear of the
// other windows given that are shown. `usableWidth` is the narrowest width
// at which the window still reads well. Once shown, the window keeps its
// place for the next time, also in a later session.
void PlaceBeside(QWidget& window, const QWidget& mainWindow, int usableWidth,
                 const QList<const QWidget*>& others = {});

// The main window's place: its frame centred on the available area of its screen.
void CentreOnScreen(QWidget& window);

// Writes the window's place as last seen to the settings; a window never
// shown leaves nothing. Hiding the window does so too.
void RememberPlace(const QWidget& window);

}  // namespace zerandi
