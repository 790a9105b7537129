// 帮助 → 版本信息…: the version the build was given, the licence and the data
// folders the running program uses.

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "ui/main_window.h"
#include "ui/version_dialog.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

// A missing label returns "<no Name>" rather than a null dereference, so the QCOMPARE failure
// message names the absent label.
QString Shown(const QWidget& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QString("<no %1>").arg(name);
}

}  // namespace

class VersionDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsWhatItIsGiven();
    void helpMenuShowsTheDataInUse();
};

void VersionDialogTest::showsWhatItIsGiven() {
    // The four strings are version, licence, picture folder and database. Each must appear
    // unchanged in its own label.
    VersionDialog dialog({"9.8", "MIT", "/opt/pictures/", "/home/someone/REZO.mdb"});
    QCOMPARE(dialog.windowTitle(), QString("版本信息"));
    QCOMPARE(Shown(dialog, "VersionText"), QString("9.8"));
    QCOMPARE(Shown(dialog, "LicenceText"), QString("MIT"));
    QCOMPARE(Shown(dialog, "PictureFolderText"), QString("/opt/pictures/"));
    QCOMPARE(Shown(dialog, "DatabaseText"), QString("/home/someone/REZO.mdb"));
}

void VersionDialogTest::helpMenuShowsTheDataInUse() {
    RunningProgram program;
    TK042F001& window = program.Window();
    auto* help = window.findChild<QMenu*>("HelpMenu");
    QVERIFY(help);
    // The Help menu must be the last menu in the menu bar and hold exactly one action.
    QCOMPARE(window.menuBar()->actions().last(), help->menuAction());
    QCOMPARE(help->actions().size(), 1);
    QCOMPARE(help->actions().first()->text(), QString("版本信息…"));

    help->actions().first()->trigger();
    auto* dialog = window.findChild<VersionDialog*>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // ZERANDI_PROJECT_VERSION is the version macro given to the build.
    QCOMPARE(Shown(*dialog, "VersionText"), QString(ZERANDI_PROJECT_VERSION));
    QVERIFY(!Shown(*dialog, "LicenceText").isEmpty());
    // Path() ends in '/', and the dialog must show it exactly so.
    QCOMPARE(Shown(*dialog, "PictureFolderText"), program.pictures.Path());
    // The database path is expected in absolute form.
    QCOMPARE(Shown(*dialog, "DatabaseText"), QFileInfo(program.database.Path()).absoluteFilePath());
    QVERIFY(program.errors.reports.isEmpty());

    // Closing it leaves the program as it was, and the menu opens it again.
    dialog->close();
    // QTRY_VERIFY polls, so closing must remove the dialog from the window's children within the
    // timeout.
    QTRY_VERIFY(!window.findChild<VersionDialog*>());
    help->actions().first()->trigger();
    QVERIFY(window.findChild<VersionDialog*>());
}

QTEST_MAIN(VersionDialogTest)
#include "version_dialog_test.moc"
