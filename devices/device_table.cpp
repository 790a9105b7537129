/*
 * Holds a whole SQLite table in memory as records of a rowid and column values, for a grid to
 * browse and change one row at a time. Open reads the column names and types, decides whether rows
 * can be found again by rowid, and loads every row. Edit, Insert, Post, Cancel and Delete move the
 * state between Browse and Edit or Insert. A pending change sits in buffer_, with changed_ marking
 * the touched columns, until StoreEdit or StoreInsert writes it in a transaction and reads the row
 * back. Each state or row change is signalled, or held back while DisableControls is in force.
 */
#include "devices/device_table.h"

#include "devices/app_error.h"
#include "devices/device_messages.h"
#include "devices/write_transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zerandi {

namespace {
// The table's rows and columns are counted in int, as the grid counts them.
template <typename Vector>
decltype(auto) At(Vector& vector, qsizetype index) {
    return vector[static_cast<std::size_t>(index)];
}

QString Quoted(const QString& identifier) {
    // Doubles any embedded quote, so a"b becomes "a""b" and the name cannot end the identifier
    // early.
    QString text = identifier;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void BindRowMatch(QSqlQuery& query, qint64 rowid, const std::vector<QVariant>& values) {
    // Positional bindings: the rowid goes first and then every last-read value, in the order
    // RowMatch lists its terms, so the two must change together.
    query.addBindValue(rowid);
    for (const QVariant& value : values) query.addBindValue(value);
}

// SQLite's type affinity rules: INT, REAL, FLOA, DOUB, NUM or DEC mean a number.
bool IsNumericType(const QString& declared) {
    // This is a case-insensitive substring test: BIGINT or DECIMAL(10,2) count as numeric,
    // VARCHAR(20) and TEXT do not.
    const QString type = declared.toUpper();
    for (const char* marker : {"INT", "REAL", "FLOA", "DOUB", "NUM", "DEC"})
        if (type.contains(QLatin1String(marker))) return true;
    return false;
}
}  // namespace

DeviceTable::DeviceTable(const QString& tableName, QObject* parent)
    : QObject(parent), tableName_(tableName), connection_(tableName) {}

QString DeviceTable::QuotedTable() const { return Quoted(tableName_); }

void DeviceTable::Open(const QString& path, int busyTimeoutMs) {
    // Close comes first, so a failed open never leaves the previous file's rows or connection
    // behind.
    Close();
    connection_.Open(path, busyTimeoutMs);
    try {
        QSqlQuery info(connection_.Database());
        info.prepare(QStringLiteral("select name, type from pragma_table_info(:TABLE)"));
        info.bindValue(QStringLiteral(":TABLE"), tableName_);
        if (!info.exec()) throw AppError(DescribeSqlError(info.lastError()));
        QStringList columns;
        std::vector<bool> numeric;
        while (info.next()) {
            columns << info.value(0).toString();
            numeric.push_back(IsNumericType(info.value(1).toString()));
        }
        CheckReadToTheEnd(info, DeviceText(DeviceMessage::CannotReadColumns).arg(tableName_));
        if (columns.isEmpty())
            throw AppError(DeviceText(DeviceMessage::TableNotFound).arg(tableName_, connection_.AbsolutePath()));
        // Columns must be set before KeyProblem, which looks for a column named rowid, and
        // readOnlyReason_ before ReadRows, which picks the key to select by it.
        columns_ = columns;
        numeric_ = numeric;
        const QString problem = KeyProblem();
        if (!problem.isEmpty()) readOnlyReason_ = DeviceText(DeviceMessage::TableReadOnly).arg(tableName_, problem);
        rows_ = ReadRows();
    } catch (...) {
        // Everything Open set is undone, so the table is left closed with no columns and no
        // connection.
        columns_.clear();
        numeric_.clear();
        readOnlyReason_.clear();
        rows_.clear();
        connection_.Close();
        throw;
    }
    current_ = rows_.empty() ? -1 : 0;
    EnterState(State::Browse);
    NotifyReset();
}

void DeviceTable::Close() {
    connection_.Close();
    readOnlyReason_.clear();
    rows_.clear();
    buffer_.clear();
    current_ = -1;
    modified_ = false;
    // Closing an already closed table clears it again but sends no signals.
    if (state_ == State::Closed) return;
    EnterState(State::Closed);
    NotifyReset();
}

// Why no change could find its row again, or empty when the rowid serves.
QString DeviceTable::KeyProblem() {
    // A user column named rowid, in any case, would make rowid in the statements mean that column.
    if (FindColumn(columns_, QStringLiteral("rowid")) >= 0) return DeviceText(DeviceMessage::KeyHiddenByColumn);
    QSqlQuery query(connection_.Database());
    query.prepare(QStringLiteral("select type from sqlite_master where name = :TABLE collate nocase"));
    query.bindValue(QStringLiteral(":TABLE"), tableName_);
    if (!query.exec()) throw AppError(DescribeSqlError(query.lastError()));
    const bool found = query.next();
    CheckReadToTheEnd(query, DeviceText(DeviceMessage::CannotReadSchema).arg(tableName_));
    // Only an object of type table can have a rowid; a view, or a name missing from sqlite_master,
    // has none.
    if (!found || query.value(0).toString() != QStringLiteral("table")) return DeviceText(DeviceMessage::KeylessView);
    // Preparing is enough, and the statement is never run: on a table without rowid the prepare
    // itself fails.
    if (!query.prepare(QStringLiteral("select rowid from %1 limit 0").arg(QuotedTable())))
        return DeviceText(DeviceMessage::KeylessTable);
    return {};
}

std::vector<DeviceTable::Record> DeviceTable::ReadRows() {
    QSqlQuery query(connection_.Database());
    query.setForwardOnly(true);
    // A read-only table selects null in the key position, so the column offsets stay the same and
    // each rowid reads as 0.
    const QString key = readOnlyReason_.isEmpty() ? QStringLiteral("rowid") : QStringLiteral("null");
    if (!query.exec(QStringLiteral("select %1, * from %2").arg(key, QuotedTable())))
        throw AppError(WithReason(DeviceText(DeviceMessage::CannotReadTable).arg(tableName_),
                                  DescribeSqlError(query.lastError())));
    std::vector<Record> rows;
    while (query.next()) {
        Record record;
        record.rowid = query.value(0).toLongLong();
        // Column i of the table is result column i + 1, after the key.
        for (int i = 0; i < columns_.size(); ++i) record.values.push_back(query.value(i + 1));
        rows.push_back(std::move(record));
    }
    CheckReadToTheEnd(query, DeviceText(DeviceMessage::CannotReadTable).arg(tableName_));
    return rows;
}

DeviceTable::Record DeviceTable::ReadRow(qint64 rowid) {
    QSqlQuery query(connection_.Database());
    query.prepare(QStringLiteral("select * from %1 where rowid = :ROWID").arg(QuotedTable()));
    query.bindValue(QStringLiteral(":ROWID"), rowid);
    Record record;
    record.rowid = rowid;
    // When the row is gone or the query fails, values stays empty; callers compare its size and
    // fall back to what they wrote.
    if (query.exec() && query.next())
        for (int i = 0; i < columns_.size(); ++i) record.values.push_back(query.value(i));
    CheckReadToTheEnd(query, DeviceText(DeviceMessage::CannotReadTable).arg(tableName_));
    return record;
}

int DeviceTable::ColumnIndex(const QString& name) const { return FindColumn(columns_, name); }

bool DeviceTable::IsNumericColumn(int column) const {
    return column >= 0 && column < static_cast<int>(numeric_.size()) && At(numeric_, column);
}

int DeviceTable::RecordCount() const {
    const int shown = RowCount();
    // While inserting, the new row is shown but not stored: 5 rows shown means 4 in the file.
    return state_ == State::Insert ? shown - 1 : shown;
}

int DeviceTable::RowCount() const { return static_cast<int>(rows_.size()); }

QVariant DeviceTable::Value(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns_.size()) return {};
    // While editing, the current row shows the pending values, so the grid displays what was typed
    // before it is stored.
    if (row == current_ && IsEditing()) return At(buffer_, column);
    return At(At(rows_, row).values, column);
}

