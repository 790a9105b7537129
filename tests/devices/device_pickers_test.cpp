/*
 * Tests how DevicePickers fills the reference and zener combo boxes from a fixture database and
 * turns a selection into input values, a status remark and a picked-device notice. Each test
 * builds a Window, which wires a DataModule, two combo boxes and a RecordingSink into one
 * DevicePickers. It then calls a fill or change handler and compares what the sink recorded.
 * Reports are captured through Reported, which routes the error sink into a string for the length
 * of one call.
 */
#include "devices/data_module.h"
#include "devices/device_pickers.h"
#include "devices/error_report.h"
#include "devices/device_messages.h"
#include "fixture_database.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <map>

using namespace zerandi;
using namespace zerandi::testing;

namespace {
// Records every call in order so tests can compare exact sequences; remark starts as "unchanged"
// so a test can tell that no remark was ever set.
struct RecordingSink : DeviceInputsSink {
    std::vector<std::pair<NumField, double>> writes;
    QString remark = "unchanged";
    std::vector<std::pair<DevicePicker, QString>> picked;
    void SetInputValue(NumField field, double value) override { writes.emplace_back(field, value); }
    void SetStatusRemark(const QString& text) override { remark = text; }
    void DevicePicked(DevicePicker picker, const QString& name) override { picked.emplace_back(picker, name); }
};

using Picks = std::vector<std::pair<DevicePicker, QString>>;

// Members are built in declaration order, so dmf, both combo boxes and sink exist before pickers
// takes them; the "initial" item shows whether a fill replaced a list.
struct Window {
    explicit Window(const QString& path) : dmf(path), pickers(dmf, comboBox1, comboBox2, sink) {
        comboBox1.addItems({"initial"});
        comboBox2.addItems({"initial"});
    }
    DataModule dmf;
    QComboBox comboBox1;
    QComboBox comboBox2;
    RecordingSink sink;
    DevicePickers pickers;
};

QStringList Items(const QComboBox& comboBox) {
    QStringList items;
    for (int i = 0; i < comboBox.count(); ++i) items << comboBox.itemText(i);
    return items;
}

// Runs a picker operation the way an event handler does; returns the report.
QString Reported(const std::function<void()>& body) {
    QString report;
    // Each report overwrites the last, so only the final message survives; the sink is cleared
    // afterwards so nothing writes into this local once it is gone.
    SetErrorSink([&](const QString& message) { report = message; });
    RunReported(body);
    SetErrorSink({});
    return report;
}
}  // namespace

class DevicePickersTest : public QObject {
    Q_OBJECT
private slots:
    void referencePickerListsAllNamesAndAppliesTheFirst();
    void lookupUsesTheFirstRowOfADuplicateName();
    void zenerPickerWritesMinimumCentreMaximum();
    void nullValuesReadAsZeroAndEmptyText();
    void emptyTableLeavesThePickerEmpty();
    void nameIsBoundNotPastedIntoTheStatement();
    void missingColumnStopsAfterTheValuesWritten();
    void missingFileKeepsTheListAndIsNotCreated();
};

void DevicePickersTest::referencePickerListsAllNamesAndAppliesTheFirst() {
    FixtureDatabase db(kDeviceTables + QStringList{
                                           VrefRow("'TL431B'", "2.495", "0.005", "'B档'"),
                                           VrefRow("'TL431'", "2.495", "0.02", "'标准档'"),
                                           VrefRow("''", "1.24", "0.01", "'无名'"),
                                           VrefRow("'TL431'", "9", "0.5", "'重复'"),
                                       });
    Window w(db.Path());
    // A program selection must not apply twice, whichever signal the window connects.
    QObject::connect(&w.comboBox1, &QComboBox::currentIndexChanged, [&] { w.pickers.ComboBox1Change(); });
    w.pickers.FillVrefPicker();

    QCOMPARE(Items(w.comboBox1), (QStringList{"TL431B", "TL431", "", "TL431"}));
    QCOMPARE(w.comboBox1.currentIndex(), 0);
    QCOMPARE(w.sink.writes.size(), size_t(2));
    QCOMPARE(w.sink.writes[0].first, NumField::T1);
    QCOMPARE(w.sink.writes[0].second, 2.495);
    // The tolerance reaches U1 multiplied by 100: 0.005 becomes 0.5 here, and 0.02 becomes 2.0 in
    // the duplicate test.
    QCOMPARE(w.sink.writes[1].first, NumField::U1);
    QCOMPARE(w.sink.writes[1].second, 0.5);
    QCOMPARE(w.sink.remark, QString("B档"));
    QCOMPARE(w.sink.picked, (Picks{{DevicePicker::Reference, "TL431B"}}));

    // An empty name is a name like any other.
    w.sink.writes.clear();
    // The selection applies through the connected signal alone, with no direct handler call.
    w.comboBox1.setCurrentIndex(2);
    QCOMPARE(w.sink.writes.at(0).second, 1.24);
    QCOMPARE(w.sink.remark, QString("无名"));
    QCOMPARE(w.sink.picked.back(), (std::pair{DevicePicker::Reference, QString("")}));
}

void DevicePickersTest::lookupUsesTheFirstRowOfADuplicateName() {
    FixtureDatabase db(kDeviceTables + QStringList{
                                           VrefRow("'A'", "1", "0.01", "'a'"),
                                           VrefRow("'TL431'", "2.495", "0.02", "'first'"),
                                           VrefRow("'TL431'", "9", "0.5", "'second'"),
                                       });
    Window w(db.Path());
    w.pickers.FillVrefPicker();
    // Both rows named TL431 resolve to the first one stored, so indexes 1 and 2 give identical
    // values; this test connects no signal, so the handler is called directly.
    for (int index : {1, 2}) {
        w.sink.writes.clear();
        w.comboBox1.setCurrentIndex(index);
        w.pickers.ComboBox1Change();
        QCOMPARE(w.sink.writes.at(0).second, 2.495);
        QCOMPARE(w.sink.writes.at(1).second, 2.0);
        QCOMPARE(w.sink.remark, QString("first"));
    }
}

