/*
 * Tests the reference and zener table editor windows end to end on fixture databases. It covers
 * their columns and placement, inserting, editing, posting, cancelling and deleting rows, and how
 * refused writes, read-only files, keyless tables, conflicting changes and failed picker reloads
 * are reported. EditorFixture installs error and confirmation sinks, opens a DataModule and builds
 * one editor through a factory. It offers helpers that press navigator buttons or type into the
 * grid's model or its cell editor. Results are checked in the grid, the table state and the
 * collected reports, and through fresh connections in the file itself.
 */
#include "devices/confirmation.h"
#include "devices/data_module.h"
#include "devices/device_grid.h"
#include "devices/device_navigator.h"
#include "devices/device_pickers.h"
#include "devices/device_table.h"
#include "devices/error_report.h"
#include "devices/table_editor_window.h"
#include "devices/table_editors.h"
#include "devices/device_messages.h"
#include "fixture_database.h"
#include "thrown_by.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

using namespace zerandi;
using namespace zerandi::testing;

namespace {
using Factory = std::unique_ptr<TableEditor> (*)(DataModule&, TableEditor::PickerReload, QWidget*);

// Builds count insert statements named R1, R2 and so on, or Z1, Z2 and so on, with fixed values; a
// count of 0 gives an empty list.
QStringList Rows(int count, bool zener) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << (zener ? VzRow(QString("'Z%1'").arg(i), "5.4", "5.1", "4.8", "'z'")
                       : VrefRow(QString("'R%1'").arg(i), "2.5", "0.01", "'r'"));
    return rows;
}

// Keeps only the last value sent for each field; picked-device notices are ignored.
struct RecordingSink : DeviceInputsSink {
    std::map<NumField, double> values;
    QString remark;
    void SetInputValue(NumField field, double value) override { values[field] = value; }
    void SetStatusRemark(const QString& text) override { remark = text; }
    void DevicePicked(DevicePicker, const QString&) override {}
};