void DeviceTable::CheckActive() const {
    if (state_ == State::Closed) throw AppError(DeviceText(DeviceMessage::ClosedDataset).arg(tableName_));
}

void DeviceTable::CheckWritable() const {
    CheckActive();
    if (!readOnlyReason_.isEmpty()) throw AppError(readOnlyReason_);
}

void DeviceTable::First() { MoveTo(0); }
void DeviceTable::Prior() { MoveTo(current_ - 1); }
void DeviceTable::Next() { MoveTo(current_ + 1); }
void DeviceTable::Last() { MoveTo(RowCount() - 1); }

void DeviceTable::MoveTo(int row) {
    CheckActive();
    if (RowCount() == 0) return;
    // Targets out of range are clamped: Prior on row 0 or Next on the last row lands on the same
    // row and returns without change.
    row = std::clamp(row, 0, RowCount() - 1);
    if (row == current_) return;
    // Dropping an untouched new row moves the rows below it up by one.
    const int dropped = state_ == State::Insert && !modified_ ? current_ : -1;
    // If storing the change throws, the current row stays where it is and the change stays
    // pending.
    CheckBrowseMode();
    // With a new untouched row at 2 and target row 4, Cancel erases row 2 and the target becomes
    // 3; a modified new row is stored instead and stays, so nothing shifts.
    SetCurrent(dropped >= 0 && row > dropped ? row - 1 : row);
}

