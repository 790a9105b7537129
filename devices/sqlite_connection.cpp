#include "devices/sqlite_connection.h"

#include "devices/app_error.h"
#include "devices/device_messages.h"
#include "engine/files/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>

namespace zerandi {

namespace {
QString UniqueConnectionName(const QString& purpose) {
    static std::atomic<int> counter{0};
    return QStringLiteral("zerandi-%1-%2").arg(purpose).arg(++counter);
}

QString AbsoluteDatabasePath(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

// Device and inode: a file deleted or replaced under the same name differs.
QByteArray FileIdentity(const QString& absolutePath) {
    const auto identity = files::RegularFileIdentity(QFile::encodeName(absolutePath).toStdString());
    if (!identity) return {};
    return QByteArray::number(static_cast<qulonglong>(identity->device)) + ':' +
           QByteArray::number(static_cast<qulonglong>(identity->file));
}

// Empty when the file is a sound database; otherwise the storage engine's words.
QString DamageOf(const QSqlDatabase& db) {
    QSqlQuery check(db);
    check.setForwardOnly(true);
    if (!check.exec(QStringLiteral("pragma quick_check"))) return DescribeSqlError(check.lastError());
    QStringList problems;
    while (check.next()) {
        const QString line = check.value(0).toString();
        if (line != QStringLiteral("ok")) problems << line;
    }
    if (check.lastError().isValid()) return DescribeSqlError(check.lastError());
    if (problems.isEmpty()) return {};
    constexpr qsizetype kProblemsShown = 3;  // the report lists every bad cell; the first few say enough
    if (problems.size() > kProblemsShown) problems = problems.mid(0, kProblemsShown) << QStringLiteral("…");
    return DeviceText(DeviceMessage::DatabaseDamaged).arg(problems.join(QStringLiteral("; ")));
}
}  // namespace

SqliteConnection::SqliteConnection(const QString& purpose) : name_(UniqueConnectionName(purpose)) {}

SqliteConnection::~SqliteConnection() {
    Close();
    QSqlDatabase::removeDatabase(name_);
}

void SqliteConnection::Reopen(const QString& path, int busyTimeoutMs) {
    if (IsOpen() && AbsoluteDatabasePath(path) == absolutePath_ && !fileIdentity_.isEmpty() &&
        FileIdentity(absolutePath_) == fileIdentity_)
        return;
    Open(path, busyTimeoutMs);
}

void SqliteConnection::Open(const QString& path, int busyTimeoutMs) {
    Close();
    absolutePath_ = AbsoluteDatabasePath(path);
    fileIdentity_ = FileIdentity(absolutePath_);
    // The kind of file from its name alone: a FIFO or a device is never opened.
    const files::FileStatus readable = files::CheckReadable(QFile::encodeName(absolutePath_).toStdString());
    if (readable.fault == files::FileFault::NotFound)
        throw AppError(DeviceText(DeviceMessage::FileNotFound).arg(QDir::toNativeSeparators(absolutePath_)));
    if (readable.fault == files::FileFault::NotRegular)
        throw AppError(DeviceText(DeviceMessage::NotARegularFile).arg(QDir::toNativeSeparators(absolutePath_)));

    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // mode=rw opens an existing file only: a file removed since the check
    // above is still not created.
    const QString uri = QUrl::fromLocalFile(absolutePath_).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open())
        throw AppError(DeviceText(DeviceMessage::CannotOpenDatabase)
                           .arg(QDir::toNativeSeparators(absolutePath_), DescribeSqlError(db.lastError())));
    // SQLite only reads the header on first use: check now that it is a
    // database, and that its pages are sound (a damaged page would otherwise
    // end a read early and show as a shorter table).
    const QString why = DamageOf(db);
    if (!why.isEmpty()) {
        db.close();
        throw AppError(DeviceText(DeviceMessage::CannotOpenDatabase).arg(QDir::toNativeSeparators(absolutePath_), why));
    }
}

void SqliteConnection::Close() {
    if (!QSqlDatabase::contains(name_)) return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) db.close();
}

bool SqliteConnection::IsOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase SqliteConnection::Database() const { return QSqlDatabase::database(name_, false); }

void CheckReadToTheEnd(const QSqlQuery& query, const QString& what) {
    if (query.lastError().isValid()) throw AppError(WithReason(what, DescribeSqlError(query.lastError())));
}

QString DescribeSqlError(const QSqlError& error) {
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString code = error.nativeErrorCode();
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6), also as extended codes.
    bool ok = false;
    const int native = code.toInt(&ok);
    if (ok && ((native & 0xff) == 5 || (native & 0xff) == 6)) return DeviceText(DeviceMessage::DatabaseBusy).arg(text);
    return text;
}

}  // namespace zerandi
