/*
 * Qt Test cases for start-up: building the application objects with and without a device database,
 * mapping design font names to installed families, the error box text rule, and the window title
 * taken from the program path. The slots do not depend on each other. The two table-driven checks
 * pair a _data slot that adds one named row per case with a slot that fetches each row and
 * compares a single call's result. Only the first test changes the working directory, and it sets
 * it back at its end.
 */
#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

#include "devices/error_report.h"
#include "devices/table_editors.h"
#include "ui/formula_window.h"
#include "ui/app_objects.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/thumbnail_strip.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void withoutDatabaseThreeReportsAndNoFamily();
    void objectsAreMadeHiddenAndHandedToTheMainWindow();
    void designFontsMapToInstalledOnes();
    void errorBoxTextRule_data();
    void errorBoxTextRule();
    void applicationTitleFromProgramFile_data();
    void applicationTitleFromProgramFile();
};

// Starting from an empty working folder leaves no database to open. The expected result is two
// reports at construction, one more once the window is first shown, no family chosen, a family
// switch that still finds its pictures, and no REZO.mdb left behind.
void StartupTest::withoutDatabaseThreeReportsAndNoFamily() {
    QTemporaryDir emptyFolder;
    const QString previous = QDir::currentPath();
    // Relative file lookups during start-up now land in the empty folder.
    QVERIFY(QDir::setCurrent(emptyFolder.path()));
    PictureFolder pictures;
    {
        // The braces end the objects and the capture before the REZO.mdb check, so a file written
        // while they are torn down would also fail the test.
        ErrorCapture errors;
        AppObjects objects(pictures.Path());
        QCOMPARE(errors.reports.size(), 2);  // T_VREF, then T_VZ
        TK042F001& window = objects.mainWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window adds exactly one report, not one per family.
        QCOMPARE(errors.reports.size(), 3);  // the first picker fill
        QCOMPARE(window.CircuitFamily(), 0);
        QCOMPARE(window.windowTitle(), QString("ZerandiV1.0"));
        // With family 0 no family menu item is checked.
        for (int family = 1; family <= kFamilyCount; ++family) QVERIFY(!window.familyItem(family)->isChecked());

        // The pictures are still found, and the family set-up stays silent
        // about the device database.
        window.familyItem(1)->trigger();
        QCOMPARE(window.CircuitFamily(), 1);
        QCOMPARE(window.ImageEnMView1()->count(), 3);
        QVERIFY(!window.ImageEnMView1()->isEmptyCell(0));
        // The title becomes the bare application title, two spaces, then the chosen family's
        // picture name.
        QCOMPARE(window.windowTitle(), QString("ZerandiV1.0  常用基准电路_图1"));
        QVERIFY(window.familyItem(1)->isChecked());
        // Still three: choosing a family reports nothing further.
        QCOMPARE(errors.reports.size(), 3);
    }
    // The missing database is reported but never created on disk.
    QVERIFY(!QFile::exists(emptyFolder.filePath("REZO.mdb")));
    QDir::setCurrent(previous);
}

void StartupTest::objectsAreMadeHiddenAndHandedToTheMainWindow() {
    FixtureDatabase database{FixtureDevices::Statements()};
    PictureFolder pictures;
    ErrorCapture errors;
    // With a fixture database every object is built, each is handed to the main window, nothing is
    // shown yet, and no error is reported.
    AppObjects objects(pictures.Path(), database.Path());
    QVERIFY(objects.formulaWindow() && objects.dataModule() && objects.vzEditor() && objects.vrefEditor());
    const MainWindowPeers& peers = objects.mainWindow().peers();
    QVERIFY(peers.formulaWindow == objects.formulaWindow() && peers.dataModule == objects.dataModule() &&
            peers.vzEditor == objects.vzEditor() && peers.vrefEditor == objects.vrefEditor());
    QVERIFY(!objects.mainWindow().isVisible() && !objects.formulaWindow()->isVisible() &&
            !objects.vrefEditor()->isVisible() && !objects.vzEditor()->isVisible());
    QVERIFY(errors.reports.isEmpty());
}

void StartupTest::designFontsMapToInstalledOnes() {
    InstallFontSubstitutes();
    // Both sides go through QFontInfo, because the system family may itself be substituted when it
    // is resolved.
    QCOMPARE(QFontInfo(QFont("宋体")).family(), QString("Noto Serif CJK SC"));
    const QString systemSans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QCOMPARE(QFontInfo(QFont("MS Sans Serif")).family(), QFontInfo(QFont(systemSans)).family());
    // The windows name installed families themselves, for the same faces.
    QCOMPARE(DesignFamily("宋体"), QString("Noto Serif CJK SC"));
    QCOMPARE(QFontInfo(QFont(DesignFamily("MS Sans Serif"))).family(), QFontInfo(QFont(systemSans)).family());
    // The lookup ignores case and returns the installed spelling.
    QCOMPARE(DesignFamily("dejavu serif"), QString("DejaVu Serif"));  // installed: itself, as installed
    // An unknown family passes through unchanged.
    QCOMPARE(DesignFamily("No Such Family"), QString("No Such Family"));
}

// A full stop is added only when the message is not empty and its last character sorts after '.'.
// For example, ')' (0x29) and '\'' (0x27) sort before '.' (0x2E) and are left alone, while '/'
// (0x2F), letters and Chinese characters sort after it and get one.
void StartupTest::errorBoxTextRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("letter gets a full stop") << "Floating point division by zero" << "Floating point division by zero.";
    QTest::newRow("full stop is not doubled") << "Done." << "Done.";
    QTest::newRow("closing bracket sorts before the full stop") << "Field 'x' not found (T_VZ)"
                                                                << "Field 'x' not found (T_VZ)";
    QTest::newRow("quote sorts before the full stop") << "Field '说明' not found'" << "Field '说明' not found'";
    QTest::newRow("slash sorts after it") << "path a/" << "path a/.";
    QTest::newRow("Chinese text sorts after it") << "数据库不存在" << "数据库不存在.";
    // clang-format on
}

void StartupTest::errorBoxTextRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

// The title is the file's base name without its extension, with the first letter upper case and
// the rest lower case. For example, "K042P.EXE" becomes "K042p".
void StartupTest::applicationTitleFromProgramFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("installed program") << "/usr/bin/zerandi" << "Zerandi";
    QTest::newRow("relative call") << "./zerandi" << "Zerandi";
    QTest::newRow("extension dropped, later letters lowered") << "C:/Tools/K042P.EXE" << "K042p";
    // clang-format on
}

void StartupTest::applicationTitleFromProgramFile() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
