#include "devices/data_module.h"
#include "devices/device_query.h"
#include "devices/device_table.h"
#include "devices/device_messages.h"
#include "fixture_database.h"
#include "thrown_by.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>

using namespace zerandi;
using namespace zerandi::testing;

namespace {
// A copy of the shipped database in a folder of its own.
struct SeedCopy {
    SeedCopy() : path(dir.filePath("REZO.mdb")) {
        if (!QFile::copy(QStringLiteral(ZERANDI_SEED_DATABASE), path)) qFatal("cannot copy the seed database");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QByteArray Bytes() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the copy");
        return file.readAll();
    }
    QTemporaryDir dir;
    QString path;
};

// Overwrites 500 bytes of the cell area of T_VREF's page, as a failing disk
// or an interrupted copy leaves a file: SQLite reads a row and then stops with
// "database disk image is malformed". The file change counter moves on, as
// any writer's would, so that a connection reading the file before reads it
// again.
void DamageVrefPage(const QString& path) {
    int pageSize = 0, rootPage = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(path);
        if (!db.open()) qFatal("cannot open the copy");
        QSqlQuery q(db);
        if (!q.exec("pragma page_size") || !q.next()) qFatal("no page size");
        pageSize = q.value(0).toInt();
        if (!q.exec("select rootpage from sqlite_master where name = 'T_VREF'") || !q.next()) qFatal("no T_VREF");
        rootPage = q.value(0).toInt();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) qFatal("cannot write the copy");
    QByteArray bytes = file.readAll();
    const qsizetype pageEnd = static_cast<qsizetype>(rootPage) * pageSize;
    if (bytes.size() < pageEnd) qFatal("the copy is shorter than T_VREF's page");
    bytes.replace(pageEnd - 600, 500, QByteArray(500, static_cast<char>(0xA5)));
    bytes[27] = static_cast<char>(bytes[27] + 1);  // the low byte of the change counter
    file.seek(0);
    file.write(bytes);
}

// Restores the working directory when it goes out of scope.
struct WorkingDirectory {
    explicit WorkingDirectory(const QString& path) : previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDirectory() { QDir::setCurrent(previous); }
    QString previous;
};
}  // namespace

class DeviceDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void openFailuresAreReportedTableByTable_data();
    void openFailuresAreReportedTableByTable();
    void aSpecialFileIsNoDatabase_data();
    void aSpecialFileIsNoDatabase();
    void relativePathFollowsTheWorkingDirectory();
    void queryReadsRowsInStorageOrderWithNullsAsZero();
    void queryKeepsItsConnectionWhileTheFileStays();
    void postedChangesAreInTheFile();
    void leavingAnUntouchedNewRowLandsOnTheChosenRow_data();
    void leavingAnUntouchedNewRowLandsOnTheChosenRow();
    void staleRowIsNeverOverwritten_data();
    void staleRowIsNeverOverwritten();
    void busyFileGivesAClearErrorAndKeepsTheChange();
    void postSurvivesTheProcessBeingKilled();
    void damagedFileIsATableThatCannotBeOpened();
    void readCutShortByDamageIsAnError();
};

void DeviceDatabaseTest::openFailuresAreReportedTableByTable_data() {
    QTest::addColumn<QStringList>("schema");  // empty: no file at all
    QTest::addColumn<QStringList>("reportsContain");
    QTest::addColumn<bool>("vrefOpen");
    QTest::addColumn<bool>("vzOpen");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("missing file") << QStringList{} << QStringList{"找不到文件", "找不到文件"}
                                  << false << false;
    QTest::newRow("no tables") << QStringList{"create table other (x)"} << QStringList{"没有表“T_VREF”", "没有表“T_VZ”"}
                               << false << false;
    QTest::newRow("only T_VZ") << QStringList{kDeviceTables[1]} << QStringList{"没有表“T_VREF”"} << false << true;
    QTest::newRow("both") << kDeviceTables << QStringList{} << true << true;
    // clang-format on
}

void DeviceDatabaseTest::openFailuresAreReportedTableByTable() {
    QFETCH(QStringList, schema);
    QFETCH(QStringList, reportsContain);
    QTemporaryDir dir;
    const QString path = dir.filePath("REZO.mdb");
    if (!schema.isEmpty()) {
        FixtureDatabase db(schema);
        QFile::copy(db.Path(), path);
    }
    const auto dmf = std::make_unique<DataModule>(path);
    const QStringList reports = dmf->openErrors();
    QCOMPARE(reports.size(), reportsContain.size());
    for (int i = 0; i < reports.size(); ++i) QVERIFY2(reports[i].contains(reportsContain[i]), qPrintable(reports[i]));
    QTEST(dmf->T_VREF().IsOpen(), "vrefOpen");
    QTEST(dmf->T_VZ().IsOpen(), "vzOpen");
    QCOMPARE(QFileInfo::exists(path), !schema.isEmpty());
}

