#include "devices/confirmation.h"
#include "devices/data_module.h"
#include "devices/device_grid.h"
#include "devices/device_navigator.h"
#include "devices/device_pickers.h"
#include "devices/device_table.h"
#include "devices/error_report.h"
#include "devices/table_editor_window.h"
#include "devices/table_editors.h"
#include "fixture_database.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace zerandi;
using namespace zerandi::testing;

namespace {
using Factory = std::unique_ptr<TableEditor> (*)(DataModule&, TableEditor::PickerReload, QWidget*);

QStringList Rows(int count, bool zener) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << (zener ? VzRow(QString("'Z%1'").arg(i), "5.4", "5.1", "4.8", "'z'")
                       : VrefRow(QString("'R%1'").arg(i), "2.5", "0.01", "'r'"));
    return rows;
}

struct RecordingSink : DeviceInputsSink {
    std::map<NumField, double> values;
    QString remark;
    void SetInputValue(NumField field, double value) override { values[field] = value; }
    void SetStatusRemark(const QString& text) override { remark = text; }
};

// A data module on a fixture file, one editor over it, and the reports made.
struct EditorFixture {
    EditorFixture(const QStringList& statements, Factory factory = CreateVrefEditor,
                  TableEditor::PickerReload reload = {})
        : db(statements) {
        SetErrorSink([this](const QString& message) { reports << message; });
        SetConfirmationSink([this](const QString& question) {
            questions << question;
            return confirm;
        });
        dmf = std::make_unique<DataModule>(db.Path());
        editor = factory(*dmf, std::move(reload), nullptr);
        window = static_cast<TableEditorWindow*>(editor.get());
    }
    ~EditorFixture() {
        SetErrorSink({});
        SetConfirmationSink({});
    }
    DeviceTable& Table() const { return window->Table(); }
    void Press(DeviceNavigator::Button button) const { window->Navigator().Click(button); }
    QString GridText(int row, int column) const {
        return window->Grid().model()->index(row, column).data().toString();
    }
    bool Type(int row, int column, const QString& text) const {
        QAbstractItemModel* model = window->Grid().model();
        return model->setData(model->index(row, column), text, Qt::EditRole);
    }

    FixtureDatabase db;
    QStringList reports;
    QStringList questions;
    bool confirm = true;
    std::unique_ptr<DataModule> dmf;
    std::unique_ptr<TableEditor> editor;
    TableEditorWindow* window = nullptr;
};
}  // namespace

class TableEditorsTest : public QObject {
    Q_OBJECT
private slots:
    void windowsShowTheirColumns();
    void insertStoresTheDefaultName_data();
    void insertStoresTheDefaultName();
    void editPostCancelAndDelete();
    void typingInACellOffersPostAndPostStoresIt();
    void closingStoresAPendingEditAndReloadsThePicker();
    void refusedPostIsReportedAndStaysPending();
    void closedTableDisablesEveryButton();
    void failedReloadIsReportedAndTheWindowCloses();
};

void TableEditorsTest::windowsShowTheirColumns() {
    struct Expected {
        Factory factory;
        QString caption;
        QSize size;
        QStringList titles;
        std::vector<int> widths;  // 0: default
    };
    const std::vector<Expected> cases{
        {CreateVrefEditor, "VREF设置", {565, 365}, {"器件名称", "标称值", "误差值", "说明"}, {100, 0, 0, 250}},
        {CreateVzEditor, "稳压管设置", {571, 365}, {"器件名称", "最大值", "中心值", "最小值", "说明"}, {100, 0, 0, 0, 200}},
    };
    for (const Expected& expected : cases) {
        EditorFixture f(kDeviceTables + Rows(1, false) + Rows(1, true), expected.factory);
        QCOMPARE(f.editor->windowTitle(), expected.caption);
        QVERIFY(!f.editor->isVisible());
        QHeaderView* header = f.window->Grid().horizontalHeader();
        QCOMPARE(header->count(), expected.titles.size());
        for (int i = 0; i < header->count(); ++i) {
            QCOMPARE(f.window->Grid().model()->headerData(i, Qt::Horizontal).toString(), expected.titles[i]);
            QCOMPARE(header->sectionSize(i), expected.widths[i] ? expected.widths[i] : header->defaultSectionSize());
        }
        QCOMPARE(f.GridText(0, 0), expected.caption == "VREF设置" ? QString("R1") : QString("Z1"));
        f.editor->show();
        QCOMPARE(f.editor->frameGeometry().size(), expected.size);  // no window frame offscreen
        // Centred at first showing; a position the user gives is kept.
        const QRect screen = f.editor->screen()->availableGeometry();
        QVERIFY(qAbs(f.editor->frameGeometry().center().x() - screen.center().x()) <= 1);
        f.editor->move(7, 9);
        f.editor->close();
        f.editor->show();
        QCOMPARE(f.editor->pos(), QPoint(7, 9));
        f.editor->close();
    }
}