void DeviceTable::CheckBrowseMode() {
    CheckActive();
    if (!IsEditing()) return;
    if (modified_) Post();
    else Cancel();
}

void DeviceTable::Insert() {
    CheckWritable();
    CheckBrowseMode();
    // An empty table has no current row (-1); the new row then goes in at 0.
    const int at = current_ < 0 ? 0 : current_;
    // The new row's record has rowid -1 and null values; Value shows buffer_ for it until Post
    // replaces it with the stored row.
    rows_.insert(rows_.begin() + at, Record{-1, std::vector<QVariant>(static_cast<std::size_t>(columns_.size()))});
    buffer_.assign(static_cast<std::size_t>(columns_.size()), QVariant());
    // All columns start unchanged, so a Post with none set stores default values.
    changed_.assign(static_cast<std::size_t>(columns_.size()), false);
    modified_ = false;
    current_ = at;
    EnterState(State::Insert);
    // A reset rather than a row signal, because every row below the insertion point has moved
    // down.
    NotifyReset();
}

void DeviceTable::Edit() {
    CheckWritable();
    if (IsEditing()) return;
    if (current_ < 0) {
        Insert();  // editing an empty table starts a new row, as the grid expects
        return;
    }
    // buffer_ starts as a copy of the row as last read, while rows_ keeps the old values that
    // RowMatch must find.
    buffer_ = At(rows_, current_).values;
    changed_.assign(static_cast<std::size_t>(columns_.size()), false);
    modified_ = false;
    // The row shows the same values: no row signal, which would also reset
    // a cell the user is typing into.
    EnterState(State::Edit);
}

void DeviceTable::SetFieldValue(const QString& name, const QVariant& value) {
    CheckActive();
    const int column = ColumnIndex(name);
    if (column < 0) ThrowFieldNotFound(name);
    SetFieldValue(column, value);
}

void DeviceTable::SetFieldValue(int column, const QVariant& value) {
    CheckActive();
    if (column < 0 || column >= columns_.size()) throw AppError(DeviceText(DeviceMessage::FieldIndexOutOfRange));
    // Writing a field in Browse starts an edit, or an insert on an empty table; on a read-only
    // table Edit throws here.
    if (!IsEditing()) Edit();
    At(buffer_, column) = value;
    // A column is marked changed even when the new value equals the old one, so it is written on
    // Post.
    At(changed_, column) = true;
    modified_ = true;
    NotifyRow(current_);
}

FieldValue DeviceTable::FieldByName(const QString& name) const {
    CheckActive();
    const int column = ColumnIndex(name);
    if (column < 0) ThrowFieldNotFound(name);
    // With no current row Value returns null, so the field reads as empty rather than throwing.
    return FieldValue(Value(current_, column));
}

void DeviceTable::Post() {
    CheckActive();
    // In Browse there is nothing to store, and Post returns without a signal.
    if (state_ == State::Edit) StoreEdit();
    else if (state_ == State::Insert) StoreInsert();
    else return;
    // A store that throws skips these steps.
    buffer_.clear();
    modified_ = false;
    EnterState(State::Browse);
    NotifyRow(current_);
}

// The row as last read: its rowid and every value, nulls included.
QString DeviceTable::RowMatch() const {
    // Using is rather than = lets a null column match a null last-read value; for columns A and B
    // the result is rowid = ? and "A" is ? and "B" is ?.
    QStringList terms{QStringLiteral("rowid = ?")};
    for (const QString& column : columns_) terms << Quoted(column) + QStringLiteral(" is ?");
    return terms.join(QStringLiteral(" and "));
}

