/*
 * Tests TK042F001, the main window, through the RunningProgram fixture. The checks cover startup
 * state, the fixed frame and control places, family switching through familyItem actions and
 * EClick, variant choice through the thumbnail strip, computing into RichEdit1 with ImButton1, and
 * the formula window opened by ImButton2. They also cover how division by zero, out-of-order
 * entries and bad picture files are handled. Errors raised by the program collect in
 * errors.reports, which most tests expect to stay empty or to hold one exact message. The helpers
 * turn checked family items and shown optional controls into lists of object names for comparison.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include "ui/app_objects.h"
#include "ui/formula_window.h"
#include "ui/main_window.h"
#include "ui/numeric_field.h"
#include "ui/star_button.h"
#include "ui/thumbnail_strip.h"
#include "ui/result_box.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

// Families are numbered from 1 through kFamilyCount inclusive, so names come out in family order.
QStringList CheckedFamilies(const TK042F001& window) {
    QStringList checked;
    for (int family = 1; family <= kFamilyCount; ++family)
        if (window.familyItem(family)->isChecked()) checked << window.familyItem(family)->objectName();
    return checked;
}

// Uses isHidden rather than isVisible. The test fixture here is never activated, and isVisible
// would also depend on the window being shown.
QStringList ShownControls(const TK042F001& window) {
    QStringList shown;
    for (QWidget* control : window.inputs().optionalControls())
        if (!control->isHidden()) shown << control->objectName();
    return shown;
}

// The index is the zero-based cell index that cellRect takes. Clicking index 2, for example,
// selects variant 3.
void ClickThumbnail(TK042F001& window, int index) {
    ThumbnailStrip* strip = window.ImageEnMView1();
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->cellRect(index).center());
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Unlike the other UI tests, the program is not activated, and several tests call the window's
    // slots directly.
    void init() { program_ = std::make_unique<RunningProgram>(); }
    void cleanup() { program_.reset(); }

    void showSequenceEndsOnFamilyOneVariantOne();
    void windowHasItsDesignedFrame();
    void familySwitchLandsOnVariantOne();
    void choosingTheCurrentFamilyChangesNothing();
    void aboutItemDoesNothing();
    void keyboardSelectionChoosesTheVariant();
    void computeWritesTheReport();
    void computeCommitsAPendingEntry();
    void divisionByZeroKeepsThePreviousReport();
    void overTemperatureTemplateComputes();
    void zenerFieldsOutOfOrderAreMarked();
    void formulaWindowClosesOnEveryThumbnailSelection();
    void missingPicturesDoNotStopAFamilyChange();

private:
    TK042F001& Window() const { return program_->Window(); }
    std::unique_ptr<RunningProgram> program_;
};

void MainWindowTest::showSequenceEndsOnFamilyOneVariantOne() {
    TK042F001& window = Window();
    QCOMPARE(window.windowTitle(), QString("ZerandiV1.0  常用基准电路_图1"));
    QCOMPARE(window.CircuitFamily(), 1);
    QCOMPARE(window.CircuitVariant(), 1);
    QCOMPARE(CheckedFamilies(window), QStringList{"E1"});
    QCOMPARE(window.ImageEnMView1()->count(), 3);
    QCOMPARE(window.ImageEnMView1()->selectedIndex(), 0);
    QCOMPARE(ShownControls(window), QStringList({"ComboBox1", "L1", "T1", "U1"}));
    QCOMPARE(window.inputs().comboBox1->currentText(), QString("REF-A"));
    QCOMPARE(window.inputs().comboBox2->currentText(), QString("ZD-A"));
    QCOMPARE(program_->Field("T1").value(), FixtureDevices::kFirstVrefNominal);
    QCOMPARE(program_->Field("U1").value(), FixtureDevices::kFirstVrefPercent);
    QCOMPARE(program_->Field("T2").value(), FixtureDevices::kFirstZenerMin);  // filled, though hidden
    QCOMPARE(window.statusRemark(), QString("基准A"));                        // the device applied last
    QVERIFY(program_->errors.reports.isEmpty());
}

void MainWindowTest::windowHasItsDesignedFrame() {
    TK042F001& window = Window();
    QCOMPARE(window.centralWidget()->size(), QSize(700, 557));
    QCOMPARE(window.statusBar()->height(), 19);
    // 576 is the 557-pixel central widget plus the 19-pixel status bar.
    QCOMPARE(window.height() - window.menuBar()->height(), 576);
    // Equal minimum and maximum sizes fix the window's size.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    const std::pair<const char*, QRect> places[] = {
        {"ImageEnMView1", {0, 0, 441, 557}}, {"Panel1", {441, 0, 259, 557}},   {"Panel4", {1, 352, 257, 204}},
        {"RichEdit1", {0, 0, 257, 160}},     {"ImButton1", {28, 168, 75, 25}}, {"ImButton2", {156, 168, 75, 25}},
        {"ComboBox1", {9, 10, 242, 20}},     {"T2", {71, 56, 60, 22}},         {"U5", {186, 128, 65, 22}},
    };
    for (const auto& [name, place] : places) {
        QWidget* control = window.findChild<QWidget*>(name);
        QVERIFY2(control, name);
        // Only x and size are compared for these rows, so their y position is left free.
        if (QString(name) == "T2" || QString(name) == "U5") {  // hidden rows keep their designed place
            QCOMPARE(control->x(), place.x());
            QCOMPARE(control->size(), place.size());
        } else {
            QCOMPARE(control->geometry(), place);
        }
    }
}

void MainWindowTest::familySwitchLandsOnVariantOne() {
    TK042F001& window = Window();
    // Family 4 is chosen and computed first, so the switch below has a non-empty report to clear.
    window.EClick(4);
    window.ImageEnMView1ImageSelect(4);
    window.ImButton1Click();
    QVERIFY(!window.RichEdit1()->toPlainText().isEmpty());

    window.familyItem(2)->trigger();
    QCOMPARE(window.CircuitFamily(), 2);
    QCOMPARE(window.CircuitVariant(), 1);
    QCOMPARE(window.ImageEnMView1()->count(), 4);
    QCOMPARE(window.ImageEnMView1()->selectedIndex(), 0);
    QCOMPARE(window.RichEdit1()->toPlainText(), QString());
    QCOMPARE(CheckedFamilies(window), QStringList{"E2"});
    QCOMPARE(window.windowTitle(), QString("ZerandiV1.0  输出过压电路_图1"));

    // Families 6 through 10 each load exactly one thumbnail.
    for (int family = 6; family <= 10; ++family) {
        window.familyItem(family)->trigger();
        QCOMPARE(window.ImageEnMView1()->count(), 1);
    }
}

void MainWindowTest::choosingTheCurrentFamilyChangesNothing() {
    TK042F001& window = Window();
    // Calling the select handler directly with index 1 sets variant 2. The strip's own selection
    // stays at 0, as the checks below confirm.
    window.ImageEnMView1ImageSelect(1);
    program_->Type("T5", "3.3");
    window.ImButton1Click();
    const QString report = window.RichEdit1()->toPlainText();

    window.familyItem(1)->trigger();
    QCOMPARE(window.CircuitVariant(), 2);
    QCOMPARE(window.ImageEnMView1()->selectedIndex(), 0);  // the strip was not reloaded or reselected
    QCOMPARE(program_->Field("T5").value(), 3.3);
    QCOMPARE(window.RichEdit1()->toPlainText(), report);
    QCOMPARE(CheckedFamilies(window), QStringList{"E1"});
}

void MainWindowTest::aboutItemDoesNothing() {
    TK042F001& window = Window();
    const QString title = window.windowTitle();
    window.aboutItem()->trigger();
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.CircuitVariant(), 1);
    QVERIFY(window.aboutItem()->menu() == nullptr);
    QVERIFY(program_->errors.reports.isEmpty());
}

// Key_Down moves the strip's selection from index 0 to 1, which selects variant 2 and updates the
// title.
void MainWindowTest::keyboardSelectionChoosesTheVariant() {
    TK042F001& window = Window();
    QTest::keyClick(window.ImageEnMView1(), Qt::Key_Down);
    QCOMPARE(window.CircuitVariant(), 2);
    QCOMPARE(window.windowTitle(), QString("ZerandiV1.0  常用基准电路_图2"));
    ClickThumbnail(window, 2);
    QCOMPARE(window.CircuitVariant(), 3);
}

void MainWindowTest::computeWritesTheReport() {
    TK042F001& window = Window();
    program_->Type("T1", "5");
    program_->Type("U1", "2");
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    // A 5 V value with 2% tolerance gives 5 × 0.02 = 0.10 V, hence 5.10 and 4.90.
    const QString expected = "中心值：5.00V\n最大值：5.10V\n最小值：4.90V";
    QCOMPARE(window.RichEdit1()->toPlainText(), expected);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    QCOMPARE(window.RichEdit1()->toPlainText(), expected);  // replaced, not appended
}

void MainWindowTest::computeCommitsAPendingEntry() {
    TK042F001& window = Window();
    program_->Type("U1", "2");
    // The text "5v" is left uncommitted. The click must commit it, and the unit letter must parse
    // away to 5.0.
    program_->Type("T1", "5v", /*pressEnter=*/false);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    QCOMPARE(program_->Field("T1").value(), 5.0);
    QVERIFY(window.RichEdit1()->toPlainText().startsWith("中心值：5.00V"));
}

