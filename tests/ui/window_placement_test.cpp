/*
 * Tests two window-placement functions with table-driven rows. placesBesideTheMainWindow passes
 * each row's main window, frame size, already-placed windows, available screen area, keep-clear
 * rectangles and usable width to PlaceBeside. It then checks three things: the exact rectangle,
 * that the result lies inside the screen, and that it overlaps no keep-clear rectangle.
 * keepsARememberedPlaceOnAScreen runs KeepOnScreen against a fixed pair of screens, with the first
 * screen as the fallback.
 */
#include <QTest>

#include "ui/window_placement.h"

using namespace zerandi;

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placesBesideTheMainWindow_data();
    void placesBesideTheMainWindow();
    void keepsARememberedPlaceOnAScreen_data();
    void keepsARememberedPlaceOnAScreen();
};

// The analysis window (1180 × 780) and the solve dialog (1180 × 640) beside
// the main window centred as it opens (700 × 597, its frame left aside), on
// the screens people have: each row places one window, `taken` holding the
// other one where it was placed before. Both read well from 560 pixels wide.
void WindowPlacementTest::placesBesideTheMainWindow_data() {
    // Columns in order: main window frame, requested window size, rectangles already occupied, the
    // screen's available area, the expected result, rectangles that must stay uncovered, and the
    // narrowest acceptable width.
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QList<QRect>>("taken");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QList<QRect>>("keepClear");
    QTest::addColumn<int>("usable");
    const QRect full(0, 0, 1920, 1080), laptop(0, 0, 1366, 768), small(0, 0, 1280, 720);
    const QSize analysis(1180, 780), solve(1180, 640);
    // clang-format off
    QTest::newRow("1920×1080: analysis to the right, narrowed to the room")
        << QRect(610, 241, 700, 597) << analysis << QList<QRect>{} << full << QRect(1310, 241, 610, 780) << QList<QRect>{} << 560;
    // The right strip is occupied by the previous row's result, so the left strip from 0 to 610 is
    // used whole; 610 ≥ 560 and the top stays at 241.
    QTest::newRow("1920×1080: solve dialog to the left, clear of the analysis window")
        << QRect(610, 241, 700, 597) << solve << QList<QRect>{QRect(1310, 241, 610, 780)} << full
        << QRect(0, 241, 610, 640) << QList<QRect>{} << 560;
    // Both strips are occupied, so the window starts 32 right and down from the left one, at (32,
    // 273); a width of 578 keeps its right edge at 610, the main window's left edge.
    QTest::newRow("1920×1080: both sides taken, cascaded, its far edge kept")
        << QRect(610, 241, 700, 597) << solve << QList<QRect>{QRect(1310, 241, 610, 780), QRect(0, 241, 610, 640)}
        << full << QRect(32, 273, 578, 640) << QList<QRect>{} << 560;
    // Both sides leave 333 < 560, so the width drops to the usable 560 at the left edge, and the
    // height is cut from 780 to the screen's 768.
    QTest::newRow("1366×768: too little room beside, narrowed over the main window's pictures")
        << QRect(333, 85, 700, 597) << analysis << QList<QRect>{} << laptop << QRect(0, 0, 560, 768) << QList<QRect>{} << 560;
    // The left strip holds the first window, so this one goes to the right edge: x = 1366 − 560 =
    // 806.
    QTest::newRow("1366×768: the second window narrowed on the other side")
        << QRect(333, 85, 700, 597) << solve << QList<QRect>{QRect(0, 0, 560, 768)} << laptop
        << QRect(806, 85, 560, 640) << QList<QRect>{} << 560;
    // The available area starts at y 28, so the window takes that top and the remaining 692 pixels
    // of height.
    QTest::newRow("1280×720: under a panel at the top")
        << QRect(290, 61, 700, 597) << analysis << QList<QRect>{} << QRect(0, 28, 1280, 692)
        << QRect(0, 28, 560, 692) << QList<QRect>{} << 560;
    // The cascade starts 32 past the left occupied rectangle's x and the main window's top 61,
    // giving 93; 720 − 93 leaves 627 of height.
    QTest::newRow("1280×720: both edges taken, cascade cut at the bottom")
        << QRect(290, 61, 700, 597) << solve << QList<QRect>{QRect(0, 0, 560, 720), QRect(720, 0, 560, 720)} << small
        << QRect(32, 93, 560, 627) << QList<QRect>{} << 560;
    QTest::newRow("wide screen: the whole window to the right")
        << QRect(1250, 300, 700, 600) << analysis << QList<QRect>{} << QRect(0, 0, 3200, 1200)
        << QRect(1950, 300, 1180, 780) << QList<QRect>{} << 560;
    // Right of 2700 only 500 remain, below 560, while the left has room for all 1180: x = 2000 −
    // 1180 = 820.
    QTest::newRow("main window near the right edge: to the left")
        << QRect(2000, 300, 700, 600) << analysis << QList<QRect>{} << QRect(0, 0, 3200, 1200)
        << QRect(820, 300, 1180, 780) << QList<QRect>{} << 560;
    QTest::newRow("room only on the left: there, narrowed")
        << QRect(900, 200, 700, 600) << solve << QList<QRect>{} << full << QRect(0, 200, 900, 640) << QList<QRect>{} << 560;
    // The left has 500 of room and the right 50, both under 560: the side with more room wins at
    // the usable width 560.
    QTest::newRow("too little room beside, more on the left: narrowed against the left edge")
        << QRect(500, 200, 700, 600) << solve << QList<QRect>{} << QRect(0, 0, 1250, 1000)
        << QRect(0, 200, 560, 640) << QList<QRect>{} << 560;
    // The mirror case: 350 on the right beats 200 on the left, so x = 1250 − 560 = 690.
    QTest::newRow("more room on the right: narrowed against the right edge")
        << QRect(200, 200, 700, 600) << solve << QList<QRect>{} << QRect(0, 0, 1250, 1000)
        << QRect(690, 200, 560, 640) << QList<QRect>{} << 560;
    // The occupied rectangle ends at 1950, next to the main window's left edge, so the window
    // moves to the screen's left edge, 1180 wide rather than the whole 2000.
    QTest::newRow("room beside taken next to the main window: against the edge, at most its own width")
        << QRect(2000, 300, 700, 600) << solve << QList<QRect>{QRect(1800, 300, 150, 100)}
        << QRect(0, 0, 3200, 1200) << QRect(0, 300, 1180, 640) << QList<QRect>{} << 560;
    // The bottom would be 400 + 780 = 1180, past 1080, so the window rises to y = 1080 − 780 =
    // 300.
    QTest::newRow("moved up to stay on the screen")
        << QRect(610, 400, 700, 600) << QSize(600, 780) << QList<QRect>{} << full << QRect(1310, 300, 600, 780) << QList<QRect>{} << 560;
    // With negative coordinates, the room right of the main window runs from −610 to the screen
    // edge at 0, which is 610.
    QTest::newRow("second screen left of the first")
        << QRect(-1310, 241, 700, 597) << analysis << QList<QRect>{} << QRect(-1920, 0, 1920, 1080)
        << QRect(-610, 241, 610, 780) << QList<QRect>{} << 560;
    // Under a real window manager: the main window's frame, its title and menu
    // bar, its inputs; the windows' frames with their usable widths.
    const QRect laptopMain(332, 74, 702, 620), smallMain(289, 50, 702, 620);
    // The first rectangle is the title and menu bars, 43 high; the second is the column of inputs.
    const QList<QRect> laptopSight{QRect(332, 74, 702, 43), QRect(774, 117, 259, 557)};
    const QList<QRect> smallSight{QRect(289, 50, 702, 43), QRect(731, 93, 259, 557)};
    // The window starts below the bars at 117 and is 768 − 117 = 651 high; it ends at 567, left of
    // the inputs at 774.
    QTest::newRow("1366×768: over the pictures, below the main window's bars")
        << laptopMain << QSize(1182, 885) << QList<QRect>{} << laptop << QRect(0, 117, 567, 651) << laptopSight << 567;
    QTest::newRow("1280×720: the second window cascaded over the first, clear of the inputs")
        << smallMain << QSize(1182, 665) << QList<QRect>{QRect(0, 93, 567, 627)} << small << QRect(32, 125, 490, 595)
        << smallSight << 490;
    // Right of the main window there are 1920 − 1311 = 609 pixels, the full width asked for; the
    // 881 height lifts the top to 1080 − 881 = 199.
    QTest::newRow("1920×1080: beside, where nothing of the main window is covered")
        << QRect(609, 230, 702, 620) << QSize(609, 881) << QList<QRect>{} << full << QRect(1311, 199, 609, 881)
        << QList<QRect>{QRect(609, 230, 702, 43), QRect(1051, 273, 259, 557)} << 567;
    // clang-format on
}