// Another program changed or deleted the row since it was read: what the
// grid shows is stale, so it is read again and the pending change dropped.
void DeviceTable::ThrowConflict(const QString& failed, qint64 rowid) {
    QSqlQuery probe(connection_.Database());
    probe.prepare(QStringLiteral("select 1 from %1 where rowid = ?").arg(QuotedTable()));
    probe.addBindValue(rowid);
    // The probe runs before Reread, so it can tell a changed row (still present) from a deleted
    // one.
    const bool stillThere = probe.exec() && probe.next();
    buffer_.clear();
    modified_ = false;
    // Editing ends first, so the reset that Reread sends finds the table in Browse.
    if (state_ != State::Browse) EnterState(State::Browse);
    Reread();
    throw AppError(
        DeviceText(stillThere ? DeviceMessage::RowChangedElsewhere : DeviceMessage::RowDeletedElsewhere).arg(failed));
}

void DeviceTable::StoreEdit() {
    const QString failed = DeviceText(DeviceMessage::CannotStoreChange);
    QStringList assignments;
    for (int i = 0; i < columns_.size(); ++i)
        if (At(changed_, i)) assignments << Quoted(columns_[i]) + QStringLiteral(" = ?");
    // With no column touched nothing is written, yet Post still ends the edit.
    if (assignments.isEmpty()) return;
    const qint64 rowid = At(rows_, current_).rowid;
    Record stored;
    bool updated = false;
    {
        WriteTransaction transaction(connection_.Database());
        QSqlQuery query(connection_.Database());
        query.prepare(
            QStringLiteral("update %1 set %2 where %3").arg(QuotedTable(), assignments.join(", "), RowMatch()));
        for (int i = 0; i < columns_.size(); ++i)
            if (At(changed_, i)) query.addBindValue(At(buffer_, i));
        // The match uses the values in rows_, not buffer_, since those are what the file held when
        // the row was read.
        BindRowMatch(query, rowid, At(rows_, current_).values);
        if (!query.exec()) throw AppError(WithReason(failed, DescribeSqlError(query.lastError())));
        // No affected row means the rowid or some column value no longer matches: another program
        // changed or deleted the row.
        updated = query.numRowsAffected() > 0;
        if (updated) {
            // Read back as stored (the column's type may convert a value), the
            // values the next change must find.
            stored = ReadRow(rowid);
            // The commit comes after the read-back, so a throw from ReadRow skips it.
            transaction.Commit();
        }
    }
    if (!updated) ThrowConflict(failed, rowid);
    // If the read-back found nothing, the row keeps the values just written, with its rowid.
    At(rows_, current_) = stored.values.size() == buffer_.size() ? std::move(stored) : Record{rowid, buffer_};
}

void DeviceTable::StoreInsert() {
    QStringList names;
    for (int i = 0; i < columns_.size(); ++i)
        if (At(changed_, i)) names << Quoted(columns_[i]);
    WriteTransaction transaction(connection_.Database());
    QSqlQuery query(connection_.Database());
    if (names.isEmpty()) {
        // A new row with no field set takes every column's default.
        query.prepare(QStringLiteral("insert into %1 default values").arg(QuotedTable()));
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        query.prepare(
            QStringLiteral("insert into %1 (%2) values (%3)").arg(QuotedTable(), names.join(", "), marks.join(", ")));
        for (int i = 0; i < columns_.size(); ++i)
            if (At(changed_, i)) query.addBindValue(At(buffer_, i));
    }
    if (!query.exec())
        throw AppError(WithReason(DeviceText(DeviceMessage::CannotStoreNewRow), DescribeSqlError(query.lastError())));
    // The new row's rowid is what the read-back and every later change use to find it.
    const qint64 rowid = query.lastInsertId().toLongLong();
    // Show what the file holds, defaults included.
    Record stored = ReadRow(rowid);
    transaction.Commit();
    if (stored.values.size() != static_cast<size_t>(columns_.size())) stored = Record{rowid, buffer_};
    At(rows_, current_) = std::move(stored);
}