// A data module on a fixture file, one editor over it, and the reports made
// (the module's open errors first).
struct EditorFixture {
    // The sinks go in before the module and editor are built, so every report is caught; db is the
    // first member, so its file exists by the time the module opens it.
    EditorFixture(const QStringList& statements, Factory factory = CreateVrefEditor,
                  TableEditor::PickerReload reload = {})
        : db(statements) {
        SetErrorSink([this](const QString& message) { reports << message; });
        SetConfirmationSink([this](const QString& question) {
            questions << question;
            return confirm;
        });
        dmf = std::make_unique<DataModule>(db.Path());
        reports << dmf->openErrors();
        // The cast below relies on each factory returning a TableEditorWindow.
        editor = factory(*dmf, std::move(reload), nullptr);
        window = static_cast<TableEditorWindow*>(editor.get());
    }
    // The sinks capture this fixture, so they are cleared before it goes away.
    ~EditorFixture() {
        SetErrorSink({});
        SetConfirmationSink({});
    }
    DeviceTable& Table() const { return window->Table(); }
    void Press(DeviceNavigator::Button button) const { window->Navigator().Click(button); }
    QString GridText(int row, int column) const { return window->Grid().model()->index(row, column).data().toString(); }
    // Goes through the model as a cell editor would; false means the value was refused.
    bool Type(int row, int column, const QString& text) const {
        QAbstractItemModel* model = window->Grid().model();
        return model->setData(model->index(row, column), text, Qt::EditRole);
    }
    // Keys into the shown grid: the first opens the cell, Return hands it over.
    void TypeIntoGrid(int row, int column, const QString& text) const {
        DeviceGrid& grid = window->Grid();
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(row, column));
        // The first key opens the cell editor, so only the rest of the text goes to the line edit
        // it creates; a failing QVERIFY here returns only from this helper.
        QTest::keyClicks(&grid, text.left(1));
        auto* line = grid.findChild<QLineEdit*>();
        QVERIFY(line);
        QTest::keyClicks(line, text.mid(1));
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid hands the cell over queued
    }
    bool Enabled(DeviceNavigator::Button button) const { return window->Navigator().ButtonWidget(button)->isEnabled(); }

    // Members are destroyed in reverse order: the editor before the module it was built on, and
    // the file's folder last.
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
    void readOnlyFileKeepsTheWindowOpenUntilCancel();
    void nonFiniteNumbersAreRefused_data();
    void nonFiniteNumbersAreRefused();
    void tableWithoutUsableKeyIsReadOnly_data();
    void tableWithoutUsableKeyIsReadOnly();
    void conflictIsReportedAndTheGridShowsWhatIsStored();
    void closedTableDisablesEveryButton();
    void failedReloadIsReportedAndTheWindowCloses();
    void ownTextsAreChinese_data();
    void ownTextsAreChinese();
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
        {CreateVzEditor,
         "稳压管设置",
         {571, 365},
         {"器件名称", "最大值", "中心值", "最小值", "说明"},
         {100, 0, 0, 0, 200}},
    };
    // Each case opens a file holding one row in each table.
    for (const Expected& expected : cases) {
        EditorFixture f(kDeviceTables + Rows(1, false) + Rows(1, true), expected.factory);
        QCOMPARE(f.editor->windowTitle(), expected.caption);
        QVERIFY(!f.editor->isVisible());
        // Calling Grid() builds the grid, so this check must come before any use of it.
        QVERIFY(!f.editor->findChild<DeviceGrid*>());  // built when first needed, not at start-up
        QHeaderView* header = f.window->Grid().horizontalHeader();
        QCOMPARE(header->count(), expected.titles.size());
        for (int i = 0; i < header->count(); ++i) {
            QCOMPARE(f.window->Grid().model()->headerData(i, Qt::Horizontal).toString(), expected.titles[i]);
            const int width = expected.widths[static_cast<std::size_t>(i)];
            // A width of 0 in the case means the header's default section size.
            QCOMPARE(header->sectionSize(i), width ? width : header->defaultSectionSize());
        }
        QCOMPARE(f.GridText(0, 0), expected.caption == "VREF设置" ? QString("R1") : QString("Z1"));
        f.editor->show();
        QCOMPARE(f.editor->frameGeometry().size(), expected.size);  // no window frame offscreen
        // Centred at first showing; a position the user gives is kept.
        const QRect screen = f.editor->screen()->availableGeometry();
        // A one-pixel margin allows for rounding when the sizes are halved.
        QVERIFY(qAbs(f.editor->frameGeometry().center().x() - screen.center().x()) <= 1);
        f.editor->move(7, 9);
        f.editor->close();
        f.editor->show();
        // Showing again after a move keeps the moved position and does not centre the window.
        QCOMPARE(f.editor->pos(), QPoint(7, 9));
        f.editor->close();
    }
}

void TableEditorsTest::insertStoresTheDefaultName_data() {
    QTest::addColumn<bool>("zener");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<QString>("name");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("reference, 12 rows") << false << 12 << false << "VREF13";
    QTest::newRow("zener, 12 rows") << true << 12 << false << "VREF13";
    QTest::newRow("after a delete") << false << 12 << true << "VREF12";
    QTest::newRow("empty table") << false << 0 << false << "VREF1";
    // clang-format on
}

