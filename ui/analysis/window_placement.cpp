#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "ui/program_settings.h"

namespace zerandi {

namespace {

bool Clear(const QRect& place, const QList<QRect>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(place); });
}

// The part of the rectangle inside the screen, its size kept where the screen has room.
QRect MovedInside(QRect frame, const QRect& screen) {
    frame.setSize(frame.size().boundedTo(screen.size()));
    frame.moveLeft(std::clamp(frame.left(), screen.left(), screen.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), screen.top(), screen.bottom() + 1 - frame.height()));
    return frame;
}

std::int64_t Area(const QRect& r) { return r.isEmpty() ? 0 : std::int64_t{r.width()} * r.height(); }

QString SettingsKey(const QWidget& window) { return QStringLiteral("windows/") + window.objectName(); }

// The frame's widths around the client area; a window not yet shown has no
// frame of its own, and the main window's is a fair guess.
QMargins FrameMargins(const QWidget& window, const QWidget& mainWindow) {
    const QWidget& framed = window.testAttribute(Qt::WA_WState_Created) ? window : mainWindow;
    const QRect inner = framed.geometry(), outer = framed.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

QRect PlaceBeside(const QRect& mainFrame, QSize frame, int usableWidth, const QRect& screen,
                  const QList<QRect>& taken) {
    frame = frame.boundedTo(screen.size());
    usableWidth = std::min(usableWidth, frame.width());
    const int top = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - frame.height());
    const int rightRoom = screen.right() - mainFrame.right();
    const int leftRoom = mainFrame.left() - screen.left();

    for (const bool right : {true, false}) {
        const int room = right ? rightRoom : leftRoom;
        if (room < usableWidth) continue;
        const int width = std::min(frame.width(), room);
        const QRect place(right ? mainFrame.right() + 1 : mainFrame.left() - width, top, width, frame.height());
        if (Clear(place, taken)) return place;
    }

    // No room wide enough beside: narrowed to its usable width against a
    // screen edge, the side with more room first (the left on a tie, where
    // the main window shows its pictures rather than its inputs).
    const bool moreOnRight = rightRoom > leftRoom;
    for (const bool right : {moreOnRight, !moreOnRight}) {
        const int width = std::min(frame.width(), std::max(usableWidth, right ? rightRoom : leftRoom));
        const QRect place(right ? screen.right() + 1 - width : screen.left(), top, width, frame.height());
        if (Clear(place, taken)) return place;
    }

    const bool atRight = moreOnRight;
    QRect place(atRight ? screen.right() + 1 - frame.width() : screen.left(), top, frame.width(), frame.height());
    const auto covered = std::count_if(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(place); });
    const int step = kCascadeStep * static_cast<int>(covered);
    place.translate(atRight ? -step : step, step);
    // Cut down to the screen where the cascade pushed it past an edge.
    return place.intersected(screen);
}

QRect KeepOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& fallback) {
    const QRect* best = nullptr;
    for (const QRect& s : screens)
        if (Area(s.intersected(frame)) > (best ? Area(best->intersected(frame)) : 0)) best = &s;
    return MovedInside(frame, best ? *best : fallback);
}

void PlaceBeside(QWidget& window, const QWidget& mainWindow, int usableWidth, const QList<const QWidget*>& others) {
    const QScreen* screen = mainWindow.screen();
    if (!screen) return;
    const QMargins margins = FrameMargins(window, mainWindow);
    QRect place;
    const QRect kept = ProgramSettings()->value(SettingsKey(window)).toRect();
    if (kept.isValid()) {
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
        place = KeepOnScreen(kept, screens, screen->availableGeometry());
    } else {
        QList<QRect> taken;
        for (const QWidget* other : others)
            if (other && other != &window && other->isVisible()) taken << other->frameGeometry();
        place = PlaceBeside(mainWindow.frameGeometry(), window.size().grownBy(margins),
                            usableWidth + margins.left() + margins.right(), screen->availableGeometry(), taken);
    }
    window.resize(place.size().shrunkBy(margins));
    window.move(place.topLeft());
}

void RememberPlace(const QWidget& window) {
    if (!window.testAttribute(Qt::WA_WState_Created)) return;
    ProgramSettings()->setValue(SettingsKey(window), window.frameGeometry());
}

}  // namespace zerandi