void TableEditorsTest::insertStoresTheDefaultName_data() {
    QTest::addColumn<bool>("zener");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<QString>("name");
    QTest::newRow("reference, 12 rows") << false << 12 << false << "VREF13";
    QTest::newRow("zener, 12 rows") << true << 12 << false << "VREF13";
    QTest::newRow("after a delete") << false << 12 << true << "VREF12";
    QTest::newRow("empty table") << false << 0 << false << "VREF1";
}

void TableEditorsTest::insertStoresTheDefaultName() {
    QFETCH(bool, zener);
    QFETCH(int, rows);
    QFETCH(bool, deleteFirst);
    QFETCH(QString, name);
    EditorFixture f(kDeviceTables + Rows(rows, zener), zener ? CreateVzEditor : CreateVrefEditor);
    if (deleteFirst) f.Press(DeviceNavigator::Delete);
    f.Press(DeviceNavigator::Insert);

    QVERIFY2(f.reports.isEmpty(), qPrintable(f.reports.join('\n')));
    QCOMPARE(f.Table().state(), DeviceTable::State::Browse);
    QVERIFY(!f.Table().ControlsDisabled());
    const std::vector<QVariant> stored = f.db.Column(zener ? "T_VZ" : "T_VREF", "器件名称");
    QCOMPARE(stored.back().toString(), name);
    const int current = f.Table().CurrentRow();
    QCOMPARE(f.GridText(current, 0), name);
    QCOMPARE(f.window->Grid().currentIndex().row(), current);
}

void TableEditorsTest::editPostCancelAndDelete() {
    EditorFixture f(kDeviceTables + Rows(3, false));
    // Typed into the grid and posted with the navigator.
    QVERIFY(f.Type(1, 2, "0.005"));
    QVERIFY(f.window->Navigator().ButtonWidget(DeviceNavigator::Post)->isEnabled());
    f.Press(DeviceNavigator::Post);
    // Typed and cancelled.
    QVERIFY(f.Type(0, 0, "discarded"));
    f.Press(DeviceNavigator::Cancel);
    QCOMPARE(f.GridText(0, 0), QString("R1"));
    // Not a number: refused with a clear report, nothing pending.
    QVERIFY(!f.Type(0, 1, "abc"));
    QCOMPARE(f.reports, QStringList{"'abc' is not a valid floating point value"});
    QCOMPARE(f.Table().state(), DeviceTable::State::Browse);
    // Delete asks first; "no" keeps the row.
    f.Table().Last();
    f.confirm = false;
    f.Press(DeviceNavigator::Delete);
    QCOMPARE(f.Table().RecordCount(), 3);
    f.confirm = true;
    f.Press(DeviceNavigator::Delete);
    QCOMPARE(f.questions, (QStringList{"Delete record?", "Delete record?"}));

    // What is in the file is what a new program start sees.
    f.editor.reset();
    f.dmf = std::make_unique<DataModule>(f.db.Path());
    DeviceTable& reopened = f.dmf->T_VREF();
    QCOMPARE(reopened.RecordCount(), 2);
    reopened.Next();
    QCOMPARE(reopened.FieldByName("误差值").AsFloat(), 0.005);
    reopened.First();
    QCOMPARE(reopened.FieldByName("器件名称").AsString(), QString("R1"));
}

void TableEditorsTest::typingInACellOffersPostAndPostStoresIt() {
    EditorFixture f(kDeviceTables + Rows(2, false));
    f.editor->show();
    DeviceGrid& grid = f.window->Grid();
    const QModelIndex cell = grid.model()->index(1, 3);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* line = grid.findChild<QLineEdit*>();
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, "typed");
    // The cell is still open; the navigator already offers post.
    QCOMPARE(f.Table().state(), DeviceTable::State::Edit);
    QVERIFY(f.window->Navigator().ButtonWidget(DeviceNavigator::Post)->isEnabled());
    QTest::mouseClick(f.window->Navigator().ButtonWidget(DeviceNavigator::Post), Qt::LeftButton);
    QCOMPARE(f.Table().state(), DeviceTable::State::Browse);
    QCOMPARE(f.db.Column("T_VREF", "说明"), (std::vector<QVariant>{QString("r"), QString("typed")}));
    f.editor->close();
}