void TableEditorsTest::insertStoresTheDefaultName() {
    QFETCH(bool, zener);
    QFETCH(int, rows);
    QFETCH(bool, deleteFirst);
    QFETCH(QString, name);
    EditorFixture f(kDeviceTables + Rows(rows, zener), zener ? CreateVzEditor : CreateVrefEditor);
    // The fixture's confirm is true, so this delete goes through.
    if (deleteFirst) f.Press(DeviceNavigator::Delete);
    f.Press(DeviceNavigator::Insert);

    QVERIFY2(f.reports.isEmpty(), qPrintable(f.reports.join('\n')));
    // Insert stores the new row at once: the table is back in Browse, with display updates
    // resumed.
    QCOMPARE(f.Table().state(), DeviceTable::State::Browse);
    QVERIFY(!f.Table().ControlsDisabled());
    const std::vector<QVariant> stored = f.db.Column(zener ? "T_VZ" : "T_VREF", "器件名称");
    // Read through a separate connection, so this is what the file holds.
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
    QCOMPARE(f.reports, QStringList{DeviceText(DeviceMessage::NotANumber).arg("abc")});
    QCOMPARE(f.Table().state(), DeviceTable::State::Browse);
    // Delete asks first; "no" keeps the row.
    f.Table().Last();
    f.confirm = false;
    // With confirm false the question is still asked, but the row stays.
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
    // Next lands on R2, the second of the two rows left once R3 was deleted.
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
    // Typing into the open cell editor puts the table in Edit before the cell is committed; the
    // click on Post then stores the open editor's text.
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
    // The reload closure captures pickers by reference, so it reaches the pickers made on the next
    // line, which need the fixture's module.
    EditorFixture f(kDeviceTables + Rows(2, false), CreateVrefEditor, [&] { pickers->FillVrefPicker(); });
    pickers = std::make_unique<DevicePickers>(*f.dmf, comboBox1, comboBox2, sink);
    pickers->FillVrefPicker();
    comboBox1.setCurrentIndex(1);
    // Index 1 selects R2; clearing the values leaves only what the reload writes for the checks
    // below.
    sink.values.clear();

    f.editor->show();
    QVERIFY(f.Type(0, 1, "4.096"));
    // Closing posts R1's pending nominal and then runs the reload, which selects index 0 again and
    // writes 4.096 and the tolerance 0.01 times 100.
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
    // The triggers come after the rows, so the fixture's own inserts succeed.
    EditorFixture f(kDeviceTables + Rows(2, false) + refuse);
    f.editor->show();

    // The edit is accepted in memory; only storing it fails.
    QVERIFY(f.Type(0, 0, "changed"));
    QVERIFY(!f.editor->close());  // closing tries to store it
    QVERIFY(f.editor->isVisible());
    f.Press(DeviceNavigator::Post);
    // One report comes from the refused close and one from the refused post.
    QCOMPARE(f.reports.size(), 2);
    QVERIFY2(f.reports[0].contains("write-protected"), qPrintable(f.reports[0]));
    QCOMPARE(f.Table().state(), DeviceTable::State::Edit);
    QCOMPARE(f.GridText(0, 0), QString("changed"));
    f.Press(DeviceNavigator::Cancel);

    // The refused delete adds a third report and keeps both rows.
    f.Press(DeviceNavigator::Delete);
    QCOMPARE(f.Table().RecordCount(), 2);
    QCOMPARE(f.GridText(0, 0), QString("R1"));

    // A refused new row stays in insert mode, its name set, display updates resumed.
    f.Press(DeviceNavigator::Insert);
    // This is the fourth report; the default name counts the two rows, giving VREF3.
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

void TableEditorsTest::readOnlyFileKeepsTheWindowOpenUntilCancel() {
    EditorFixture f(kDeviceTables + Rows(2, false));
    // Both are released so no connection is open on the file while its header changes.
    f.editor.reset();
    f.dmf.reset();
    // A file format write version above 2: SQLite reads the file but never
    // writes it, whoever runs the test.
    QFile file(f.db.Path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(18));
    file.putChar(3);
    file.close();
    // The module and editor are rebuilt by hand on the altered file, since the fixture built them
    // only once.
    f.dmf = std::make_unique<DataModule>(f.db.Path());
    f.editor = CreateVrefEditor(*f.dmf, {}, nullptr);
    f.window = static_cast<TableEditorWindow*>(f.editor.get());
    f.editor->show();

    QVERIFY(f.Type(0, 0, "changed"));
    // Each close tries to store the change, fails and reports, so two attempts give two reports.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY(!f.editor->close());
        QVERIFY(f.editor->isVisible());
    }
    QCOMPARE(f.reports.size(), 2);
    for (const QString& report : f.reports) {
        QVERIFY2(report.contains("readonly database"), qPrintable(report));
        QVERIFY2(report.endsWith(DeviceText(DeviceMessage::ChangeStillPending)), qPrintable(report));
    }
    QCOMPARE(f.GridText(0, 0), QString("changed"));
    f.Press(DeviceNavigator::Cancel);
    QVERIFY(f.editor->close());
    // Cancelling left nothing to store, so the last close added no report.
    QCOMPARE(f.reports.size(), 2);
    QCOMPARE(f.db.Column("T_VREF", "器件名称"), (std::vector<QVariant>{QString("R1"), QString("R2")}));
}

void TableEditorsTest::nonFiniteNumbersAreRefused_data() {
    // 1e999 overflows a double to infinity, so it is refused along with the spelled-out forms.
    QTest::addColumn<QString>("typed");
    // A row a line, as a table.
    // clang-format off
    for (const char* typed : {"nan", "NaN", "inf", "-inf", "Infinity", "1e999"}) QTest::newRow(typed) << typed;
    // clang-format on
}

