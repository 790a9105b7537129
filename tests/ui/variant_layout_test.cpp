/*
 * Checks the input panel layout the main window applies for each circuit picture, using Qt Test. A
 * single RunningProgram, created in initTestCase, is shared by every test function, so state
 * carries over and each test selects its own family and variant first. The data-driven test has
 * one row per picture listing the visible controls with their tops and captions, the device
 * picker, and the preset values. Scramble puts every field at 7 before the switch, so a field the
 * layout leaves alone is seen to keep 7.
 */
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <map>

#include "engine/catalogue.h"
#include "ui/main_window.h"
#include "ui/numeric_field.h"
#include "ui/result_box.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

class VariantLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyVariantLaysOutItsRows_data();
    void everyVariantLaysOutItsRows();
    void layoutRowTopsAreTheDesignedColumn();
    void noEntryLeavesThePanelEmpty();
    void pictureFifteenKeepsThePickedDevice();
    void layoutLeavesTheFocusWhereItWas();

private:
    void Scramble() const;
    // Shared across all slots; reset only in cleanupTestCase.
    std::unique_ptr<RunningProgram> program_;
};

void VariantLayoutTest::initTestCase() { program_ = std::make_unique<RunningProgram>(); }
void VariantLayoutTest::cleanupTestCase() { program_.reset(); }

// Every field away from what any layout sets, every unit list at "R".
void VariantLayoutTest::Scramble() const {
    const InputPanel& panel = program_->Window().inputs();
    // 7 is a value no layout row sets. The final check in everyVariantLaysOutItsRows relies on it
    // to detect untouched fields.
    for (NumericField* field : panel.fields) field->setValue(7);
    for (QComboBox* unit : panel.units) unit->setCurrentIndex(0);
}

void VariantLayoutTest::everyVariantLaysOutItsRows_data() {
    QTest::addColumn<int>("picture");
    // For example "56:L5,T5,U5=R1" puts L5, T5 and U5 at y = 56 and captions label L5 "R1".
    QTest::addColumn<QString>("rows");     // top:controls[=caption] …
    QTest::addColumn<QString>("picker");   // ref, zener, shown or none
    QTest::addColumn<QString>("presets");  // field=value …

    // Row k-1 belongs to picture k. Only the first three strings of a row are read.
    const char* table[][4] = {
        {"10:ComboBox1 32:L1,T1,U1", "ref", ""},
        {"10:ComboBox1 32:L1,T1,U1 56:L5,T5,U5=R1 80:L6,T6,U6=R2", "ref", ""},
        {"10:ComboBox1 32:L1,T1,U1 56:L5,T5,U5=R1 80:L6,T6,U6=R2", "ref", ""},
        {"10:ComboBox2 32:L2,T2,U2,G2=VZ", "zener", ""},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2", "none", "T1=5 U1=5"},
        {"10:ComboBox2 32:L2,T2,U2,G2=VZ 56:L3,T3=VBE 80:L6,T6,U6=R2 104:L7,T7,U7=R3", "zener", "T3=0.65"},
        {"10:ComboBox1 32:L1,T1,U1 56:L5,T5,U5=R1 80:L6,T6,U6=R2", "ref", ""},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2", "none", "T1=5 U1=5"},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4", "none", "T1=5 U1=5"},
        {"10:ComboBox1 32:L1,T1,U1 56:L5,T5,U5=R1 80:L6,T6,U6=R2", "ref", ""},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3", "none", "T1=5 U1=5"},
        {"10:ComboBox1 32:L1,T1,U1 56:L12,T12=VCCmax 80:L13,T13=VCCmin 104:L5,T5,U5=R1 128:L6,T6,U6=R2 "
         "152:L9,T9,U9=R5",
         "ref", "T12=5.1 T13=4.9"},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4 128:L9,T9,U9=R5", "none",
         "T1=5 U1=5"},
        {"10:L1,T1,U1 32:L12,T12=VOH 56:L5,T5,U5=R1 80:L6,T6,U6=R2 104:L7,T7,U7=R3 128:L8,T8,U8=R4 "
         "152:L9,T9,U9=R5",
         "none", "T1=5 U1=5 T12=5"},
        {"10:ComboBox1 32:L1,T1,U1 56:L7,T7,U7=R3 80:L8,T8,U8=R4 104:L9,T9,U9=R5", "shown", "T1=5 U1=5"},
        {"10:ComboBox1 32:L1,T1,U1 56:L5,T5,U5=R1 80:L6,T6,U6=R2 104:L7,T7,U7=R3", "ref", ""},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4", "none", "T1=5 U1=5"},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4 128:L9,T9,U9=R5 "
         "152:L10,T10,U10=R6",
         "none", "T1=5 U1=5"},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4 128:L9,T9,U9=R5", "none",
         "T1=5 U1=5"},
        {"10:L1,T1,U1 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4 128:L9,T9,U9=R5", "none",
         "T1=5 U1=5"},
        {"10:L1,T1,U1 32:L12,T12=VOFF 56:L5,T5,U5=R1 80:L6,T6,U6=R2 104:L7,T7,U7=R3 128:L8,T8,U8=R4", "none",
         "T1=5 U1=5 T12=5 T8=10"},
        {"10:L12,T12=VDD 32:L5,T5,U5=R1 56:L6,T6,U6=R2 80:L7,T7,U7=R3 104:L8,T8,U8=R4 128:L9,T9,U9=RT", "none",
         "T12=5"},
        {"10:ComboBox2 32:L2,T2,U2,G2=VZ 56:L3,T3=VQBE 80:L4,T4,U4=温漂", "zener", "T3=0.65 T4=1 U4=1"},
    };
    // Adds one data row per picture from 1 to kPictureCount, named "picture N".
    for (int picture = 1; picture <= kPictureCount; ++picture) {
        const auto& row = table[picture - 1];
        QTest::addRow("picture %d", picture)
            << picture << QString::fromUtf8(row[0]) << QString(row[1]) << QString(row[2]);
    }
}

