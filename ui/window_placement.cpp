#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

#include "program_settings.h"
#include "window_frame.h"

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

// The place with its top moved below every rectangle to keep clear that it
// reaches over, its bottom cut to the screen; none when too little is left.
std::optional<QRect> Below(QRect place, const QList<QRect>& keepClear, const QRect& screen) {
    const int wanted = place.height();
    for (const QRect& k : keepClear)
        if (k.intersects(place)) place.setTop(k.bottom() + 1);
    place.setBottom(std::min(place.top() + wanted - 1, screen.bottom()));
    // Half the screen's height at least, or the window is of little use.
    if (!Clear(place, keepClear) || place.height() < std::min(wanted, screen.height() / 2)) return std::nullopt;
    return place;
}

QMargins MarginsOf(const QWidget& window) { return FrameWidths(window).value_or(QMargins()); }

// The window's frame as the window manager draws it.
QRect FrameOf(const QWidget& window) { return window.geometry().marginsAdded(MarginsOf(window)); }

QString SettingsKey(const QWidget& window, const char* what) {
    return QStringLiteral("windowPlaces/%1/%2").arg(window.objectName(), QLatin1String(what));
}

std::optional<KeptPlace> LoadPlace(const QWidget& window) {
    const auto settings = ProgramSettings();
    const QRect frame = settings->value(SettingsKey(window, "frame")).toRect();
    const QRect client = settings->value(SettingsKey(window, "client")).toRect();
    if (!client.isValid() || !frame.contains(client)) return std::nullopt;
    return KeptPlace{client, {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                              frame.bottom() - client.bottom()}};
}

// Follows a window's place while it is shown and, when asked to, keeps it in
// the settings whenever the window is hidden. The frame's widths are known
// only once the window manager has framed the window: a window placed before
// is put where it was meant to go once they are.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget& window, bool remember) : QObject(&window), window_(window), remember_(remember) {
        setObjectName("PlaceKeeper");
        window.installEventFilter(this);
        poll_.setInterval(kPollMs);
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (++polls_ >= kPolls) poll_.stop();
            Follow();
        });
    }

    static PlaceKeeper& Of(QWidget& window, bool remember) {
        if (auto* keeper = window.findChild<PlaceKeeper*>("PlaceKeeper", Qt::FindDirectChildrenOnly)) return *keeper;
        return *new PlaceKeeper(window, remember);
    }
    static const PlaceKeeper* Find(const QWidget& window) {
        return window.findChild<PlaceKeeper*>("PlaceKeeper", Qt::FindDirectChildrenOnly);
    }

    // Puts the frame where `frameFor` says for the frame's widths, as
    // guessed until they are known.
    using FrameFor = std::function<QRect(const QMargins&)>;
    void Place(FrameFor frameFor, const QMargins& guess) {
        frameFor_ = std::move(frameFor);
        guess_ = guess;
        settling_ = true;
        polls_ = 0;
        poll_.start();  // also for a window being shown already, whose show event has gone
        window_.setGeometry(frameFor_(guess).marginsRemoved(guess));
    }
    void Place(const QRect& frame, const QMargins& guess) {
        Place([frame](const QMargins&) { return frame; }, guess);
    }

    // The frame's widths last seen; none before the window was framed.
    std::optional<QMargins> Margins() const {
        if (seen_ && !seen_->frame.isNull()) return seen_->frame;
        return std::nullopt;
    }

    void Store() const {
        if (!remember_ || !seen_) return;
        const auto settings = ProgramSettings();
        settings->setValue(SettingsKey(window_, "client"), seen_->client);
        settings->setValue(SettingsKey(window_, "frame"), seen_->Frame());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize: Follow(); break;
            case QEvent::Hide:
                poll_.stop();
                Store();
                break;
            default: break;
            }
        }
        return false;
    }

private:
    void Follow() {
        if (!window_.isVisible()) return;
        const QMargins margins = MarginsOf(window_);
        // Widths read while the window manager is still framing the window
        // can be anything: taken once they read alike twice in a row.
        const bool steady = margins == lastMargins_;
        lastMargins_ = margins;
        const bool plausible = std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}) >= 0 &&
                               std::max({margins.left(), margins.top(), margins.right(), margins.bottom()}) < kMostMargin;
        if (settling_ && !margins.isNull() && steady && plausible) {
            settling_ = false;
            poll_.stop();
            if (margins != guess_) {
                const QRect client = frameFor_(margins).marginsRemoved(margins);
                window_.setGeometry(client);
                seen_ = KeptPlace{client, margins};
                return;
            }
        }
        seen_ = KeptPlace{window_.geometry(), margins};
    }

    static constexpr int kPollMs = 25;
    static constexpr int kPolls = 200;  // five seconds for the window manager to frame the window
    static constexpr int kMostMargin = 200;  // wider is no frame but a reading in the middle of framing

    QWidget& window_;
    bool remember_;
    FrameFor frameFor_;
    QMargins guess_;
    QMargins lastMargins_;
    bool settling_ = false;
    std::optional<KeptPlace> seen_;
    QTimer poll_;
    int polls_ = 0;
};

