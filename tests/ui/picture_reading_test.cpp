/*
 * Checks that ReadPicture decodes only regular files, shrinks a picture to the largest size asked
 * for while keeping its shape, and returns a null image with a reason for pipes, folders and
 * missing paths. Lying headers are read under a 32 MB allocation limit, so decoding at the claimed
 * size fails. The second test puts the thumbnail strip and the formula window through the same
 * files.
 */
#include <QDir>
#include <QImageReader>
#include <QTest>

#include "ui/formula_window.h"
#include "ui/picture_file.h"
#include "ui/thumbnail_strip.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {
// A picture decoded at the size its header claims would need far more.
constexpr int kAllocationLimitMb = 32;
// At four bytes a pixel, this is about 125 million bytes, well above the 32 MB limit.
const QSize kClaimed(5600, 5600);

// Decoding above the limit fails while this lives.
struct AllocationLimit {
    // Saves the process-wide limit so the destructor can restore it, and later rows and tests
    // start from the previous value.
    explicit AllocationLimit(int mb) : previous(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(mb);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous); }
    int previous;
};
}  // namespace

class PictureReadingTest : public QObject {
    Q_OBJECT
private slots:
    void readsRegularFilesNoLargerThanAsked_data();
    void readsRegularFilesNoLargerThanAsked();
    void stripAndFormulaWindowSurviveAPipeAndALyingHeader();
};

void PictureReadingTest::readsRegularFilesNoLargerThanAsked_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("largest");
    QTest::addColumn<QSize>("decoded");  // invalid: nothing to show
    QTest::addColumn<QString>("why");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("fits") << "schematic" << QSize(406, 461) << QSize(406, 461) << "";
    // b1 is 560 × 573, so the scale is min(406/560, 461/573) = 0.725, giving 406 × 415.
    QTest::newRow("larger, shrunk keeping its shape") << "sheet" << QSize(406, 461) << QSize(406, 415) << "";
    // The header's square claim is scaled to 406 × 406 rather than decoded at 5600 × 5600.
    QTest::newRow("lying header") << "lying" << QSize(406, 461) << QSize(406, 406) << "";
    QTest::newRow("pipe") << "pipe" << QSize(406, 461) << QSize() << "不是普通文件（是文件夹、设备、管道或套接字）";
    QTest::newRow("folder") << "folder" << QSize(406, 461) << QSize() << "不是普通文件（是文件夹、设备、管道或套接字）";
    QTest::newRow("missing") << "missing" << QSize(406, 461) << QSize() << "找不到文件或文件夹";
    // clang-format on
}

void PictureReadingTest::readsRegularFilesNoLargerThanAsked() {
    QFETCH(QString, kind);
    QFETCH(QSize, largest);
    QFETCH(QSize, decoded);
    QFETCH(QString, why);
    PictureFolder pictures({"a2.jpg"});
    const AllocationLimit limit(kAllocationLimitMb);
    // Most of the rows below reassign path inside the call that prepares the file, so each kind
    // reads its own name.
    QString path = pictures.File(kind == "sheet" ? "b1.jpg" : "a1.jpg");  // 560 × 573 and 406 × 461
    std::unique_ptr<NamedPipe> pipe;
    if (kind == "lying") WriteLyingJpeg(path = pictures.File("a3.jpg"), kClaimed);
    if (kind == "pipe") pipe = std::make_unique<NamedPipe>(path = pictures.File("a2.jpg"));
    if (kind == "folder") QDir().mkpath(path = pictures.File("a2.jpg"));
    if (kind == "missing") path = pictures.File("a2.jpg");

    QString reason;
    const QImage picture = ReadPicture(path, largest, &reason);
    // A null image compares as an invalid QSize, which matches the rows with nothing to show.
    QCOMPARE(picture.isNull() ? QSize() : picture.size(), decoded);
    if (!why.isEmpty()) QCOMPARE(reason, why);
    // The pipe must not report a reader; on POSIX, opening a FIFO to read waits for a writer.
    if (pipe) QVERIFY(!pipe->ReaderWasCaught());
}

void PictureReadingTest::stripAndFormulaWindowSurviveAPipeAndALyingHeader() {
    PictureFolder pictures;
    const AllocationLimit limit(kAllocationLimitMb);
    const NamedPipe schematicPipe(pictures.File("a2.jpg"));
    const NamedPipe sheetPipe(pictures.File("b2.jpg"));
    WriteLyingJpeg(pictures.File("a3.jpg"), kClaimed);
    WriteLyingJpeg(pictures.File("b3.jpg"), kClaimed);

    ThumbnailStrip strip;
    strip.resize(441, 1500);  // all three cells in view
    for (const char* name : {"a1.jpg", "a2.jpg", "a3.jpg"}) strip.appendFile(pictures.File(name));
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QVERIFY(!strip.isEmptyCell(0));
    // The pipe gives an empty cell, while the cells on either side still show pictures.
    QVERIFY(strip.isEmptyCell(1));
    QVERIFY(!strip.isEmptyCell(2));  // shown shrunk to its cell

    TK042F002 formulas;
    formulas.LoadSheet(pictures.File("b2.jpg"));
    // A sheet from a pipe leaves the window without a picture, but the lying JPEG is still shown.
    QVERIFY(!formulas.hasPicture());
    formulas.LoadSheet(pictures.File("b3.jpg"));
    QVERIFY(formulas.hasPicture());

    QVERIFY(!schematicPipe.ReaderWasCaught());
    QVERIFY(!sheetPipe.ReaderWasCaught());
}

QTEST_MAIN(PictureReadingTest)
#include "picture_reading_test.moc"