void DeviceTable::Cancel() {
    CheckActive();
    if (!IsEditing()) return;
    const bool wasInsert = state_ == State::Insert;
    buffer_.clear();
    modified_ = false;
    if (wasInsert) {
        // Cancelling an insert removes the new row; when it was the only row, current_ becomes -1.
        rows_.erase(rows_.begin() + current_);
        current_ = std::min(current_, RowCount() - 1);
    }
    EnterState(State::Browse);
    // A removed row shifts the rows below it, so a reset is sent; a dropped edit only needs the
    // row redrawn with its stored values.
    if (wasInsert) NotifyReset();
    else NotifyRow(current_);
}

void DeviceTable::Delete() {
    CheckActive();
    if (state_ == State::Insert) {
        // An unsaved new row is simply dropped, and nothing in the file is touched.
        Cancel();
        return;
    }
    // An empty table reports EmptyDataset before writability is checked.
    if (current_ < 0) throw AppError(DeviceText(DeviceMessage::EmptyDataset).arg(tableName_));
    CheckWritable();
    const QString failed = DeviceText(DeviceMessage::CannotDeleteRow);
    const qint64 rowid = At(rows_, current_).rowid;
    bool deleted = false;
    {
        WriteTransaction transaction(connection_.Database());
        QSqlQuery query(connection_.Database());
        query.prepare(QStringLiteral("delete from %1 where %2").arg(QuotedTable(), RowMatch()));
        // In Edit state the delete still matches the last-read values, and the pending edit is
        // discarded with the row.
        BindRowMatch(query, rowid, At(rows_, current_).values);
        if (!query.exec()) throw AppError(WithReason(failed, DescribeSqlError(query.lastError())));
        deleted = query.numRowsAffected() > 0;
        if (deleted) transaction.Commit();
    }
    if (!deleted) ThrowConflict(failed, rowid);
    buffer_.clear();
    modified_ = false;
    rows_.erase(rows_.begin() + current_);
    // After the last row is deleted the current row moves up one; deleting the only row leaves -1.
    current_ = std::min(current_, RowCount() - 1);
    if (state_ != State::Browse) EnterState(State::Browse);
    NotifyReset();
}

void DeviceTable::Refresh() {
    CheckActive();
    // A pending change is stored first, so the reread does not lose it.
    CheckBrowseMode();
    Reread();
}

// Reads every row again and stays on the current row where it still exists.
void DeviceTable::Reread() {
    // A read-only table has no rowid to find the row by.
    const bool findRow = current_ >= 0 && readOnlyReason_.isEmpty();
    // The current row's rowid is taken before the snapshot is replaced.
    const qint64 keep = findRow ? At(rows_, current_).rowid : 0;
    rows_ = ReadRows();
    int row = -1;
    for (int i = 0; findRow && i < RowCount(); ++i)
        if (At(rows_, i).rowid == keep) row = i;
    // When the row is gone, the same index is kept, clamped: with 10 rows, current 9 and one row
    // deleted elsewhere, the current row becomes 8.
    if (row < 0 && RowCount() > 0) row = std::clamp(current_, 0, RowCount() - 1);
    current_ = row;
    NotifyReset();
}

void DeviceTable::SetCurrent(int row) {
    if (row == current_) return;
    current_ = row;
    // While signals are suspended the change is only recorded; EnableControls later sends a full
    // reset instead.
    if (!ControlsDisabled()) emit CurrentRowChanged(current_);
    else pendingReset_ = true;
}

void DeviceTable::EnterState(State state) {
    state_ = state;
    if (!ControlsDisabled()) emit StateChanged();
    else pendingReset_ = true;
}

void DeviceTable::NotifyReset() {
    if (ControlsDisabled()) {
        pendingReset_ = true;
        return;
    }
    emit RowsReset();
    emit CurrentRowChanged(current_);
}

void DeviceTable::NotifyRow(int row) {
    // A row of -1 (no current row) sends nothing.
    if (ControlsDisabled()) pendingReset_ = true;
    else if (row >= 0) emit RowChanged(row);
}

void DeviceTable::DisableControls() { ++disabled_; }

void DeviceTable::EnableControls() {
    // An unmatched call is ignored, and only the call that brings the count to zero emits, and
    // only if a signal was held back. After two DisableControls and an edit, the first Enable
    // emits nothing and the second sends reset, current row and state.
    if (disabled_ == 0 || --disabled_ > 0 || !pendingReset_) return;
    pendingReset_ = false;
    emit RowsReset();
    emit CurrentRowChanged(current_);
    emit StateChanged();
}

}  // namespace zerandi