void TableEditorsTest::nonFiniteNumbersAreRefused() {
    QFETCH(QString, typed);
    EditorFixture f(kDeviceTables + Rows(1, false));
    f.editor->show();
    // Key events need the window shown, so the test waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(f.editor.get()));
    f.TypeIntoGrid(0, 1, typed);
    QCOMPARE(f.reports, QStringList{DeviceText(DeviceMessage::NotANumber).arg(typed)});
    // The refused text leaves the stored 2.5 in the cell and in the file.
    QCOMPARE(f.GridText(0, 1), QString("2.5"));
    QVERIFY(f.editor->close());
    QCOMPARE(f.db.Column("T_VREF", "标称值"), std::vector<QVariant>{2.5});
}

void TableEditorsTest::tableWithoutUsableKeyIsReadOnly_data() {
    QTest::addColumn<QStringList>("schema");  // of T_VREF, with rows A and B
    QTest::addColumn<QString>("why");
    // A column named rowid hides SQLite's own rowid, a without rowid table has none, and a view
    // has none either; each case names its own reason.
    const QString columns = "器件名称 text, 标称值 real, 误差值 real, 说明 text";
    const QStringList rows{VrefRow("'A'", "1", "0.01", "'a'"), VrefRow("'B'", "2", "0.02", "'b'")};
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("user column rowid")
        << QStringList{QString("create table T_VREF (rowid integer, %1)").arg(columns)} + rows
        << DeviceText(DeviceMessage::KeyHiddenByColumn);
    QTest::newRow("without rowid")
        << QStringList{QString("create table T_VREF (%1, primary key (器件名称)) without rowid").arg(columns)} + rows
        << DeviceText(DeviceMessage::KeylessTable);
    // The rows go into the base table, since a plain view takes no inserts.
    QTest::newRow("view") << QStringList{QString("create table base (%1)").arg(columns),
                                         "create view T_VREF as select * from base",
                                         // clang-format on
                                         QString(rows[0]).replace("T_VREF", "base"),
                                         QString(rows[1]).replace("T_VREF", "base")}
                          << DeviceText(DeviceMessage::KeylessView);
}