void MainWindowTest::divisionByZeroKeepsThePreviousReport() {
    TK042F001& window = Window();
    // A first computation of family 8 with T12 = 12 gives a report for the failed one to leave
    // untouched.
    window.EClick(8);
    program_->Type("T12", "12");
    window.ImButton1Click();
    const QString previous = window.RichEdit1()->toPlainText();
    QVERIFY(!previous.isEmpty());

    // (R3 / R1 + 1) × VOFF / R4 equals (1 / R2 + 1 / R4) × VREF exactly.
    for (const auto& [name, text] :
         {std::pair{"T1", "2"}, {"U1", "0"}, {"T5", "1"}, {"T6", "1024"}, {"T7", "1"}, {"T8", "1024"}, {"T12", "2"}})
        program_->Type(name, text);
    window.findChild<QComboBox*>("U6")->setCurrentIndex(0);
    window.findChild<QComboBox*>("U8")->setCurrentIndex(0);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);

    // The failed computation is reported once with this exact message and does not overwrite
    // RichEdit1.
    QCOMPARE(program_->errors.reports, QStringList{"Floating point division by zero"});
    QCOMPARE(window.RichEdit1()->toPlainText(), previous);
}

// The family's presets, as chosen and computed at once, stay clear of the
// recovery formula's pole.
void MainWindowTest::overTemperatureTemplateComputes() {
    TK042F001& window = Window();
    // Computes right after the family change, so only the family's preset values feed the report.
    window.familyItem(8)->trigger();
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    QCOMPARE(program_->errors.reports, QStringList());
    QCOMPARE(window.RichEdit1()->toPlainText(),
             QString("恢复点：\n  中心值：1111.00欧\n  最大值：1164.00欧\n  最小值：1063.00欧\n"
                     "关断点：\n  中心值：1000.00欧\n  最大值：1030.00欧\n  最小值：970.00欧"));
}

