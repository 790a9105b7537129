/*
 * Checks the sheet window that shows one JPEG at a time. Each test writes a plain white image of a
 * chosen size into a temporary directory and loads it with LoadSheet. It then inspects the
 * SheetView returned by view(): its shown size, fitted state, scroll bars and content widget. A
 * fresh window is built and shown before each test and destroyed after it, so zoom, scroll
 * position and loaded path never carry over. The temporary directory lives as long as the test
 * object and is shared by all tests.
 */
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "ui/formula_window.h"
#include "ui/sheet_view.h"

using namespace zerandi;

namespace {

// The file name carries the size, so loads of equal sizes reuse one file and different sizes get
// separate files. A failed save stops the whole run through qFatal, because no check after it
// would have a sheet to look at.
QString WriteSheet(const QTemporaryDir& dir, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath(QStringLiteral("b%1x%2.jpg").arg(size.width()).arg(size.height()));
    if (!image.save(path, "JPG")) qFatal("cannot write %s", qPrintable(path));
    return path;
}

}  // namespace

// The formula window lets the whole of every sheet be read.
class FormulaWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Waiting for exposure gives the window real geometry before any test reads viewport sizes or
    // scroll ranges, which depend on it.
    void init() {
        window_ = std::make_unique<TK042F002>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void sheetsShowAtTheirOwnSize_data();
    void sheetsShowAtTheirOwnSize();
    void doubleClickFitsALargeSheetToTheWindow();
    void aNewSheetStartsAtItsTopLeft();
    void anUnreadableSheetNamesItsFileAndTheReason();

private:
    // The pointer from view() is dereferenced unchecked, so it must be non-null from construction
    // onward, even before any sheet is loaded.
    SheetView& View() { return *window_->view(); }
    QTemporaryDir dir_;
    std::unique_ptr<TK042F002> window_;
};

// Each flag says whether that dimension exceeds the view's room inside the fixed 480 by 503
// window. For example, 560 wide needs a horizontal scroll range, while 460 wide by 573 tall needs
// only a vertical one.
void FormulaWindowTest::sheetsShowAtTheirOwnSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("across");
    QTest::addColumn<bool>("down");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("smallest, fits") << QSize(405, 404) << false << false;
    QTest::newRow("wide") << QSize(560, 437) << true << false;
    QTest::newRow("tall") << QSize(460, 573) << false << true;
    QTest::newRow("both") << QSize(560, 537) << true << true;
    // clang-format on
}

void FormulaWindowTest::sheetsShowAtTheirOwnSize() {
    QFETCH(QSize, size);
    QFETCH(bool, across);
    QFETCH(bool, down);
    window_->LoadSheet(WriteSheet(dir_, size));
    // The window keeps its size whatever the sheet, so a large sheet must scroll rather than grow
    // the window.
    QCOMPARE(window_->size(), QSize(480, 503));
    QCOMPARE(View().shownSize(), size);
    QVERIFY(!View().fitsWindow());
    QCOMPARE(View().horizontalScrollBar()->maximum() > 0, across);
    QCOMPARE(View().verticalScrollBar()->maximum() > 0, down);
    // Scrolled to the end, the sheet's far corner is in view.
    View().horizontalScrollBar()->setValue(View().horizontalScrollBar()->maximum());
    View().verticalScrollBar()->setValue(View().verticalScrollBar()->maximum());
    // Maps the content widget's origin into viewport coordinates, so its rectangle shares a frame
    // with viewport()->rect(). After scrolling both bars to their maxima, the bottom-right corner
    // lands inside only if the scroll ranges cover the whole sheet.
    const QRect sheet(View().widget()->mapTo(View().viewport(), QPoint(0, 0)), View().widget()->size());
    QVERIFY(View().viewport()->rect().contains(sheet.bottomRight()));
}

void FormulaWindowTest::doubleClickFitsALargeSheetToTheWindow() {
    window_->LoadSheet(WriteSheet(dir_, QSize(560, 537)));
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, View().viewport()->rect().center());
    QVERIFY(View().fitsWindow());
    const QSize fitted = View().shownSize();
    QVERIFY(fitted.width() <= View().viewport()->width() && fitted.height() <= View().viewport()->height());
    // Scaling the fitted width back to a height of 537 must give 560 within 3 pixels. A fit of 400
    // by 383, for example, gives 400 × 537 / 383 ≈ 560.8.
    QVERIFY(qAbs(fitted.width() * 537.0 / fitted.height() - 560) < 3);  // the shape kept
    QCOMPARE(View().horizontalScrollBar()->maximum(), 0);
    QCOMPARE(View().verticalScrollBar()->maximum(), 0);

    // A small sheet is not blown up, and a second double-click goes back.
    window_->LoadSheet(WriteSheet(dir_, QSize(405, 404)));
    QCOMPARE(View().shownSize(), QSize(405, 404));
    window_->LoadSheet(WriteSheet(dir_, QSize(560, 537)));
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, View().viewport()->rect().center());
    QVERIFY(!View().fitsWindow());
    QCOMPARE(View().shownSize(), QSize(560, 537));
}

// The value 50 lies inside both ranges, since the table shows a 560 by 537 sheet scrolling both
// ways. The second load must still return both bars to 0.
void FormulaWindowTest::aNewSheetStartsAtItsTopLeft() {
    window_->LoadSheet(WriteSheet(dir_, QSize(560, 537)));
    View().horizontalScrollBar()->setValue(50);
    View().verticalScrollBar()->setValue(50);
    window_->LoadSheet(WriteSheet(dir_, QSize(526, 573)));
    QCOMPARE(View().horizontalScrollBar()->value(), 0);
    QCOMPARE(View().verticalScrollBar()->value(), 0);
}

// A sheet that cannot be read leaves no blank window: the file and the reason
// stand where the sheet would, until a readable sheet takes their place.
void FormulaWindowTest::anUnreadableSheetNamesItsFileAndTheReason() {
    // The label pointer is taken once, before any load, so the view must keep this same QLabel as
    // its widget across failed and successful loads.
    const auto* label = qobject_cast<const QLabel*>(View().widget());
    QVERIFY(label);
    const QString truncated = dir_.filePath(QStringLiteral("b2.jpg"));
    QFile file(truncated);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8\xff");  // the start of a JPEG and nothing more
    file.close();
    // Covers two failing cases: a truncated file, and b3.jpg, which is never written and so is
    // missing.
    for (const QString& path : {truncated, dir_.filePath(QStringLiteral("b3.jpg"))}) {
        window_->LoadSheet(path);
        QVERIFY(!View().hasSheet());
        QVERIFY2(label->text().startsWith(path + QLatin1Char('\n')), qPrintable(label->text()));
        // Text longer than the path plus its newline shows that a reason follows the file name.
        QVERIFY2(label->text().size() > path.size() + 1, qPrintable(label->text()));  // and why
        QVERIFY(label->isVisibleTo(window_.get()) && label->width() > 0);
    }
    window_->LoadSheet(WriteSheet(dir_, QSize(405, 404)));
    QVERIFY(View().hasSheet());
    QVERIFY(label->text().isEmpty());
}

QTEST_MAIN(FormulaWindowTest)
#include "formula_window_test.moc"
