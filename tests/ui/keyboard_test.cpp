#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "analysis_fixture.h"
#include "ui/app_objects.h"
#include "ui/formula_window.h"
#include "ui/numeric_field.h"
#include "ui/result_box.h"
#include "ui/star_button.h"
#include "ui/thumbnail_strip.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

// The main window and the formula window worked with the keyboard alone.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        program_ = std::make_unique<RunningProgram>();
        QVERIFY(program_->Activate());
    }
    void cleanup() { program_.reset(); }

    void tabFollowsTheRowsTopToBottom_data();
    void tabFollowsTheRowsTopToBottom();
    void returnAndEnterPressAFocusedButton();
    void escapeClosesTheFormulaWindow();
    void thumbnailStripShowsWhenItHasTheFocus();
    void ctrlDOpensTheShownPicker_data();
    void ctrlDOpensTheShownPicker();

private:
    QStringList TabRound(int presses) {
        QStringList visited;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    }

    std::unique_ptr<RunningProgram> program_;
};

void KeyboardTest::tabFollowsTheRowsTopToBottom_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("order");
    // Picture 12: the picker (no Tab stop), VREF, VCCmax, VCCmin, R1, R2, R5.
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("rows out of design order")
        << 4 << 2 << QStringList{"T1", "U1", "T12", "T13", "T5", "U5", "T6", "U6", "T9", "U9"};
    // clang-format on
    // Picture 6: the zener row, VBE, then R2 and R3.
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("zener row") << 2 << 3 << QStringList{"T2", "U2", "G2", "T3", "T6", "U6", "T7", "U7"};
    QTest::newRow("family 9, VDD first") << 9 << 1
                                         << QStringList{"T12", "T5", "U5", "T6", "U6", "T7", "U7", "T8", "U8", "T9", "U9"};
    // clang-format on
}

void KeyboardTest::tabFollowsTheRowsTopToBottom() {
    QFETCH(int, family);
    QFETCH(int, variant);
    QFETCH(QStringList, order);
    TK042F001& window = program_->Window();
    ShowVariant(window, 2, 1);  // another layout first, so the order is the new variant's own
    ShowVariant(window, family, variant);
    window.ImageEnMView1()->setFocus(Qt::TabFocusReason);
    const QStringList expected = order + QStringList{"ImButton1", "ImButton2", "ImageEnMView1"};
    QCOMPARE(TabRound(static_cast<int>(expected.size())), expected);
}

void KeyboardTest::returnAndEnterPressAFocusedButton() {
    TK042F001& window = program_->Window();
    ShowVariant(window, 4, 1);
    window.ImButton1()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.ImButton1(), Qt::Key_Return);
    QVERIFY(window.RichEdit1()->toPlainText().startsWith(QStringLiteral("恢复点")));

    window.RichEdit1()->clear();
    QTest::keyClick(window.ImButton1(), Qt::Key_Enter);  // the keypad's
    QVERIFY(!window.RichEdit1()->toPlainText().isEmpty());

    window.ImButton2()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.ImButton2(), Qt::Key_Return);
    QVERIFY(program_->Objects().formulaWindow()->isVisible());
    QVERIFY(program_->Objects().formulaWindow()->loadedPath().endsWith("b11.jpg"));
    QVERIFY(program_->errors.reports.isEmpty());
}

void KeyboardTest::escapeClosesTheFormulaWindow() {
    QTest::mouseClick(program_->Window().ImButton2(), Qt::LeftButton);
    TK042F002* formulas = program_->Objects().formulaWindow();
    QVERIFY(QTest::qWaitForWindowExposed(formulas));
    QTest::keyClick(formulas, Qt::Key_Escape);
    QVERIFY(!formulas->isVisible());
    QVERIFY(program_->Window().isVisible());
}

void KeyboardTest::thumbnailStripShowsWhenItHasTheFocus() {
    ThumbnailStrip* strip = program_->Window().ImageEnMView1();
    program_->Field("T1").setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!strip->hasFocus());
    const QImage without = strip->viewport()->grab().toImage();
    strip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(strip->hasFocus());
    const QImage with = strip->viewport()->grab().toImage();
    QVERIFY(with != without);
    // The cue lies inside the selected thumbnail, not elsewhere.
    const QRect cell = strip->cellRect(strip->selectedIndex());
    const QImage outside = with.copy(0, cell.bottom() + 4, with.width(), with.height() - cell.bottom() - 4);
    QCOMPARE(outside, without.copy(0, cell.bottom() + 4, without.width(), without.height() - cell.bottom() - 4));
}

void KeyboardTest::ctrlDOpensTheShownPicker_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("from");  // where the focus is
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("reference, from a field") << 1 << 1 << "ComboBox1" << "T1";
    QTest::newRow("zener, from a field") << 2 << 3 << "ComboBox2" << "U2";
    QTest::newRow("from the thumbnails") << 1 << 1 << "ComboBox1" << "ImageEnMView1";
    // clang-format on
}

// The picker is still no Tab stop, yet the keyboard reaches it: Ctrl+D
// focuses the one shown and opens its list, and its tool tip says so.
void KeyboardTest::ctrlDOpensTheShownPicker() {
    QFETCH(int, family);
    QFETCH(int, variant);
    QFETCH(QString, picker);
    QFETCH(QString, from);
    TK042F001& window = program_->Window();
    ShowVariant(window, family, variant);
    auto* shown = window.findChild<QComboBox*>(picker);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->focusPolicy(), Qt::ClickFocus);
    QVERIFY(shown->toolTip().contains("Ctrl+D"));

    auto* start = window.findChild<QWidget*>(from);
    start->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(start->hasFocus());
    const QString startText =
        from.startsWith('T') || from.startsWith('U') ? program_->Field(from.toUtf8().constData()).text() : QString();
    QTest::keyClick(start, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(shown->view()->isVisible());
    // Where the desktop makes Ctrl+D a line edit's "delete", the field does not take it.
    if (!startText.isEmpty()) QCOMPARE(program_->Field(from.toUtf8().constData()).text(), startText);

    // A choice by keyboard is applied as one by mouse.
    const QString before = shown->currentText();
    QTest::keyClick(shown->view(), Qt::Key_Down);
    QTest::keyClick(shown->view(), Qt::Key_Return);
    QTRY_VERIFY(!shown->view()->isVisible());
    QTRY_VERIFY(shown->hasFocus());  // the list closed back on the picker
    QVERIFY(shown->currentText() != before);
    QCOMPARE(window.statusRemark(), family == 1 ? QString("基准B") : QString("稳压B"));
    QVERIFY(program_->errors.reports.isEmpty());
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
