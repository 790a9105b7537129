#pragma once

#include "devices/field_value.h"
#include "devices/sqlite_connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace zerandi {

// The one query dataset Q_VREF: a statement with named parameters (":NAME"),
// opened into a snapshot of its rows, walked with First/Next/Eof. Rows come
// in the order SQLite returns them (storage order for a plain table scan).
// Its connection stays open between statements while the file is the same
// one; it holds no lock while idle. Errors throw AppError.
class DeviceQuery {
public:
    DeviceQuery();

    void SetDatabasePath(const QString& path) { path_ = path; }

    void Close();
    void SetSql(const QString& statement);  // replaces the text; its parameters become null
    void SetParam(const QString& name, const QString& value);
    void Open();

    bool IsOpen() const { return open_; }
    int RecordCount() const;
    void First();
    void Next();
    bool Eof() const;
    FieldValue FieldByName(const QString& name) const;

    const QString& Sql() const { return sql_; }

private:
    void CheckOpen() const;

    QString path_;
    SqliteConnection connection_;
    QString sql_;
    std::map<QString, QVariant> params_;
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    int current_ = 0;
    bool open_ = false;
};

}  // namespace zerandi