void VariantLayoutTest::everyVariantLaysOutItsRows() {
    QFETCH(int, picture);
    QFETCH(QString, rows);
    QFETCH(QString, picker);
    QFETCH(QString, presets);

    TK042F001& window = program_->Window();
    const auto [family, variant] = VariantOfPicture(picture);
    // Selects another family first (2 when the target is 1, otherwise 1), so the following
    // EClick(family) is a real change of family. The layout is then applied to fields just
    // scrambled to 7.
    window.EClick(family == 1 ? 2 : 1);
    Scramble();
    window.EClick(family);
    // Variants are 1-based; ImageEnMView1ImageSelect takes a 0-based index.
    window.ImageEnMView1ImageSelect(variant - 1);
    QCOMPARE(window.CircuitFamily(), family);
    QCOMPARE(window.CircuitVariant(), variant);
    QCOMPARE(window.windowTitle(),
             QString("ZerandiV1.0  %1_图%2").arg(QString::fromUtf8(FindFamily(family)->title.data())).arg(variant));
    QCOMPARE(window.RichEdit1()->toPlainText(), QString());

    // Visible controls, their tops and their captions.
    std::map<QString, int> expectedTops;
    // L1 is expected to read "VREF" whenever a row gives it no caption of its own.
    std::map<QString, QString> expectedCaptions{{"L1", "VREF"}};
    // Trace for "80:L6,T6,U6=R2": top 80, controls "L6,T6,U6", caption "R2". An item without '='
    // yields an empty caption, so no caption is expected from it.
    for (const QString& item : rows.split(' ')) {
        const int top = item.section(':', 0, 0).toInt();
        const QString controls = item.section(':', 1).section('=', 0, 0);
        const QString caption = item.section('=', 1);
        for (const QString& name : controls.split(',')) {
            expectedTops[name] = top;
            if (!caption.isEmpty() && name.startsWith('L')) expectedCaptions[name] = caption;
        }
    }
    std::map<QString, int> shownTops;
    // Only visible controls are collected. The map comparison fails on any control shown but not
    // listed, listed but hidden, or at another top.
    for (QWidget* control : window.inputs().optionalControls())
        if (!control->isHidden()) shownTops[control->objectName()] = control->y();
    QCOMPARE(shownTops, expectedTops);
    for (const auto& [name, caption] : expectedCaptions)
        if (expectedTops.count(name)) QCOMPARE(window.findChild<QLabel*>(name)->text(), caption);

    // Values: resistor rows at 1 "K", the picker's first device, the presets.
    std::map<QString, double> expectedValues;
    // Unit lists U5 and above belong to resistor rows: they must read "K" and their field must
    // hold 1. For example U6 leads to T6 = 1.
    for (const auto& [name, top] : expectedTops) {
        if (name.startsWith('U') && name.mid(1).toInt() >= 5) {
            QCOMPARE(window.findChild<QComboBox*>(name)->currentText(), QString("K"));
            expectedValues["T" + name.mid(1)] = 1;
        }
    }
    // "shown" and "none" add no device values; only "ref" and "zener" do.
    if (picker == "ref") {
        expectedValues["T1"] = FixtureDevices::kFirstVrefNominal;
        expectedValues["U1"] = FixtureDevices::kFirstVrefPercent;
    }
    if (picker == "zener") {
        expectedValues["T2"] = FixtureDevices::kFirstZenerMin;
        expectedValues["U2"] = FixtureDevices::kFirstZenerCentre;
        expectedValues["G2"] = FixtureDevices::kFirstZenerMax;
    }
    // Presets are applied last, so they override picker or resistor defaults. An empty presets
    // string yields nothing because empty parts are skipped.
    for (const QString& preset : presets.split(' ', Qt::SkipEmptyParts))
        expectedValues[preset.section('=', 0, 0)] = preset.section('=', 1).toDouble();
    for (const auto& [name, value] : expectedValues) {
        // A value expected on a control that the layout hides is itself a failure.
        QVERIFY2(expectedTops.count(name), qPrintable(name + " is set but not shown"));
        QCOMPARE(program_->Field(name.toUtf8().constData()).value(), value);
    }
    // Every other shown field keeps what it held.
    for (const auto& [name, top] : expectedTops)
        if (auto field = FindNumField(name.toStdString()); field && !expectedValues.count(name))
            QCOMPARE(program_->Field(name.toUtf8().constData()).value(), 7.0);
    // Reports accumulate over the whole shared program, so this also catches errors from earlier
    // rows.
    QVERIFY(program_->errors.reports.isEmpty());
}

