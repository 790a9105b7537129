#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <vector>

namespace zerandi::testing {

// The two device tables as the program expects them, without rows.
extern const QStringList kDeviceTables;

// A device database file in a temporary folder, filled by SQL statements.
class FixtureDatabase {
public:
    explicit FixtureDatabase(const QStringList& statements = kDeviceTables);
    const QString& Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

    // Runs statements on a connection of its own (for checks from outside the program).
    void Exec(const QStringList& statements) const;
    // One column of a table in storage order.
    std::vector<QVariant> Column(const QString& table, const QString& column) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

QString VrefRow(const QString& name, const QString& nominal, const QString& tolerance, const QString& remark);
QString VzRow(const QString& name, const QString& maximum, const QString& centre, const QString& minimum,
              const QString& remark);

}  // namespace zerandi::testing
