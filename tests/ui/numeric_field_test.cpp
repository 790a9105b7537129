/*
 * Drives NumericField the way a user would, with typed keys, Enter, Escape and focus changes, and
 * checks both the stored value and the shown text. Typed text commits only on Enter or focus loss,
 * where unit text is stripped in any case, the value is clamped to the field's range and shown
 * with the field's decimals and unit, while the stored double keeps every typed digit. Text that
 * is not a plain number leaves the value as it was, and the font changes so the text fits the
 * width given.
 */
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

#include "ui/numeric_field.h"

using zerandi::FindNumField;
using zerandi::NumericField;

class NumericFieldTest : public QObject {
    Q_OBJECT
private slots:
    void typedEntryCommitsOnEnter_data();
    void typedEntryCommitsOnEnter();
    void storedValueKeepsEveryDigit();
    void focusLossCommitsAndTypingAloneDoesNot();
    void escapeRestoresTheDisplay();
    void writtenValuesAreClamped();
    void textFitsTheRoomTheFieldIsGiven();
};

// Each row gives the field, the text typed over its selected contents, and the value and text
// expected after Enter; rows whose entry is refused fall back to the initial values listed below.
void NumericFieldTest::typedEntryCommitsOnEnter_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    // Initial values: T1 5, U1 2, T2 5, T4 1, U4 1, T5 1.
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("resistor below minimum") << "T5" << "0" << 0.01 << "0.01";
    QTest::newRow("zener above maximum") << "T2" << "250" << 200.0 << "200.00V";
    QTest::newRow("tolerance accepts its minimum 0") << "U1" << "0" << 0.0 << "0.00%";
    QTest::newRow("unit text stripped") << "T2" << "5.6V" << 5.6 << "5.60V";
    QTest::newRow("unit text in any case") << "T4" << "12 MV" << 12.0 << "12.00mV";
    QTest::newRow("non-ASCII unit text") << "U4" << "25℃" << 25.0 << "25.00℃";
    QTest::newRow("four decimals on VREF") << "T1" << "2.49512" << 2.49512 << "2.4951V";
    // The value keeps 9.999 while two decimals round the display up to 10.00V.
    QTest::newRow("rounding carries") << "T12" << "9.999" << 9.999 << "10.00V";
    QTest::newRow("exponent form") << "T5" << "4.7e3" << 4700.0 << "4700.00";
    QTest::newRow("letters keep the value") << "T1" << "abc" << 5.0 << "5.0000V";
    QTest::newRow("empty keeps the value") << "U1" << "" << 2.0 << "2.00%";
    // A comma is not taken as a decimal point, so T5 keeps its initial 1.
    QTest::newRow("comma decimal keeps the value") << "T5" << "2,5" << 1.0 << "1.00";
    // 1e400 is beyond double range; the field's top, 10000000, is taken rather than the entry
    // being refused.
    QTest::newRow("number beyond double range is the maximum") << "T5" << "1e400" << 10000000.0 << "10000000.00";
    // The number is far below T1's smallest value of 0.0001, so that minimum is taken.
    QTest::newRow("tiny number without exponent is the minimum")
        << "T1" << "0." + QString(400, '0') + "1" << 0.0001 << "0.0001V";
    QTest::newRow("nan keeps the value") << "T2" << "nan" << 5.0 << "5.00V";
    // clang-format on
}

void NumericFieldTest::typedEntryCommitsOnEnter() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);

    NumericField input(*FindNumField(field.toStdString()));
    input.selectAll();
    // Latin-1 and UTF-8 bytes agree only for ASCII text, so only rows such as "25℃" bypass key
    // clicks and are inserted directly.
    const bool keyboardCanType = typed.toLatin1() == typed.toUtf8();
    if (keyboardCanType) QTest::keyClicks(&input, typed);
    else input.insert(typed);  // as an input method would
    QTest::keyClick(&input, Qt::Key_Return);
    QCOMPARE(input.value(), value);
    QCOMPARE(input.text(), shown);
}

void NumericFieldTest::storedValueKeepsEveryDigit() {
    NumericField input(zerandi::NumField::T2);
    input.selectAll();
    QTest::keyClicks(&input, "2.345");
    QTest::keyClick(&input, Qt::Key_Enter);
    QCOMPARE(input.text(), QString("2.35V"));
    QVERIFY(input.value() == 2.345);  // exactly, not the shown 2.35
}

void NumericFieldTest::focusLossCommitsAndTypingAloneDoesNot() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new NumericField(zerandi::NumField::T3);
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, "1.2v");
    // Typing alone does not commit, so the value is unchanged until focus leaves.
    QCOMPARE(first->value(), 0.65);  // still typing

    second->setFocus();
    // Focus changes arrive through the event loop, so QTRY_COMPARE polls until the commit on focus
    // loss has run.
    QTRY_COMPARE(first->value(), 1.2);
    QCOMPARE(first->text(), QString("1.20V"));
}

void NumericFieldTest::escapeRestoresTheDisplay() {
    NumericField input(zerandi::NumField::T1);
    input.selectAll();
    QTest::keyClicks(&input, "7");
    QTest::keyClick(&input, Qt::Key_Escape);
    QCOMPARE(input.text(), QString("5.0000V"));
    // After Escape nothing is pending, so an explicit commit must not bring back the typed 7.
    input.commitPendingEntry();
    QCOMPARE(input.value(), 5.0);
}

void NumericFieldTest::writtenValuesAreClamped() {
    NumericField input(zerandi::NumField::T1);
    // -3 lies below T1's range and is raised to its minimum 0.0001; 1e9 is lowered to the maximum
    // 10000000.
    input.setValue(-3);
    QCOMPARE(input.value(), 0.0001);
    input.setValue(1e9);
    QCOMPARE(input.value(), 10000000.0);
    QCOMPARE(input.text(), QString("10000000.0000V"));
    // Not a number (a device row may hold the text "nan"): the value stays.
    input.setValue(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(input.value(), 10000000.0);
    QCOMPARE(input.text(), QString("10000000.0000V"));
}

// The text is fitted once the field has its place, and again whenever the
// room or the text changes, also while the field is hidden.
void NumericFieldTest::textFitsTheRoomTheFieldIsGiven() {
    QWidget window;
    auto* input = new NumericField(zerandi::NumField::T1, &window);
    QFont design(QStringLiteral("MS Sans Serif"));
    design.setPixelSize(13);
    design.setBold(true);
    input->setDesignFont(design);
    input->setValue(1e9);
    // Pixel width of the current text in the field's current font, compared below with the width
    // textRoom reports.
    const auto needed = [input] { return QFontMetrics(input->font()).horizontalAdvance(input->text()); };

    input->setGeometry(0, 0, 80, 24);  // narrower than "10000000.0000V" in the design font
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(needed() <= input->textRoom());
    // 80 pixels cannot hold the text in the design font, so the field must have switched to a
    // different font.
    QVERIFY(input->font() != design);

    input->setGeometry(0, 0, 300, 24);
    QCOMPARE(input->font(), design);  // room enough: the design font itself

    // The value, the geometry and the value change again while the field is hidden; the last text
    // must still fit the 70-pixel room.
    input->hide();
    input->setValue(2.5);
    input->setGeometry(0, 0, 70, 24);
    input->setValue(99999.9999);
    QVERIFY(needed() <= input->textRoom());
}

QTEST_MAIN(NumericFieldTest)
#include "numeric_field_test.moc"