void TableEditorsTest::closingStoresAPendingEditAndReloadsThePicker() {
    QComboBox comboBox1;
    QComboBox comboBox2;
    RecordingSink sink;
    std::unique_ptr<DevicePickers> pickers;
    EditorFixture f(kDeviceTables + Rows(2, false), CreateVrefEditor, [&] { pickers->FillVrefPicker(); });
    pickers = std::make_unique<DevicePickers>(*f.dmf, comboBox1, comboBox2, sink);
    pickers->FillVrefPicker();
    comboBox1.setCurrentIndex(1);
    sink.values.clear();

    f.editor->show();
    QVERIFY(f.Type(0, 1, "4.096"));
    QVERIFY(f.editor->close());

    QVERIFY(!f.editor->isVisible());
    QVERIFY2(f.reports.isEmpty(), qPrintable(f.reports.join('\n')));
    QCOMPARE(f.db.Column("T_VREF", "标称值").front().toDouble(), 4.096);
    QCOMPARE(comboBox1.currentIndex(), 0);
    QCOMPARE(sink.values[NumField::T1], 4.096);
    QCOMPARE(sink.values[NumField::U1], 1.0);
}

void TableEditorsTest::refusedPostIsReportedAndStaysPending() {
    // The file refuses every change, as a write-protected file does.
    const QStringList refuse{
        "create trigger no_update before update on T_VREF begin select raise(abort, 'write-protected'); end",
        "create trigger no_insert before insert on T_VREF begin select raise(abort, 'write-protected'); end",
        "create trigger no_delete before delete on T_VREF begin select raise(abort, 'write-protected'); end"};
    EditorFixture f(kDeviceTables + Rows(2, false) + refuse);
    f.editor->show();

    QVERIFY(f.Type(0, 0, "changed"));
    QVERIFY(!f.editor->close());  // closing tries to store it
    QVERIFY(f.editor->isVisible());
    f.Press(DeviceNavigator::Post);
    QCOMPARE(f.reports.size(), 2);
    QVERIFY2(f.reports[0].contains("write-protected"), qPrintable(f.reports[0]));
    QCOMPARE(f.Table().state(), DeviceTable::State::Edit);
    QCOMPARE(f.GridText(0, 0), QString("changed"));
    f.Press(DeviceNavigator::Cancel);

    f.Press(DeviceNavigator::Delete);
    QCOMPARE(f.Table().RecordCount(), 2);
    QCOMPARE(f.GridText(0, 0), QString("R1"));

    // A refused new row stays in insert mode, its name set, display updates resumed.
    f.Press(DeviceNavigator::Insert);
    QCOMPARE(f.reports.size(), 4);
    QCOMPARE(f.Table().state(), DeviceTable::State::Insert);
    QCOMPARE(f.Table().FieldByName("器件名称").AsString(), QString("VREF3"));
    QVERIFY(!f.Table().ControlsDisabled());
    QVERIFY(f.window->Navigator().ButtonWidget(DeviceNavigator::Cancel)->isEnabled());
    f.Press(DeviceNavigator::Cancel);
    QCOMPARE(f.Table().RowCount(), 2);
    QCOMPARE(f.db.Column("T_VREF", "器件名称"), (std::vector<QVariant>{QString("R1"), QString("R2")}));
    QVERIFY(f.editor->close());
}

void TableEditorsTest::closedTableDisablesEveryButton() {
    EditorFixture f({kDeviceTables[1]});  // no T_VREF
    QCOMPARE(f.reports.size(), 1);
    f.editor->show();
    QCOMPARE(f.window->Grid().model()->rowCount(), 0);
    for (int i = 0; i < DeviceNavigator::kButtonCount; ++i)
        QVERIFY(!f.window->Navigator().ButtonWidget(static_cast<DeviceNavigator::Button>(i))->isEnabled());
    QVERIFY(f.editor->close());
}

void TableEditorsTest::failedReloadIsReportedAndTheWindowCloses() {
    EditorFixture f(kDeviceTables, CreateVzEditor, [] { throw AppError("Could not find file 'REZO.mdb'."); });
    f.editor->show();
    QVERIFY(f.editor->close());
    QCOMPARE(f.reports, QStringList{"Could not find file 'REZO.mdb'."});
    QVERIFY(!f.editor->isVisible());
}

QTEST_MAIN(TableEditorsTest)
#include "table_editors_test.moc"