// Typed out of order, the zener's fields are marked and say which order they
// belong in; they still compute as typed, and the status bar keeps the
// device's remark.
void MainWindowTest::zenerFieldsOutOfOrderAreMarked() {
    TK042F001& window = Window();
    window.EClick(2);  // the zener picker's variant
    const QString remark = window.statusRemark();
    const std::array<const char*, 3> zener{"T2", "U2", "G2"};
    for (const char* name : zener) QVERIFY(program_->Field(name).orderWarning().isEmpty());

    // With 150, 200 and 1.5 in T2, U2 and G2, the last value is below the others, so all three
    // fields are marked.
    program_->Type("T2", "150");
    program_->Type("U2", "200");
    program_->Type("G2", "1.5");
    for (const char* name : zener) {
        const NumericField& field = program_->Field(name);
        QVERIFY2(field.toolTipText().contains("最小 ≤ 标称 ≤ 最大"), name);
        QVERIFY2(field.styleSheet().contains("border"), name);
    }
    QVERIFY(program_->Field("T2").toolTipText().startsWith("最小值："));  // the designed hint stays first
    QCOMPARE(window.statusRemark(), remark);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    QVERIFY(window.RichEdit1()->toPlainText().startsWith("中心值："));
    QVERIFY(program_->errors.reports.isEmpty());

    // G2 at 200 gives 150, 200 and 200, which is in order, so every mark and style sheet is
    // cleared.
    program_->Type("G2", "200");  // in order again
    for (const char* name : zener) {
        QVERIFY2(program_->Field(name).orderWarning().isEmpty(), name);
        QVERIFY2(program_->Field(name).styleSheet().isEmpty(), name);
    }
}

void MainWindowTest::formulaWindowClosesOnEveryThumbnailSelection() {
    TK042F001& window = Window();
    // One TK042F002 object serves every open, so the reference stays valid across hides and
    // reshows.
    TK042F002& formulas = *program_->Objects().formulaWindow();
    window.EClick(4);
    ClickThumbnail(window, 3);

    QTest::mouseClick(window.ImButton2(), Qt::LeftButton);
    QVERIFY(formulas.isVisible());
    QVERIFY(formulas.loadedPath().endsWith("/b14.jpg"));
    QVERIFY(formulas.hasPicture());
    // The same 480 by 503 size that the formula window's own test expects.
    QCOMPARE(formulas.size(), QSize(480, 503));
    QCOMPARE(formulas.pos(), QPoint(304, 117));
    QCOMPARE(formulas.windowTitle(), QString("计算公式"));

    // Selecting a different thumbnail hides the formula window.
    ClickThumbnail(window, 4);
    QVERIFY(!formulas.isVisible());

    window.ImButton2Click();
    window.ImButton2Click();  // one window, same sheet
    QVERIFY(formulas.isVisible());
    QVERIFY(formulas.loadedPath().endsWith("/b15.jpg"));
    // Selecting the already-selected thumbnail also hides it, and variant 5 stays current.
    ClickThumbnail(window, 4);  // the selected one again
    QVERIFY(!formulas.isVisible());
    QCOMPARE(window.CircuitVariant(), 5);
}

void MainWindowTest::missingPicturesDoNotStopAFamilyChange() {
    TK042F001& window = Window();
    // Deleting a5.jpg and corrupting a6.jpg leaves strip cells 1 and 2 empty. The family change
    // still completes on variant 1 and records no error.
    QFile::remove(program_->pictures.File("a5.jpg"));
    QFile broken(program_->pictures.File("a6.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("garbage");
    broken.close();

    window.EClick(2);
    QCOMPARE(window.ImageEnMView1()->count(), 4);
    QVERIFY(window.ImageEnMView1()->isEmptyCell(1));
    QVERIFY(window.ImageEnMView1()->isEmptyCell(2));
    QCOMPARE(window.CircuitVariant(), 1);
    QCOMPARE(ShownControls(window), QStringList({"ComboBox2", "L2", "T2", "U2", "G2"}));
    QVERIFY(program_->errors.reports.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