void WindowPlacementTest::placesBesideTheMainWindow() {
    QFETCH(QRect, main);
    QFETCH(QSize, frame);
    QFETCH(QList<QRect>, taken);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    QFETCH(QList<QRect>, keepClear);
    QFETCH(int, usable);
    // The usable width is passed before the screen, unlike the column order.
    const QRect placed = PlaceBeside(main, frame, usable, screen, taken, keepClear);
    QCOMPARE(placed, place);
    // Besides the exact rectangle, each row must land inside the screen and cover none of the
    // keep-clear rectangles.
    QVERIFY(screen.contains(placed));
    for (const QRect& k : keepClear) QVERIFY(!placed.intersects(k));
}

void WindowPlacementTest::keepsARememberedPlaceOnAScreen_data() {
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("place");
    // Two screens side by side, the second smaller and lower.
    // clang-format off
    QTest::newRow("as it was on the first screen") << QRect(100, 50, 900, 700) << QRect(100, 50, 900, 700);
    QTest::newRow("as it was on the second screen") << QRect(2000, 80, 800, 600) << QRect(2000, 80, 800, 600);
    // The bottom edge at 1200 passes the second screen's 1024, so y = 1024 − 600 = 424.
    QTest::newRow("hanging off the bottom: moved up") << QRect(2000, 600, 800, 600) << QRect(2000, 424, 800, 600);
    // 420 pixels lie on the first screen and 380 on the second, so the window stays on the first
    // and slides left to 1920 − 800 = 1120.
    QTest::newRow("across both: onto the one it covers most")
        << QRect(1500, 100, 800, 600) << QRect(1120, 100, 800, 600);
    // The window is cut to the second screen's 1280 × 1024 and moved to that screen's origin.
    QTest::newRow("larger than the screen it is on: cut down")
        << QRect(1950, 0, 1400, 1100) << QRect(1920, 0, 1280, 1024);
    // The window lies over no screen, so it goes to the fallback screen, keeping y and ending at
    // that screen's right edge.
    QTest::newRow("on a screen since removed: onto the main window's")
        << QRect(5000, 100, 800, 600) << QRect(1120, 100, 800, 600);
    // clang-format on
}

void WindowPlacementTest::keepsARememberedPlaceOnAScreen() {
    QFETCH(QRect, kept);
    QFETCH(QRect, place);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // The first screen is passed as the fallback for windows that lie on no screen.
    QCOMPARE(KeepOnScreen(kept, screens, screens.front()), place);
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