void DeviceDatabaseTest::aSpecialFileIsNoDatabase_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
}

// A folder or a FIFO named REZO.mdb is said to be no regular file (not
// "missing"), and at once: the test's timeout catches an open that waits.
void DeviceDatabaseTest::aSpecialFileIsNoDatabase() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("REZO.mdb");
    if (kind == "folder") QVERIFY(QDir(dir.path()).mkdir("REZO.mdb"));
    else QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    const auto dmf = std::make_unique<DataModule>(path);
    const QStringList reports = dmf->openErrors();
    QCOMPARE(reports.size(), 2);
    for (const QString& report : reports) QVERIFY2(report.contains("不是普通文件"), qPrintable(report));
}

void DeviceDatabaseTest::relativePathFollowsTheWorkingDirectory() {
    FixtureDatabase db;
    WorkingDirectory here(db.Folder());
    DataModule dmf;
    QVERIFY(dmf.T_VREF().IsOpen());
    // Resolved again at each opening: elsewhere the file is missing, and stays so.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    QVERIFY(ThrownBy([&] {
                dmf.Q_VREF().SetSql("select * from T_VREF");
                dmf.Q_VREF().Open();
            }).contains("找不到文件"));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("REZO.mdb")));
}

void DeviceDatabaseTest::queryReadsRowsInStorageOrderWithNullsAsZero() {
    FixtureDatabase db(kDeviceTables + QStringList{VzRow("'Z2'", "2", "null", "1", "null"),
                                                   VzRow("'Z1'", "'abc'", "5.1", "4.8", "'r'")});
    DataModule dmf(db.Path());
    DeviceQuery& q = dmf.Q_VREF();
    q.SetSql("select * from T_VZ");
    q.Open();
    QCOMPARE(q.RecordCount(), 2);
    q.First();
    QCOMPARE(q.FieldByName("器件名称").AsString(), QString("Z2"));
    QCOMPARE(q.FieldByName("中心值").AsFloat(), 0.0);
    QCOMPARE(q.FieldByName("说明").AsString(), QString());
    q.Next();
    QCOMPARE(q.FieldByName("器件名称").AsString(), QString("Z1"));
    QCOMPARE(ThrownBy([&] { q.FieldByName("最大值").AsFloat(); }), DeviceText(DeviceMessage::NotANumber).arg("abc"));
    QCOMPARE(ThrownBy([&] { q.FieldByName("标称值"); }), QString("Field '标称值' not found"));
    q.Next();
    QVERIFY(q.Eof());
    q.Close();
    QVERIFY(ThrownBy([&] { q.RecordCount(); }).contains("数据集已关闭"));
}

void DeviceDatabaseTest::queryKeepsItsConnectionWhileTheFileStays() {
    FixtureDatabase db(kDeviceTables + QStringList{VrefRow("'A'", "1", "0.01", "'a'")});
    DataModule dmf(db.Path());
    DeviceQuery& q = dmf.Q_VREF();
    auto names = [&] {
        q.SetSql("select * from T_VREF");
        q.Open();
        QStringList found;
        for (q.First(); !q.Eof(); q.Next()) found << q.FieldByName("器件名称").AsString();
        q.Close();
        return found;
    };
    // A temporary table lives only as long as its connection.
    q.SetSql("create temp table probe (x)");
    q.Open();
    q.SetSql("select * from temp.probe");
    QCOMPARE(ThrownBy([&] { q.Open(); }), QString());
    // Another program's change is read at once; its write is not locked out.
    db.Exec({VrefRow("'B'", "2", "0.02", "'b'")});
    QCOMPARE(names(), (QStringList{"A", "B"}));
    // A file replaced under the same name is read anew, a deleted one missed.
    FixtureDatabase replacement(kDeviceTables + QStringList{VrefRow("'C'", "3", "0.03", "'c'")});
    QVERIFY(QFile::remove(db.Path()));
    QVERIFY(QFile::copy(replacement.Path(), db.Path()));
    QCOMPARE(names(), QStringList{"C"});
    QVERIFY(QFile::remove(db.Path()));
    QVERIFY(ThrownBy(names).contains("找不到文件"));
}

