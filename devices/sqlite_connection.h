#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zerandi {

// One QSQLITE connection with a name of its own, opened on an existing file
// (a missing file is reported, never created). Errors throw AppError.
class SqliteConnection {
public:
    explicit SqliteConnection(const QString& purpose);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Resolves a relative path against the working directory of this moment.
    void Open(const QString& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // The same, but keeps the connection when it is open on that very file
    // still (same path, same file: not deleted or replaced since).
    void Reopen(const QString& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    void Close();
    bool IsOpen() const;
    QSqlDatabase Database() const;
    const QString& AbsolutePath() const { return absolutePath_; }

    static constexpr int kDefaultBusyTimeoutMs = 3000;

private:
    QString name_;
    QString absolutePath_;
    QByteArray fileIdentity_;  // of the file opened
};

// A query's rows end at the last row or at an error (a damaged file, say):
// called after the last next(), throws AppError with the driver's words in
// the second case, so that a read cut short never passes for a shorter table.
void CheckReadToTheEnd(const class QSqlQuery& query, const QString& what);

// Text for a failed statement: the driver's words, with busy/locked files
// explained, since another program holding the file is the usual cause.
QString DescribeSqlError(const class QSqlError& error);

}  // namespace zerandi
