#pragma once

#include "devices/field_value.h"
#include "devices/sqlite_connection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace zerandi {

// A table dataset over one device table (T_VREF or T_VZ): a snapshot of its
// rows in storage order (rowid order of a plain scan), a current row, and one
// pending change (an edited row or a row being inserted). Post stores the
// change in its own committed transaction. Errors throw AppError and leave
// the pending change as it was, with one exception: a change or delete finds
// its row by rowid and by every value as last read, and when another program
// has changed or deleted that row since, the table is read again, the pending
// change dropped, and the error says so.
//
// A table whose rows have no usable rowid (a user column named rowid hides
// it; a view or a table without rowid has none) opens read-only: it can be
// browsed, and every write throws ReadOnlyReason().
class DeviceTable : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Browse, Edit, Insert };

    explicit DeviceTable(const QString& tableName, QObject* parent = nullptr);

    void Open(const QString& path, int busyTimeoutMs = SqliteConnection::kDefaultBusyTimeoutMs);
    void Close();

    State state() const { return state_; }
    bool IsOpen() const { return state_ != State::Closed; }
    bool IsEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool IsModified() const { return IsEditing() && modified_; }
    bool IsWritable() const { return IsOpen() && readOnlyReason_.isEmpty(); }
    const QString& ReadOnlyReason() const { return readOnlyReason_; }  // empty when writable
    const QString& TableName() const { return tableName_; }

    const QStringList& Columns() const { return columns_; }
    int ColumnIndex(const QString& name) const;  // -1 when the table has no such column
    bool IsNumericColumn(int column) const;

    int RecordCount() const;                     // stored rows: a row being inserted is not counted
    int RowCount() const;                        // rows shown, including a row being inserted
    int CurrentRow() const { return current_; }  // -1 when there is none
    bool IsBof() const { return current_ <= 0; }
    bool IsEof() const { return current_ < 0 || current_ >= RowCount() - 1; }
    QVariant Value(int row, int column) const;  // the pending value on the current row

    void First();
    void Prior();
    void Next();
    void Last();
    void MoveTo(int row);  // stores a pending change first when the row changes

    void Insert();  // a new, empty row before the current one
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    void CheckBrowseMode();  // stores a pending change, or drops an untouched one

    FieldValue FieldByName(const QString& name) const;
    void SetFieldValue(const QString& name, const QVariant& value);  // enters Edit from Browse
    void SetFieldValue(int column, const QVariant& value);

    // Suspends the change signals; the last EnableControls sends one reset.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

signals:
    void RowsReset();
    void RowChanged(int row);
    void CurrentRowChanged(int row);
    void StateChanged();

private:
    struct Record {
        qint64 rowid = -1;
        std::vector<QVariant> values;
    };

    void CheckActive() const;
    void CheckWritable() const;
    QString KeyProblem();
    std::vector<Record> ReadRows();
    Record ReadRow(qint64 rowid);
    void Reread();
    QString RowMatch() const;
    [[noreturn]] void ThrowConflict(const QString& failed, qint64 rowid);
    void StoreEdit();
    void StoreInsert();
    void SetCurrent(int row);
    void EnterState(State state);
    void NotifyReset();
    void NotifyRow(int row);
    QString QuotedTable() const;

    QString tableName_;
    SqliteConnection connection_;
    QStringList columns_;
    std::vector<bool> numeric_;
    QString readOnlyReason_;
    std::vector<Record> rows_;
    std::vector<QVariant> buffer_;
    std::vector<bool> changed_;
    int current_ = -1;
    State state_ = State::Closed;
    bool modified_ = false;
    int disabled_ = 0;
    bool pendingReset_ = false;
};

}  // namespace zerandi
