/*
 * Builds SQLite device database files in a temporary folder for tests and reads them back. The
 * constructor and Exec run SQL text and Column reads one column. Each call opens a fresh
 * connection, does its work and removes the connection again, so nothing stays open between calls.
 * VrefRow and VzRow format insert statements from caller-supplied SQL literals.
 */
#include "fixture_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace zerandi::testing {

const QStringList kDeviceTables{
    "create table T_VREF (id integer primary key, 器件名称 text, 标称值 real, 误差值 real, 说明 text)",
    "create table T_VZ (id integer primary key, 器件名称 text, 最大值 real, 中心值 real, 最小值 real, 说明 text)",
};

namespace {
template <typename Body>
void WithConnection(const QString& path, Body body) {
    // A unique name keeps this connection apart from any the program holds; the inner block
    // destroys the handle before removeDatabase, which Qt requires.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}  // namespace

// dir_ is declared before path_, so the folder exists when the path into it is formed.
FixtureDatabase::FixtureDatabase(const QStringList& statements) : path_(dir_.filePath("REZO.mdb")) { Exec(statements); }

void FixtureDatabase::Exec(const QStringList& statements) const {
    WithConnection(path_, [&](QSqlDatabase& db) {
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                throw std::runtime_error((statement + ": " + query.lastError().text()).toStdString());
        }
    });
}

std::vector<QVariant> FixtureDatabase::Column(const QString& table, const QString& column) const {
    std::vector<QVariant> values;
    WithConnection(path_, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // Table and column are pasted into the text, so a column may be an expression such as a
        // printf call.
        if (!query.exec(QString("select %1 from %2").arg(column, table)))
            throw std::runtime_error(query.lastError().text().toStdString());
        while (query.next()) values.push_back(query.value(0));
    });
    return values;
}

// Arguments go in unquoted: callers quote strings themselves and may pass null.
QString VrefRow(const QString& name, const QString& nominal, const QString& tolerance, const QString& remark) {
    return QString("insert into T_VREF (器件名称, 标称值, 误差值, 说明) values (%1, %2, %3, %4)")
        .arg(name, nominal, tolerance, remark);
}

QString VzRow(const QString& name, const QString& maximum, const QString& centre, const QString& minimum,
              const QString& remark) {
    return QString("insert into T_VZ (器件名称, 最大值, 中心值, 最小值, 说明) values (%1, %2, %3, %4, %5)")
        .arg(name, maximum, centre, minimum, remark);
}

}  // namespace zerandi::testing
