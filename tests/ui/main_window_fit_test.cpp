/*
 * Checks main-window behaviour that hangs on focus and on pixel fit. Combo boxes must ignore the
 * wheel unless focused, a variant's report must fit the result box without scrolling, and each
 * NumericField must show its formatted text within its text room, in the design's bold font, with
 * a tool tip giving the value. Each test starts and activates its own RunningProgram and reaches
 * widgets by object name. Wheel and help events go through QApplication::sendEvent, which delivers
 * them at once, so their effect is visible on the very next line.
 */
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#include "analysis_fixture.h"
#include "ui/fonts.h"
#include "ui/numeric_field.h"
#include "ui/result_box.h"
#include "ui/star_button.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

// One notch of the wheel, away from the user, over the middle of the widget.
void TurnWheel(QWidget* widget, int notches) {
    // An angle delta of 120 is one standard notch. Positive values turn away from the user and
    // negative ones toward, so notches of -1 is one notch toward the user.
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// The result is whatever QToolTip holds after the widget handles the help event, so a widget that
// shows no tip of its own does not set it.
QString ToolTipOf(QWidget* widget) {
    const QPoint at = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::text();
}

}  // namespace

// The main window as a careful user finds it: drop-downs that scrolling
// past leaves alone, a result box that shows the whole report and number
// fields that show their whole text.
class MainWindowFitTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        program_ = std::make_unique<RunningProgram>();
        QVERIFY(program_->Activate());
    }
    void cleanup() { program_.reset(); }

    void wheelChangesADropDownOnlyWithFocus_data();
    void wheelChangesADropDownOnlyWithFocus();
    void twoPointReportFitsTheResultBox();
    void numberFieldsShowTheirWholeText_data();
    void numberFieldsShowTheirWholeText();

private:
    std::unique_ptr<RunningProgram> program_;
};

void MainWindowFitTest::wheelChangesADropDownOnlyWithFocus_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("variant");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("unit list") << "U5" << 2;
    QTest::newRow("reference picker") << "ComboBox1" << 1;
    // clang-format on
}

// Pairs a unit list from variant 2 with the reference picker from variant 1, so both kinds of
// combo box are held to the same wheel rule.
void MainWindowFitTest::wheelChangesADropDownOnlyWithFocus() {
    QFETCH(QString, list);
    QFETCH(int, variant);
    TK042F001& window = program_->Window();
    ShowVariant(window, 1, variant);
    auto* box = window.findChild<QComboBox*>(list);
    QVERIFY(box && box->isVisible());
    const int before = box->currentIndex();
    const QString remark = window.statusRemark();

    // Focusing a field first ensures the box starts without focus. The three turns net to one
    // notch toward the user, and none of them may change the index or the status remark.
    program_->Field("T1").setFocus();
    TurnWheel(box, -1);
    TurnWheel(box, 1);
    TurnWheel(box, -1);
    QCOMPARE(box->currentIndex(), before);
    QVERIFY(!box->hasFocus());  // the wheel gives no focus
    QCOMPARE(window.statusRemark(), remark);

    box->setFocus(Qt::MouseFocusReason);  // as a click leaves it
    TurnWheel(box, -1);
    // With focus, one notch toward the user moves to the next item. This needs the starting item
    // not to be the last one.
    QCOMPARE(box->currentIndex(), before + 1);
}

void MainWindowFitTest::twoPointReportFitsTheResultBox() {
    TK042F001& window = program_->Window();
    ShowVariant(window, 4, 1);
    QTest::mouseClick(window.ImButton1(), Qt::LeftButton);
    ResultBox* box = window.RichEdit1();
    // The report for family 4, variant 1 has eight lines, counted as newlines plus one.
    QCOMPARE(box->toPlainText().count(u'\n') + 1, 8);
    QCOMPARE(box->geometry(), QRect(0, 0, 257, 160));
    QVERIFY2(box->document()->size().height() <= box->viewport()->height(),
             qPrintable(QStringLiteral("document %1, view %2")
                            .arg(box->document()->size().height())
                            .arg(box->viewport()->height())));
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    // The lines do not run into each other: the pitch holds the font's glyphs.
    QVERIFY(QFontMetrics(box->font()).tightBoundingRect(QStringLiteral("最大值：15.40V")).height() <
            ResultBox::kLinePixels);
}

// Out-of-range values are clamped: 1e6 in G2 shows 200.00V, and 1e9 in T1 shows 10000000.0000V.
// The field shows fixed decimals, while the tip drops trailing zeros and keeps every digit, so
// 2.495123 shows as 2.4951V but tips as 2.495123V.
void MainWindowFitTest::numberFieldsShowTheirWholeText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("zener minimum") << "T2" << 150.0 << "150.00V" << "最小值：150V";
    QTest::newRow("zener maximum, clamped") << "G2" << 1e6 << "200.00V" << "最大值：200V";
    QTest::newRow("VREF clamped to 10000000") << "T1" << 1e9 << "10000000.0000V" << "10000000V";
    QTest::newRow("VREF with every digit") << "T1" << 2.495123 << "2.4951V" << "2.495123V";
    QTest::newRow("resistor at its maximum") << "T5" << 1e7 << "10000000.00" << "10000000";
    QTest::newRow("tolerance") << "U1" << 100.0 << "100.00%" << "100%";
    QTest::newRow("temperature") << "U4" << 99.99 << "99.99℃" << "99.99℃";
    QTest::newRow("drift") << "T4" << 88.88 << "88.88mV" << "88.88mV";
    QTest::newRow("VCC") << "T12" << 500.0 << "500.00V" << "500V";
    // clang-format on
}

void MainWindowFitTest::numberFieldsShowTheirWholeText() {
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    NumericField& input = program_->Field(field.toLatin1().constData());
    input.setValue(value);
    QCOMPARE(input.text(), shown);
    const int room = input.textRoom();
    // The room must fall between width − 16 and width, so frame and margins take between 1 and 15
    // pixels.
    QVERIFY(room > input.width() - 16 && room < input.width());
    QVERIFY2(QFontMetrics(input.font()).horizontalAdvance(input.text()) <= room,
             qPrintable(QStringLiteral("%1 needs %2 of %3 pixels")
                            .arg(input.text())
                            .arg(QFontMetrics(input.font()).horizontalAdvance(input.text()))
                            .arg(room)));
    // Compares with the family that DesignFamily resolves for the design's font name, not with the
    // raw name.
    QCOMPARE(input.font().family(), DesignFamily(QStringLiteral("MS Sans Serif")));
    QVERIFY(input.font().bold());
    QCOMPARE(ToolTipOf(&input), tip);
}

QTEST_MAIN(MainWindowFitTest)
#include "main_window_fit_test.moc"