void DeviceDatabaseTest::postedChangesAreInTheFile() {
    FixtureDatabase db(kDeviceTables +
                       QStringList{VrefRow("'A'", "1", "0.01", "'a'"), VrefRow("'B'", "2", "0.02", "'b'")});
    {
        DataModule dmf(db.Path());
        DeviceTable& t = dmf.T_VREF();
        t.Last();
        t.SetFieldValue("标称值", 2.5);
        QCOMPARE(t.state(), DeviceTable::State::Edit);
        t.Post();
        t.First();
        t.Delete();
        t.Insert();
        QCOMPARE(t.RecordCount(), 1);  // a row being inserted is not counted
        t.SetFieldValue("器件名称", QString("C"));
        t.Post();
        QCOMPARE(t.RecordCount(), 2);
    }
    const std::vector<QVariant> names{QString("B"), QString("C")};
    QCOMPARE(db.Column("T_VREF", "器件名称"), names);
    QCOMPARE(db.Column("T_VREF", "标称值").front().toDouble(), 2.5);
}

void DeviceDatabaseTest::leavingAnUntouchedNewRowLandsOnTheChosenRow_data() {
    QTest::addColumn<int>("row");  // as shown with the new row at 1: A, new, B, C
    QTest::addColumn<QString>("lands");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("above") << 0 << "A";
    QTest::newRow("just below") << 2 << "B";
    QTest::newRow("last") << 3 << "C";
    // clang-format on
}

void DeviceDatabaseTest::leavingAnUntouchedNewRowLandsOnTheChosenRow() {
    QFETCH(int, row);
    FixtureDatabase db(kDeviceTables + QStringList{VrefRow("'A'", "1", "0.01", "'a'"),
                                                   VrefRow("'B'", "2", "0.02", "'b'"),
                                                   VrefRow("'C'", "3", "0.03", "'c'")});
    DeviceTable t("T_VREF");
    t.Open(db.Path());
    t.Next();
    t.Insert();
    t.MoveTo(row);
    QCOMPARE(t.state(), DeviceTable::State::Browse);
    QCOMPARE(t.RowCount(), 3);
    QTEST(t.FieldByName("器件名称").AsString(), "lands");
}

void DeviceDatabaseTest::staleRowIsNeverOverwritten_data() {
    QTest::addColumn<QStringList>("otherProgram");  // run by a second instance while ours shows row B
    QTest::addColumn<bool>("deleting");             // else ours sets B's 标称值 to 3.3
    QTest::addColumn<QString>("error");             // empty: stored without a word
    QTest::addColumn<QStringList>("stored");        // name=标称值 in storage order, afterwards
    const QStringList changeB{"update T_VREF set 说明 = 'theirs' where 器件名称 = 'B'"};
    const QStringList deleteB{"delete from T_VREF where 器件名称 = 'B'"};
    const QStringList reuseB = deleteB + QStringList{VrefRow("'NEW'", "5", "0.05", "'new'")};  // gets B's id
    const QStringList changeA{"update T_VREF set 标称值 = 1.5 where 器件名称 = 'A'"};
    const QString changed = "这一行已被其他程序修改";
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("edit, row changed") << changeB << false << changed << QStringList{"A=1", "B=2"};
    QTest::newRow("edit, id reused") << reuseB << false << changed << QStringList{"A=1", "NEW=5"};
    QTest::newRow("edit, row deleted") << deleteB << false << "这一行已被其他程序删除"
                                       << QStringList{"A=1"};
    QTest::newRow("edit, other row changed") << changeA << false << "" << QStringList{"A=1.5", "B=3.3"};
    QTest::newRow("delete, row changed") << changeB << true << changed << QStringList{"A=1", "B=2"};
    QTest::newRow("delete, id reused") << reuseB << true << changed << QStringList{"A=1", "NEW=5"};
    QTest::newRow("delete, other row changed") << changeA << true << "" << QStringList{"A=1.5"};
    // clang-format on
}