// The parts of the main window that must stay in sight: its title and menu
// bar across the whole frame, and the input panel with the result and the
// buttons under the inputs.
QList<QRect> PartsInSight(const QWidget& mainWindow) {
    QList<QRect> parts;
    const QRect frame = FrameOf(mainWindow);
    int barsBottom = mainWindow.geometry().top() - 1;
    if (const auto* main = qobject_cast<const QMainWindow*>(&mainWindow); main && main->menuWidget())
        barsBottom = main->menuWidget()->mapToGlobal(QPoint(0, main->menuWidget()->height() - 1)).y();
    parts << QRect(frame.left(), frame.top(), frame.width(), barsBottom - frame.top() + 1);
    if (const auto* inputs = mainWindow.findChild<const QWidget*>("Panel1"))
        parts << QRect(inputs->mapToGlobal(QPoint(0, 0)), inputs->size());
    return parts;
}

}  // namespace

QRect PlaceBeside(const QRect& mainFrame, QSize frame, int usableWidth, const QRect& screen,
                  const QList<QRect>& taken, const QList<QRect>& keepClear) {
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
    std::optional<QRect> edge;  // the first edge where the window may lie, taken or not
    for (const bool right : {moreOnRight, !moreOnRight}) {
        const int width = std::min(frame.width(), std::max(usableWidth, right ? rightRoom : leftRoom));
        const auto place = Below(QRect(right ? screen.right() + 1 - width : screen.left(), top, width, frame.height()),
                                 keepClear, screen);
        if (!place) continue;
        if (Clear(*place, taken)) return *place;
        if (!edge) edge = place;
    }

    // Both edges taken: cascaded over the windows there, its far edge kept so
    // that it covers no more of the main window.
    if (!edge) {
        // Nowhere clear of the main window's bars and inputs (a very small
        // screen): below its bars against the left edge.
        const int width = std::min(frame.width(), std::max(usableWidth, leftRoom));
        edge = QRect(screen.left(), top, width, frame.height());
        if (!keepClear.isEmpty() && keepClear.front().intersects(*edge)) edge->moveTop(keepClear.front().bottom() + 1);
    }
    const bool atRight = edge->right() == screen.right();
    const auto covered = std::count_if(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(*edge); });
    const int step = kCascadeStep * static_cast<int>(covered);
    QRect place = edge->adjusted(atRight ? 0 : step, step, atRight ? -step : 0, step);
    if (place.width() < usableWidth) place = edge->translated(atRight ? -step : step, step);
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
    PlaceKeeper& keeper = PlaceKeeper::Of(window, true);
    const QList<QRect> inSight = PartsInSight(mainWindow);
    if (const std::optional<KeptPlace> kept = LoadPlace(window)) {
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
        const QRect frame = KeepOnScreen(kept->Frame(), screens, screen->availableGeometry());
        // Restored where it leaves the main window's bars and inputs in sight; else placed afresh.
        if (Clear(frame, inSight)) {
            keeper.Place(frame, kept->frame);
            return;
        }
    }
    // The window's own frame widths once known; before, the main window's are a fair guess.
    const QMargins margins = keeper.Margins().value_or(MarginsOf(mainWindow));
    QList<QRect> taken;
    for (const QWidget* other : others)
        if (other && other != &window && other->isVisible()) taken << FrameOf(*other);
    const QRect place =
        PlaceBeside(FrameOf(mainWindow), window.size().grownBy(margins),
                    usableWidth + margins.left() + margins.right(), screen->availableGeometry(), taken, inSight);
    keeper.Place(place, margins);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    PlaceKeeper& keeper = PlaceKeeper::Of(window, false);
    const QRect available = screen->availableGeometry();
    const QSize client = window.size();
    keeper.Place(
        [available, client](const QMargins& margins) {
            QRect frame(QPoint(), client.grownBy(margins));
            frame.moveCenter(available.center());
            return frame;
        },
        keeper.Margins().value_or(QMargins()));
}

void RememberPlace(const QWidget& window) {
    if (const PlaceKeeper* keeper = PlaceKeeper::Find(window)) keeper->Store();
}

}  // namespace zerandi