void VariantLayoutTest::layoutRowTopsAreTheDesignedColumn() {
    // The first gap is 22 pixels and every later one is 24.
    const QList<int> expected{10, 32, 56, 80, 104, 128, 152, 176, 200, 224, 248, 272, 296, 320};
    QList<int> tops;
    for (int i = 0; i < expected.size(); ++i) tops.append(program_->Window().RowTop(i));
    QCOMPARE(tops, expected);
}

void VariantLayoutTest::noEntryLeavesThePanelEmpty() {
    TK042F001& window = program_->Window();
    window.EClick(6);
    window.ImageEnMView1ImageSelect(1);  // family 6 has one variant
    QCOMPARE(window.CircuitVariant(), 2);
    // This selection lays out no rows: every optional control is hidden and only RichEdit1 stays
    // visible.
    for (QWidget* control : window.inputs().optionalControls()) QVERIFY(control->isHidden());
    QVERIFY(!window.RichEdit1()->isHidden());
}

void VariantLayoutTest::pictureFifteenKeepsThePickedDevice() {
    TK042F001& window = program_->Window();
    window.EClick(4);
    window.ImageEnMView1ImageSelect(1);  // picture 12, reference picker applied
    QComboBox* picker = window.inputs().comboBox1;
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to act as the user.
    picker->setCurrentIndex(1);
    emit picker->activated(1);  // the user's choice
    // 1.24 and the remark come from the second Vref row, REF-B.
    QCOMPARE(program_->Field("T1").value(), FixtureDevices::kSecondVrefNominal);
    QCOMPARE(window.statusRemark(), QString("基准B"));

    // Picture 15's row is "shown" with presets T1=5 and U1=5. The combo keeps REF-B while the
    // fields take the preset values instead of the device's.
    window.ImageEnMView1ImageSelect(4);  // picture 15
    QCOMPARE(picker->currentText(), QString("REF-B"));
    QCOMPARE(program_->Field("T1").value(), 5.0);
    QCOMPARE(program_->Field("U1").value(), 5.0);
}

// A layout changes the rows while their panel is hidden, unless the focus is
// in the panel: then it stays in the panel, as the hidden row hands it on.
void VariantLayoutTest::layoutLeavesTheFocusWhereItWas() {
    TK042F001& window = program_->Window();
    // Focus only moves as in real use once the window is active, so the test waits for that.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* panel = window.findChild<QWidget*>("Panel1");
    QWidget* strip = window.findChild<QWidget*>("ImageEnMView1");
    window.EClick(1);
    window.ImageEnMView1ImageSelect(1);  // picture 2: R1 and R2

    strip->setFocus();
    window.EClick(3);
    // Focus outside Panel1 is not disturbed by a family change.
    QVERIFY(strip->hasFocus());

    program_->Field("T6").setFocus();
    window.EClick(1);
    // With focus on a panel field, the change must leave focus somewhere inside Panel1 and the
    // panel shown.
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(panel->isVisible());
}

QTEST_MAIN(VariantLayoutTest)
#include "variant_layout_test.moc"