void DevicePickersTest::zenerPickerWritesMinimumCentreMaximum() {
    FixtureDatabase db(kDeviceTables + QStringList{VzRow("'BZX84C5V1'", "5.4", "5.1", "4.8", "'SOT-23'")});
    Window w(db.Path());
    w.pickers.FillVzPicker();
    // The zener row's minimum, centre and maximum go to T2, U2 and G2 in that order: 4.8, 5.1,
    // 5.4.
    const std::vector<std::pair<NumField, double>> expected{
        {NumField::T2, 4.8}, {NumField::U2, 5.1}, {NumField::G2, 5.4}};
    QCOMPARE(w.sink.writes, expected);
    QCOMPARE(w.sink.remark, QString("SOT-23"));
    QCOMPARE(w.sink.picked, (Picks{{DevicePicker::Zener, "BZX84C5V1"}}));
    QCOMPARE(Items(w.comboBox1), QStringList{"initial"});
}

void DevicePickersTest::nullValuesReadAsZeroAndEmptyText() {
    FixtureDatabase db(kDeviceTables +
                       QStringList{VrefRow("'N'", "null", "null", "null"), VrefRow("null", "1", "1", "'null name'")});
    Window w(db.Path());
    w.pickers.FillVrefPicker();
    // A null name shows as an empty item, and the first row's null nominal, tolerance and remark
    // read as 0, 0 and empty text.
    QCOMPARE(Items(w.comboBox1), (QStringList{"N", ""}));
    const std::vector<std::pair<NumField, double>> expected{{NumField::T1, 0.0}, {NumField::U1, 0.0}};
    QCOMPARE(w.sink.writes, expected);
    QCOMPARE(w.sink.remark, QString(""));
}

void DevicePickersTest::emptyTableLeavesThePickerEmpty() {
    FixtureDatabase db;
    Window w(db.Path());
    w.pickers.FillVrefPicker();
    // Filling clears the "initial" item and leaves no selection; the change handler then finds
    // nothing to look up and neither writes nor sets a remark.
    QCOMPARE(w.comboBox1.count(), 0);
    QCOMPARE(w.comboBox1.currentIndex(), -1);
    w.pickers.ComboBox1Change();
    QVERIFY(w.sink.writes.empty());
    QCOMPARE(w.sink.remark, QString("unchanged"));
}

void DevicePickersTest::nameIsBoundNotPastedIntoTheStatement() {
    FixtureDatabase db(kDeviceTables + QStringList{VrefRow("'x'' or ''1''=''1'", "1", "0.01", "'odd'"),
                                                   VrefRow("'TL431'", "2.5", "0.01", "'real'")});
    Window w(db.Path());
    w.pickers.FillVrefPicker();
    // SQL doubles a quote inside a literal, so the stored name holds single quotes.
    QCOMPARE(w.comboBox1.itemText(0), QString("x' or '1'='1"));
    QCOMPARE(w.sink.remark, QString("odd"));
    // A name the table does not hold matches nothing, quotes and all.
    w.sink.writes.clear();
    w.sink.picked.clear();
    // The item now holds a name the table lacks; its quotes must match no row, which holds only if
    // the name is compared as a value and not read as SQL.
    w.comboBox1.setItemText(1, "nothing' or '1'='1");
    w.comboBox1.setCurrentIndex(1);
    w.pickers.ComboBox1Change();
    QVERIFY(w.sink.writes.empty());
    QVERIFY(w.sink.picked.empty());  // no device stands behind the inputs
}

void DevicePickersTest::missingColumnStopsAfterTheValuesWritten() {
    // T_VREF lacks the tolerance column; kDeviceTables[1] still creates T_VZ.
    FixtureDatabase db({"create table T_VREF (器件名称 text, 标称值 real, 说明 text)",
                        "insert into T_VREF values ('TL431', 2.495, 'r')", kDeviceTables[1]});
    Window w(db.Path());
    QCOMPARE(Reported([&] { w.pickers.FillVrefPicker(); }), QString("Field '误差值' not found"));
    // Only the nominal value was written before the missing column stopped the fill, so no remark
    // and no picked device followed.
    const std::vector<std::pair<NumField, double>> expected{{NumField::T1, 2.495}};
    QCOMPARE(w.sink.writes, expected);
    QCOMPARE(w.sink.remark, QString("unchanged"));
    QVERIFY(w.sink.picked.empty());
}

void DevicePickersTest::missingFileKeepsTheListAndIsNotCreated() {
    QTemporaryDir dir;
    const QString path = dir.filePath("REZO.mdb");
    Window w(path);
    QCOMPARE(w.dmf.openErrors().size(), 2);  // one for each table

    const QString report = Reported([&] { w.pickers.FillVrefPicker(); });
    QCOMPARE(report, DeviceText(DeviceMessage::FileNotFound).arg(QDir::toNativeSeparators(path)));
    QCOMPARE(Items(w.comboBox1), QStringList{"initial"});
    QVERIFY(w.sink.writes.empty());
    // The failed fill must not leave an empty file behind, as opening SQLite on a missing path
    // would.
    QVERIFY(!QFileInfo::exists(path));
}

// QTEST_MAIN supplies main and runs the private slots in declaration order; the .moc include that
// follows supplies the meta-object code for this Q_OBJECT class.
QTEST_MAIN(DevicePickersTest)
#include "device_pickers_test.moc"
