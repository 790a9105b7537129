#include "devices/write_transaction.h"

#include "devices/app_error.h"
#include "devices/device_messages.h"
#include "devices/sqlite_connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zerandi {

namespace {
void Exec(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw AppError(WithReason(DeviceText(DeviceMessage::CannotStoreChange), DescribeSqlError(query.lastError())));
}
}  // namespace

// IMMEDIATE takes the write lock at once, so a busy file fails here (after
// the busy timeout) and not half-way through the change.
WriteTransaction::WriteTransaction(QSqlDatabase db) : db_(std::move(db)) {
    Exec(db_, QStringLiteral("BEGIN IMMEDIATE"));
    open_ = true;
}

WriteTransaction::~WriteTransaction() {
    if (!open_) return;
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::Commit() {
    Exec(db_, QStringLiteral("COMMIT"));
    open_ = false;
}

}  // namespace zerandi