void DeviceDatabaseTest::staleRowIsNeverOverwritten() {
    QFETCH(QStringList, otherProgram);
    QFETCH(bool, deleting);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    FixtureDatabase db(kDeviceTables +
                       QStringList{VrefRow("'A'", "1", "0.01", "'a'"), VrefRow("'B'", "2", "0.02", "'b'")});
    DataModule ours(db.Path());
    DeviceTable& t = ours.T_VREF();
    t.Last();
    if (!deleting) t.SetFieldValue("标称值", 3.3);
    db.Exec(otherProgram);  // on a connection of its own, as another program

    const QString thrown = ThrownBy([&] { deleting ? t.Delete() : t.Post(); });
    if (error.isEmpty()) QCOMPARE(thrown, QString());
    else QVERIFY2(thrown.contains(error) && thrown.contains("表已重新读取"), qPrintable(thrown));
    QCOMPARE(t.state(), DeviceTable::State::Browse);

    QStringList inFile;
    for (const QVariant& row : db.Column("T_VREF", "printf('%s=%g', 器件名称, 标称值)")) inFile << row.toString();
    QCOMPARE(inFile, stored);
    if (error.isEmpty()) {
        // Our own stored change is what the next one must find.
        if (!deleting) {
            t.SetFieldValue("说明", QString("again"));
            QCOMPARE(ThrownBy([&] { t.Post(); }), QString());
        }
        return;
    }
    // After a conflict the table shows what is stored now.
    QStringList shown;
    for (int row = 0; row < t.RowCount(); ++row)
        shown << QString("%1=%2")
                     .arg(t.Value(row, t.ColumnIndex("器件名称")).toString())
                     .arg(t.Value(row, t.ColumnIndex("标称值")).toDouble());
    QCOMPARE(shown, stored);
}

void DeviceDatabaseTest::busyFileGivesAClearErrorAndKeepsTheChange() {
    FixtureDatabase db(kDeviceTables + QStringList{VrefRow("'A'", "1", "0.01", "'a'")});
    DeviceTable table("T_VREF");
    table.Open(db.Path(), 50);
    {
        // Another program holds the file's write lock.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(db.Path());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec("begin exclusive"));

        table.SetFieldValue("器件名称", QString("changed"));
        const QString error = ThrownBy([&] { table.Post(); });
        QVERIFY2(error.contains("正被其他程序使用"), qPrintable(error));
        QCOMPARE(table.state(), DeviceTable::State::Edit);
        QCOMPARE(table.FieldByName("器件名称").AsString(), QString("changed"));

        lock.exec("rollback");
        lock = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
    table.Post();
    QCOMPARE(db.Column("T_VREF", "器件名称"), std::vector<QVariant>{QString("changed")});
}

void DeviceDatabaseTest::postSurvivesTheProcessBeingKilled() {
    FixtureDatabase db(kDeviceTables);
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + "/device_post_helper", {db.Path()});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains("posted") && child.waitForReadyRead(10000)) said += child.readAllStandardOutput();
    QVERIFY2(said.contains("posted"), said.constData());
    child.kill();  // SIGKILL: no chance to clean up
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(db.Column("T_VREF", "器件名称"), std::vector<QVariant>{QString("posted before the kill")});
    QCOMPARE(db.Column("T_VREF", "(select integrity_check from pragma_integrity_check)").front().toString(),
             QString("ok"));
}

// A damaged file is not shown as a shorter table: neither table opens, the
// storage engine's words say why, the picker's query fails the same way, and
// nothing is written into the file.
void DeviceDatabaseTest::damagedFileIsATableThatCannotBeOpened() {
    SeedCopy seed;
    DamageVrefPage(seed.path);
    const QByteArray damaged = seed.Bytes();
    const auto dmf = std::make_unique<DataModule>(seed.path);
    QCOMPARE(dmf->openErrors().size(), 2);
    for (const QString& error : dmf->openErrors()) QVERIFY2(error.contains("malformed"), qPrintable(error));
    QVERIFY(!dmf->T_VREF().IsOpen());
    QVERIFY(!dmf->T_VZ().IsOpen());
    QVERIFY(ThrownBy([&] { dmf->T_VREF().Insert(); }).contains("数据集已关闭"));
    dmf->Q_VREF().SetSql("select * from T_VREF");
    QVERIFY(ThrownBy([&] { dmf->Q_VREF().Open(); }).contains("malformed"));
    QVERIFY(ThrownBy([&] { dmf->Q_VREF().RecordCount(); }).contains("数据集已关闭"));
    QCOMPARE(seed.Bytes(), damaged);
}

// A file damaged while the picker's connection stays open: the read stops
// after the first row, and that is an error, not a table of one row.
void DeviceDatabaseTest::readCutShortByDamageIsAnError() {
    SeedCopy seed;
    DataModule dmf(seed.path);
    QVERIFY(dmf.openErrors().isEmpty());
    DeviceQuery& q = dmf.Q_VREF();
    q.SetSql("select * from T_VREF");
    q.Open();
    QCOMPARE(q.RecordCount(), 20);
    DamageVrefPage(seed.path);
    const QString error = ThrownBy([&] { q.Open(); });
    QVERIFY2(error.contains("malformed"), qPrintable(error));
    QVERIFY(ThrownBy([&] { q.RecordCount(); }).contains("数据集已关闭"));
}

QTEST_MAIN(DeviceDatabaseTest)
#include "device_database_test.moc"
