// One session of the program under a real window manager, as a user has it:
// the main window, then the analysis window and the solve dialog opened from
// the menu. Their frames are read as the window manager keeps them (the
// client's place on the root window grown by _NET_FRAME_EXTENTS) and checked:
// inside the work area, clear of the main window's title and menu bar and of
// its input panel, beside the main window where the screen has room for that,
// the main window centred. The settings folder is kept between sessions.
//
// Usage: window_manager_session <settings folder> [--expect FILE] [--move N] [--record FILE]
//   --expect FILE  the secondary windows must come back exactly at the frames in FILE
//   --move N       the window manager moves and resizes them (as a user drags), step N
//   --record FILE  writes their frames, as they are when closed, to FILE
// Exit status 0 when every check holds; the failed checks are printed.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/analysis/analysis_menu.h"
#include "ui/analysis/analysis_options_form.h"
#include "ui/analysis/analysis_window.h"
#include "ui/analysis/solve_dialog.h"
#include "ui/analysis/table_view.h"
#include "ui/app_objects.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/thumbnail_strip.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

class XDisplay {
public:
    XDisplay() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~XDisplay() { xcb_disconnect(c_); }
    bool Ok() const { return !xcb_connection_has_error(c_); }

    xcb_atom_t Atom(const char* name) const {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    QList<quint32> Cardinals(xcb_window_t window, const char* property) const {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, Atom(property), XCB_ATOM_CARDINAL, 0, 64), nullptr));
        QList<quint32> values;
        if (!r || r->format != 32) return values;
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(r.get()));
        for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i) values << data[i];
        return values;
    }

    // The client area on the root window; empty when the window is not viewable.
    QRect Client(xcb_window_t window) const {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) return {};
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
        Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr));
        if (!g || !t) return {};
        return {t->dst_x, t->dst_y, g->width, g->height};
    }

    // The frame as the window manager draws it; empty before it has framed the window.
    QRect Frame(xcb_window_t window) const {
        const QList<quint32> e = Cardinals(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
        const QRect client = Client(window);
        if (e.size() != 4 || client.isEmpty()) return {};
        return client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }

    QRect WorkArea() const {
        const QList<quint32> w = Cardinals(root_, "_NET_WORKAREA");
        return w.size() >= 4 ? QRect(int(w[0]), int(w[1]), int(w[2]), int(w[3])) : QRect();
    }

    // Asks the window manager to move the frame's top left corner to the
    // place given and to size the client area, as a pager does.
    void MoveResize(xcb_window_t window, QPoint frameTopLeft, QSize client) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("_NET_MOVERESIZE_WINDOW");
        const quint32 northWest = 1, allFour = 0xF << 8, fromPager = 2 << 12;
        event.data.data32[0] = northWest | allFour | fromPager;
        event.data.data32[1] = static_cast<quint32>(frameTopLeft.x());
        event.data.data32[2] = static_cast<quint32>(frameTopLeft.y());
        event.data.data32[3] = static_cast<quint32>(client.width());
        event.data.data32[4] = static_cast<quint32>(client.height());
        xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }

    // The close box: WM_DELETE_WINDOW, as the window manager sends it.
    void AskToClose(xcb_window_t window) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("WM_PROTOCOLS");
        event.data.data32[0] = Atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

QStringList failures;

void Check(bool ok, const QString& what) {
    if (!ok) failures << what;
}

QString Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The frame once the window manager has framed the window and left it alone.
QRect SettledFrame(const XDisplay& x, const QWidget& window) {
    QRect last;
    int same = 0;
    for (int tries = 0; tries < 150; ++tries) {
        QTest::qWait(50);
        const QRect frame = x.Frame(static_cast<xcb_window_t>(window.winId()));
        same = !frame.isEmpty() && frame == last ? same + 1 : 0;
        if (same == 5) return frame;
        last = frame;
    }
    return last;
}

QRect Global(const QWidget& widget, const QRect& mainClient, const QWidget& mainWindow) {
    return QRect(mainClient.topLeft() + widget.mapTo(&mainWindow, QPoint(0, 0)), widget.size());
}

