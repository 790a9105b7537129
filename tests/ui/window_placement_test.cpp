#include <QTest>

#include "ui/analysis/window_placement.h"

using namespace zerandi;

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placesBesideTheMainWindow_data();
    void placesBesideTheMainWindow();
};

void WindowPlacementTest::placesBesideTheMainWindow_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    const QRect wide(0, 0, 3200, 1200);
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("right when it fits") << QRect(1250, 300, 700, 600) << QSize(1180, 780) << wide
                                        << QRect(1950, 300, 1180, 780);
    QTest::newRow("left when only that fits") << QRect(2000, 300, 700, 600) << QSize(1180, 780) << wide
                                              << QRect(820, 300, 1180, 780);
    QTest::newRow("neither: against the edge with more room")
        << QRect(500, 200, 700, 600) << QSize(1180, 640) << QRect(0, 0, 1920, 1080) << QRect(740, 200, 1180, 640);
    QTest::newRow("neither, more room on the left")
        << QRect(900, 200, 700, 600) << QSize(1180, 640) << QRect(0, 0, 1920, 1080) << QRect(0, 200, 1180, 640);
    QTest::newRow("moved up to stay on the screen")
        << QRect(610, 400, 700, 600) << QSize(600, 780) << QRect(0, 0, 1920, 1080) << QRect(1310, 300, 600, 780);
    QTest::newRow("cut down to a small screen")
        << QRect(33, 80, 700, 600) << QSize(1180, 780) << QRect(0, 30, 1366, 738) << QRect(186, 30, 1180, 738);
    QTest::newRow("screen not at the origin") << QRect(-1500, 100, 700, 600) << QSize(400, 300)
                                              << QRect(-1920, 0, 1920, 1080) << QRect(-800, 100, 400, 300);
    // clang-format on
}

void WindowPlacementTest::placesBesideTheMainWindow() {
    QFETCH(QRect, main);
    QFETCH(QSize, frame);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    QCOMPARE(PlaceBeside(main, frame, screen), place);
}

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