void TableEditorsTest::tableWithoutUsableKeyIsReadOnly() {
    QFETCH(QStringList, schema);
    QFETCH(QString, why);
    // kDeviceTables[1] adds a normal T_VZ beside this case's T_VREF.
    EditorFixture f(schema + QStringList{kDeviceTables[1]});
    QCOMPARE(f.reports.size(), 1);  // at opening, and only for T_VREF
    QCOMPARE(f.reports[0], DeviceText(DeviceMessage::TableReadOnly).arg("T_VREF", why));
    QVERIFY(f.dmf->T_VZ().IsWritable());

    f.editor->show();
    QCOMPARE(f.GridText(1, 0), QString("B"));
    f.Press(DeviceNavigator::Next);
    QCOMPARE(f.Table().CurrentRow(), 1);
    // Browsing still works, but every button that could change data stays off while Refresh stays
    // on.
    for (auto button : {DeviceNavigator::Insert, DeviceNavigator::Delete, DeviceNavigator::Edit, DeviceNavigator::Post,
                        DeviceNavigator::Cancel})
        QVERIFY(!f.Enabled(button));
    QVERIFY(f.Enabled(DeviceNavigator::Refresh));
    QVERIFY(!(f.window->Grid().model()->flags(f.window->Grid().model()->index(0, 1)) & Qt::ItemIsEditable));
    // Nor can a change come in by another way.
    QCOMPARE(ThrownBy([&] { f.Table().SetFieldValue("标称值", 9.0); }), f.reports[0]);
    QCOMPARE(ThrownBy([&] { f.Table().Delete(); }), f.reports[0]);
    QCOMPARE(ThrownBy([&] { f.Table().Insert(); }), f.reports[0]);
    // Ctrl+Delete on the grid asks nothing, so no delete starts.
    QTest::keyClick(&f.window->Grid(), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(f.questions.isEmpty());
    QVERIFY(f.editor->close());
    // The printf expression joins name and nominal per row, so one comparison covers both columns;
    // %g prints 1 as "1".
    QCOMPARE(f.db.Column("T_VREF", "printf('%s=%g', 器件名称, 标称值)"), (std::vector<QVariant>{"A=1", "B=2"}));
}

void TableEditorsTest::conflictIsReportedAndTheGridShowsWhatIsStored() {
    EditorFixture f(kDeviceTables + Rows(2, false));
    f.editor->show();
    // Another instance deletes R2 and inserts a row, which takes R2's id.
    f.db.Exec({"delete from T_VREF where 器件名称 = 'R2'", VrefRow("'THEIRS'", "5", "0.05", "'t'")});
    QVERIFY(f.Type(1, 1, "3.3"));
    // The edit of row 1 meets a row that changed in the file, so closing fails once and the grid
    // is reloaded from the file.
    QVERIFY(!f.editor->close());
    QCOMPARE(f.reports.size(), 1);
    QVERIFY2(f.reports[0].contains(
                 DeviceText(DeviceMessage::RowChangedElsewhere).arg(DeviceText(DeviceMessage::CannotStoreChange))),
             qPrintable(f.reports[0]));
    QVERIFY2(!f.reports[0].contains("✘"), qPrintable(f.reports[0]));  // nothing is pending any more
    QCOMPARE(f.GridText(1, 0), QString("THEIRS"));
    QCOMPARE(f.GridText(1, 1), QString("5"));
    // After the reload nothing is pending, so this close succeeds and the 3.3 never reaches the
    // file.
    QVERIFY(f.editor->close());
    QCOMPARE(f.db.Column("T_VREF", "printf('%s=%g', 器件名称, 标称值)"), (std::vector<QVariant>{"R1=2.5", "THEIRS=5"}));
}

void TableEditorsTest::closedTableDisablesEveryButton() {
    // Only T_VZ is created, so opening T_VREF gives the single report.
    EditorFixture f({kDeviceTables[1]});  // no T_VREF
    QCOMPARE(f.reports.size(), 1);
    f.editor->show();
    QCOMPARE(f.window->Grid().model()->rowCount(), 0);
    // kButtonCount bounds the Button values, so every button is checked.
    for (int i = 0; i < DeviceNavigator::kButtonCount; ++i)
        QVERIFY(!f.window->Navigator().ButtonWidget(static_cast<DeviceNavigator::Button>(i))->isEnabled());
    QVERIFY(f.editor->close());
}

void TableEditorsTest::failedReloadIsReportedAndTheWindowCloses() {
    // The reload throws when the window closes; the close still completes, and the reports hold
    // only that message because the file opened without errors.
    EditorFixture f(kDeviceTables, CreateVzEditor, [] { throw AppError("Could not find file 'REZO.mdb'."); });
    f.editor->show();
    QVERIFY(f.editor->close());
    QCOMPARE(f.reports, QStringList{"Could not find file 'REZO.mdb'."});
    QVERIFY(!f.editor->isVisible());
}

// The messages and tool tips the device layer words itself; the platform's
// texts that are kept word for word ("Field '%s' not found", "Delete
// record?") are not among them. Names filled into a message (tables, files)
// are the user's and may be in any script.
void TableEditorsTest::ownTextsAreChinese_data() {
    QTest::addColumn<QString>("text");
    // Every message from 0 up to Count is checked.
    for (int i = 0; i < static_cast<int>(DeviceMessage::Count); ++i)
        QTest::addRow("message %d", i) << DeviceText(static_cast<DeviceMessage>(i));
    // A DeviceTable built from a name alone backs the navigator, so its tool tips are read without
    // a data module.
    DeviceTable closed(QStringLiteral("T_VREF"));
    DeviceNavigator navigator(closed);
    for (int i = 0; i < DeviceNavigator::kButtonCount; ++i)
        QTest::addRow("navigator button %d", i)
            << navigator.ButtonWidget(static_cast<DeviceNavigator::Button>(i))->toolTip();
}

void TableEditorsTest::ownTextsAreChinese() {
    QFETCH(QString, text);
    QString words = text;
    // Placeholders such as %1 are removed first, so their digits and percent signs count against
    // neither rule.
    words.remove(QRegularExpression(QStringLiteral("%\\d")));
    QVERIFY(!words.trimmed().isEmpty());
    // No Latin letter may remain, and at least one Han character must.
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
    QVERIFY2(words.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(text));
}

// Runs every private slot in declaration order.
QTEST_MAIN(TableEditorsTest)
#include "table_editors_test.moc"