bool HorizontalScroll(const QAbstractScrollArea* area) {
    return area && area->horizontalScrollBar()->maximum() > 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: window_manager_session <settings folder> [--expect F] [--move N] [--record F]\n");
        return 2;
    }
    const QString settings = args.takeFirst();
    QString expect, record;
    int move = 0;
    while (args.size() >= 2) {
        const QString option = args.takeFirst(), value = args.takeFirst();
        if (option == "--expect") expect = value;
        else if (option == "--record") record = value;
        else if (option == "--move") move = value.toInt();
    }
    XDisplay x;
    if (!x.Ok()) {
        std::printf("cannot open the display\n");
        return 2;
    }
    InstallFontSubstitutes();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    PictureFolder pictures;
    FixtureDatabase database{FixtureDevices::Statements()};
    ErrorCapture errors;
    auto objects = std::make_unique<AppObjects>(pictures.Path(), database.Path());
    TK042F001& main = objects->mainWindow();
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::printf("the main window was not shown\n");
        return 2;
    }
    const QRect work = x.WorkArea();
    const QRect mainFrame = SettledFrame(x, main);
    const QRect mainClient = x.Client(static_cast<xcb_window_t>(main.winId()));
    std::printf("work area %s, main window %s\n", qPrintable(Text(work)), qPrintable(Text(mainFrame)));
    Check(work.contains(mainFrame), "main window off the work area: " + Text(mainFrame));
    // Centred as specified, to the pixel that halving leaves.
    const QPoint offCentre = mainFrame.center() - work.center();
    Check(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
          QStringLiteral("main window not centred: %1, %2 off").arg(offCentre.x()).arg(offCentre.y()));

    // What the other windows must leave in sight: the title and the menu bar,
    // the inputs with the result and the buttons under them.
    const QRect menuBand(mainFrame.left(), mainFrame.top(), mainFrame.width(),
                         Global(*main.menuBar(), mainClient, main).bottom() - mainFrame.top() + 1);
    const QRect inputPanel = Global(*main.findChild<QWidget*>("Panel1"), mainClient, main);

    // Input over-voltage, variant 1: both windows have something to show.
    main.familyItem(4)->trigger();
    main.ImageEnMView1()->setSelectedIndex(0);
    main.ImageEnMView1ImageSelect(0);
    auto* menu = main.findChild<AnalysisMenu*>();
    main.findChild<QAction*>("AnalyseItem")->trigger();
    AnalysisWindow* analysis = menu->analysisWindow();
    analysis->options()->samples()->setValue(2000);
    main.findChild<QAction*>("SolveItem")->trigger();
    SolveDialog* solve = menu->solveDialog();
    const std::pair<const char*, QWidget*> windows[] = {{"analysis", analysis}, {"solve", solve}};

    QList<QRect> expected;
    if (!expect.isEmpty()) {
        QFile file(expect);
        if (file.open(QIODevice::ReadOnly)) {
            QTextStream in(&file);
            for (int i = 0; i < 2; ++i) {
                int left = 0, top = 0, width = 0, height = 0;
                in >> left >> top >> width >> height;
                expected << QRect(left, top, width, height);
            }
        }
        Check(expected.size() == 2, "cannot read " + expect);
    }
    QList<QRect> frames;
    for (int i = 0; i < 2; ++i) {
        const auto& [name, window] = windows[i];
        const QRect frame = SettledFrame(x, *window);
        frames << frame;
        std::printf("%s window %s\n", name, qPrintable(Text(frame)));
        Check(work.contains(frame), QStringLiteral("%1 window off the work area: %2").arg(name, Text(frame)));
        Check(!frame.intersects(menuBand),
              QStringLiteral("%1 window covers the main window's menu bar: %2").arg(name, Text(frame)));
        Check(!frame.intersects(inputPanel),
              QStringLiteral("%1 window covers the main window's inputs: %2").arg(name, Text(frame)));
        // Where the screen has room beside the main window, beside it.
        const bool room = work.right() - mainFrame.right() >= frame.width() ||
                          mainFrame.left() - work.left() >= frame.width();
        if (expect.isEmpty() && room)
            Check(!frame.intersects(mainFrame), QStringLiteral("%1 window over the main window").arg(name));
        if (!expected.isEmpty())
            Check(frame == expected.value(i), QStringLiteral("%1 window at %2, left at %3")
                                                  .arg(name, Text(frame), Text(expected.value(i))));
    }
    Check(!frames[0].intersects(frames[1]) || work.width() < 1900, "the two windows overlap on a large screen");

    // The results read without scrolling sideways at the width given.
    QTest::mouseClick(analysis->runButton(), Qt::LeftButton);
    for (int i = 0; i < 200 && analysis->Running(); ++i) QTest::qWait(50);
    QTest::qWait(200);
    if (work.width() >= 1900) {
        for (const char* scroll : {"WindowScroll", "SummaryScroll"})
            Check(!HorizontalScroll(analysis->findChild<QScrollArea*>(scroll)),
                  QStringLiteral("analysis window: %1 scrolls sideways").arg(scroll));
        // The table shown: its columns side by side, or stacked where they would not fit.
        for (QTableWidget* table : {analysis->summaryTable(), analysis->statisticsTable()}) {
            QTableWidget* shown = table->isVisible() ? table : StackedView(table);
            Check(shown && shown->isVisible() && !HorizontalScroll(shown),
                  QStringLiteral("%1 scrolls sideways").arg(table->objectName()));
        }
    }

    if (move > 0) {
        // Down and narrower, as a user drags them, staying clear of the main window's bars.
        for (int i = 0; i < 2; ++i) {
            QWidget* window = windows[i].second;
            const QRect client = x.Client(static_cast<xcb_window_t>(window->winId()));
            x.MoveResize(static_cast<xcb_window_t>(window->winId()), frames[i].topLeft() + QPoint(0, 8 * move),
                         client.size() - QSize(4 * move, 12 * move));
        }
        for (int i = 0; i < 2; ++i) frames[i] = SettledFrame(x, *windows[i].second);
    }
    // Closed as users close them: Escape, and the close box.
    QTest::keyClick(analysis, Qt::Key_Escape);
    x.AskToClose(static_cast<xcb_window_t>(solve->winId()));
    for (int i = 0; i < 50 && (analysis->isVisible() || solve->isVisible()); ++i) QTest::qWait(50);
    Check(!analysis->isVisible() && !solve->isVisible(), "the windows did not close");
    if (!record.isEmpty()) {
        QFile file(record);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
        QTextStream out(&file);
        for (const QRect& f : frames) out << f.left() << ' ' << f.top() << ' ' << f.width() << ' ' << f.height() << '\n';
    }
    objects.reset();

    for (const QString& f : failures) std::printf("FAIL: %s\n", qPrintable(f));
    for (const QString& e : errors.reports) std::printf("error reported: %s\n", qPrintable(e));
    return failures.isEmpty() && errors.reports.isEmpty() ? 0 : 1;
}
