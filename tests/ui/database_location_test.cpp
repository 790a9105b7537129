// Where the program opens its device database: the working folder's REZO.mdb
// first, else (installed) the user's own copy, seeded once and never replaced.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "ui/database_location.h"

using namespace zerandi;

namespace {

// Creates any missing parent folders first, then stops the whole run with qFatal if the file
// cannot be opened or fewer bytes are written than given, so no test goes on with a half-made
// fixture.
void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Gives an empty QByteArray when the file cannot be opened, so a missing copy fails a byte
// comparison instead of crashing.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class DatabaseLocationTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh temporary root, so no copy seeded by one test is seen by the next;
    // folders_ is filled in member order: working folder, installed seed, user data folder.
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        folders_ = {root_->filePath("work"), root_->filePath("share/zerandi/REZO.mdb"), root_->filePath("data")};
        QDir().mkpath(folders_.workingFolder);
        Write(folders_.installedSeed, "seed");
        // The seed is made read-only, so the test below can check that the user's copy does not
        // inherit the seed's permissions.
        QFile::setPermissions(folders_.installedSeed, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }
    // Destroying the QTemporaryDir removes the root and everything the test or the chooser wrote
    // in it.
    void cleanup() { root_.reset(); }

    void workingFolderCopyComesFirst();
    void programRunFromTheBuildKeepsTheWorkingFolder();
    void installedProgramSeedsTheUserCopyOnce();
    void userCopyIsNeverReplaced();
    void missingSeedCreatesNothing();
    void userDataFolderFollowsXdgDataHome();

private:
    // The user's copy is expected under a zerandi folder inside the user data folder, e.g.
    // root/data/zerandi/REZO.mdb.
    QString UserCopy() const { return root_->filePath("data/zerandi/REZO.mdb"); }

    std::unique_ptr<QTemporaryDir> root_;
    DatabaseFolders folders_;
};

void DatabaseLocationTest::workingFolderCopyComesFirst() {
    Write(folders_.workingFolder + "/REZO.mdb", "mine");
    Write(UserCopy(), "user");
    // The relative name is expected back, not the absolute path under the working folder, and the
    // user's copy must be left as it was.
    QCOMPARE(ChooseDatabasePath(folders_), QString("REZO.mdb"));
    QCOMPARE(Read(UserCopy()), QByteArray("user"));
}

void DatabaseLocationTest::programRunFromTheBuildKeepsTheWorkingFolder() {
    // An empty seed path stands for a program run from its build: the relative name is still
    // chosen, and no user folder or working copy may appear.
    folders_.installedSeed.clear();
    QCOMPARE(ChooseDatabasePath(folders_), QString("REZO.mdb"));
    QVERIFY(!QFileInfo::exists(root_->filePath("data/zerandi")));
    QVERIFY(QDir(folders_.workingFolder).isEmpty());
}

void DatabaseLocationTest::installedProgramSeedsTheUserCopyOnce() {
    QCOMPARE(ChooseDatabasePath(folders_), UserCopy());
    QCOMPARE(Read(UserCopy()), QByteArray("seed"));
    // The seed is read-only; the user's copy must take the table editors' writes.
    QVERIFY(QFileInfo(UserCopy()).permissions() & QFileDevice::WriteOwner);
    // Exactly one file is left in the user's folder, so no temporary or partial file survives the
    // copy.
    QCOMPARE(QDir(root_->filePath("data/zerandi")).entryList(QDir::Files), QStringList({"REZO.mdb"}));
    QVERIFY(QDir(folders_.workingFolder).isEmpty());
}

void DatabaseLocationTest::userCopyIsNeverReplaced() {
    Write(UserCopy(), "edited by the user");
    QCOMPARE(ChooseDatabasePath(folders_), UserCopy());
    QCOMPARE(Read(UserCopy()), QByteArray("edited by the user"));
}

void DatabaseLocationTest::missingSeedCreatesNothing() {
    // With a seed path that does not exist, the user copy's path is still returned, but neither
    // the copy nor its ".partial" file may be created.
    folders_.installedSeed = root_->filePath("nowhere/REZO.mdb");
    QCOMPARE(ChooseDatabasePath(folders_), UserCopy());
    QVERIFY(!QFileInfo::exists(UserCopy()));
    QVERIFY(!QFileInfo::exists(UserCopy() + ".partial"));
}

void DatabaseLocationTest::userDataFolderFollowsXdgDataHome() {
    // The old value is kept before overriding; qgetenv gives a null array when the variable is
    // unset, which tells unset apart from set-but-empty when restoring.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", root_->filePath("xdg").toUtf8());
    const DatabaseFolders current = CurrentDatabaseFolders(folders_.installedSeed);
    // The environment is restored before any QCOMPARE, because a failing comparison returns from
    // the test and would otherwise leave XDG_DATA_HOME changed for the rest of the run.
    if (previous.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(current.userDataFolder, root_->filePath("xdg"));
    QCOMPARE(current.workingFolder, QDir::currentPath());
    QCOMPARE(current.installedSeed, folders_.installedSeed);
}

// Runs the tests under a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(DatabaseLocationTest)
#include "database_location_test.moc"
