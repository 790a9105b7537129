/*
 * Tests for ThumbnailStrip, the widget that shows one picture per cell. They cover how unreadable
 * files become empty cells, how clearing interacts with the background reading of visible cells,
 * how selection by mouse and keys emits imageSelected while selection set in code emits nothing,
 * and the placeholder drawn in an empty cell. The fixture folder supplies the pictures. A name
 * passed to it, like a file overwritten with text, ends up as an empty cell.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "ui/thumbnail_strip.h"
#include "ui_fixture.h"

using zerandi::ThumbnailStrip;
using zerandi::testing::PictureFolder;

class ThumbnailStripTest : public QObject {
    Q_OBJECT
private slots:
    void unreadablePicturesLeaveEmptyCells();
    void aClearedStripShowsNoPictureOfBefore();
    void mouseAndKeysSelectAndAnnounce();
    void selectionByProgramIsSilent();
    void anUnreadablePictureShowsItsNameInAFrame();
};

void ThumbnailStripTest::unreadablePicturesLeaveEmptyCells() {
    PictureFolder pictures({"a2.jpg"});
    QFile broken(pictures.File("a3.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a jpeg");
    broken.close();

    ThumbnailStrip strip;
    // Every appended file gets a cell, readable or not, so the count is 4.
    for (const char* name : {"a1.jpg", "a2.jpg", "a3.jpg", "a4.jpg"}) strip.appendFile(pictures.File(name));
    QCOMPARE(strip.count(), 4);
    QVERIFY(!strip.isEmptyCell(0));
    QVERIFY(strip.isEmptyCell(1));
    QVERIFY(strip.isEmptyCell(2));
    QVERIFY(!strip.isEmptyCell(3));

    strip.clear();
    QCOMPARE(strip.count(), 0);
    // Clearing also drops the selection back to -1.
    QCOMPARE(strip.selectedIndex(), -1);
}

// The cells in view are read in the background; a family switch while they
// are being read must show the new family's files, not the old ones.
void ThumbnailStripTest::aClearedStripShowsNoPictureOfBefore() {
    PictureFolder pictures;
    QFile broken(pictures.File("a3.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a jpeg");
    broken.close();

    ThumbnailStrip strip;
    // At this size the cells are in view, so they are read in the background.
    strip.resize(441, 557);
    // Repeating clear-and-append gives a pending read of an earlier file many chances to land
    // after the clear.
    for (int round = 0; round < 20; ++round) {
        strip.clear();
        for (const char* name : {"a1.jpg", "a2.jpg"}) strip.appendFile(pictures.File(name));
        strip.clear();
        strip.appendFile(pictures.File("a3.jpg"));
        strip.appendFile(pictures.File("a4.jpg"));
        // Cell 0 is the broken a3.jpg. A late a1.jpg or a2.jpg image drawn there would make the
        // cell non-empty.
        QVERIFY(strip.isEmptyCell(0));
        QVERIFY(!strip.isEmptyCell(1));
    }
}

// Every click and key press announces the resulting index, even when it does not move. Down on the
// last cell repeats 2, and Up on the first repeats 0, giving 1, 2, 2, 0, 0.
void ThumbnailStripTest::mouseAndKeysSelectAndAnnounce() {
    PictureFolder pictures;
    ThumbnailStrip strip;
    strip.resize(441, 557);
    for (const char* name : {"a4.jpg", "a5.jpg", "a6.jpg"}) strip.appendFile(pictures.File(name));
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QSignalSpy announced(&strip, &ThumbnailStrip::imageSelected);

    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.cellRect(1).center());
    QTest::keyClick(&strip, Qt::Key_Down);
    QTest::keyClick(&strip, Qt::Key_Down);  // already the last
    QTest::keyClick(&strip, Qt::Key_Home);
    QTest::keyClick(&strip, Qt::Key_Up);  // already the first

    QList<int> indexes;
    for (const QList<QVariant>& call : announced) indexes.append(call.at(0).toInt());
    QCOMPARE(indexes, QList<int>({1, 2, 2, 0, 0}));
    QCOMPARE(strip.selectedIndex(), 0);

    // The selected cell stays in view after scrolling down to the last.
    QTest::keyClick(&strip, Qt::Key_End);
    // End scrolls so that the last cell lies fully inside the viewport.
    QVERIFY(strip.viewport()->rect().contains(strip.cellRect(2)));
}

void ThumbnailStripTest::selectionByProgramIsSilent() {
    PictureFolder pictures;
    ThumbnailStrip strip;
    strip.appendFile(pictures.File("a1.jpg"));
    QSignalSpy announced(&strip, &ThumbnailStrip::imageSelected);
    strip.setSelectedIndex(0);
    QCOMPARE(strip.selectedIndex(), 0);
    // An index past the end clears the selection to -1 instead of keeping the old one.
    strip.setSelectedIndex(5);
    QCOMPARE(strip.selectedIndex(), -1);
    QCOMPARE(announced.count(), 0);
}

// An empty cell still says which circuit it stands for: inside its border a
// framed placeholder with the variant's name.
void ThumbnailStripTest::anUnreadablePictureShowsItsNameInAFrame() {
    PictureFolder pictures({"a1.jpg"});
    ThumbnailStrip strip;
    // The size gives room for one column of two cells.
    strip.resize(ThumbnailStrip::kThumbWidth + 40, 2 * ThumbnailStrip::kThumbHeight + 60);
    strip.appendFile(pictures.File("a1.jpg"), QStringLiteral("常用基准电路-1"));
    // The second empty cell has no name, so any difference in ink comes from the name.
    strip.appendFile(pictures.File("a1.jpg"), QString());
    QVERIFY(strip.isEmptyCell(0) && strip.isEmptyCell(1));
    const QImage shown = strip.viewport()->grab().toImage();
    // Ink inside a cell, its own black border left out.
    auto inkInside = [&](int index) {
        // Insetting by 4 pixels on each side leaves out the cell's black border.
        const QRect inner = strip.cellRect(index).adjusted(4, 4, -4, -4);
        int ink = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) ink += qGray(shown.pixel(x, y)) < 160;
        return ink;
    };
    QVERIFY(inkInside(0) > 50);  // the frame and the name
    QVERIFY(inkInside(0) > inkInside(1));
}

QTEST_MAIN(ThumbnailStripTest)
#include "thumbnail_strip_test.moc"
