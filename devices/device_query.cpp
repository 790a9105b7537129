/*
 * Runs one parameterized SQL statement against the device database and keeps its full result as an
 * in-memory snapshot. SetSql finds the :NAME parameters and resets them to null, SetParam fills
 * them, and Open prepares, binds, executes and copies every row. Only after that do First, Next,
 * Eof and FieldByName work, and they do so without touching the database.
 */
#include "devices/device_query.h"

#include "devices/app_error.h"
#include "devices/device_messages.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zerandi {

namespace {
// Names that follow a colon outside quoted text.
QStringList ParameterNames(const QString& sql) {
    // A colon inside a quoted literal is text, not a parameter: for where A = :KEY and B = ':x'
    // the result is [KEY]. A name used twice is listed twice; the caller's map keeps only one
    // entry.
    QStringList names;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int end = i + 1;
            while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == '_')) ++end;
            names << sql.mid(i + 1, end - i - 1);
            i = end - 1;
        }
    }
    return names;
}
}  // namespace

DeviceQuery::DeviceQuery() : connection_(QStringLiteral("Q_VREF")) {}

void DeviceQuery::Close() {
    rows_.clear();
    columns_.clear();
    current_ = 0;
    open_ = false;
}

void DeviceQuery::SetSql(const QString& statement) {
    Close();
    sql_ = statement;
    params_.clear();
    // Every parameter starts as a null value, so one that SetParam never fills binds SQL null.
    for (const QString& name : ParameterNames(statement)) params_[name] = QVariant();
}

void DeviceQuery::SetParam(const QString& name, const QString& value) {
    auto it = params_.find(name);
    // Only names found in the statement text can be set, matched exactly, case included; a
    // misspelt name throws instead of being ignored.
    if (it == params_.end()) throw AppError(DeviceText(DeviceMessage::ParameterNotFound).arg(name));
    it->second = value;
}

void DeviceQuery::Open() {
    Close();
    // One connection serves every statement while the file stays the same:
    // opening the file anew for each picker operation costs more than the read.
    connection_.Reopen(path_);
    try {
        QSqlQuery query(connection_.Database());
        query.setForwardOnly(true);
        if (!query.prepare(sql_)) throw AppError(DescribeSqlError(query.lastError()));
        // Binding by name lets the parameters go in map order, whatever their order in the text.
        for (const auto& [name, value] : params_) query.bindValue(QLatin1Char(':') + name, value);
        if (!query.exec()) throw AppError(DescribeSqlError(query.lastError()));
        const QSqlRecord record = query.record();
        // FieldByName checks a name against these columns before it checks Eof, so a wrong name
        // throws even on an empty result.
        for (int i = 0; i < record.count(); ++i) columns_ << record.fieldName(i);
        while (query.next()) {
            std::vector<QVariant> row;
            row.reserve(static_cast<std::size_t>(columns_.size()));
            for (int i = 0; i < columns_.size(); ++i) row.push_back(query.value(i));
            rows_.push_back(std::move(row));
        }
        CheckReadToTheEnd(query, DeviceText(DeviceMessage::CannotReadDatabase));
    } catch (...) {
        Close();
        connection_.Close();  // the next statement starts on a fresh connection
        throw;
    }
    // The snapshot is complete and the statement finished: an idle
    // connection holds no lock on the file.
    open_ = true;
}

void DeviceQuery::CheckOpen() const {
    if (!open_) throw AppError(DeviceText(DeviceMessage::ClosedDataset).arg(QStringLiteral("Q_VREF")));
}

int DeviceQuery::RecordCount() const {
    CheckOpen();
    return static_cast<int>(rows_.size());
}

void DeviceQuery::First() {
    CheckOpen();
    current_ = 0;
}

void DeviceQuery::Next() {
    CheckOpen();
    // Next stops one past the last row, so further calls keep Eof true instead of running off the
    // snapshot.
    if (current_ < static_cast<int>(rows_.size())) ++current_;
}

bool DeviceQuery::Eof() const {
    CheckOpen();
    return current_ >= static_cast<int>(rows_.size());
}

FieldValue DeviceQuery::FieldByName(const QString& name) const {
    CheckOpen();
    const int column = FindColumn(columns_, name);
    if (column < 0) ThrowFieldNotFound(name);
    // Past the end the field reads as null, which AsFloat turns into 0.0 and AsString into empty
    // text.
    if (Eof()) return FieldValue(QVariant());
    return FieldValue(rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(column)]);
}

}  // namespace zerandi
