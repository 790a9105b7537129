#pragma once

#include <QSqlDatabase>

namespace zerandi {

// Holds the write lock of the file from Begin to Commit; rolls back when it
// goes out of scope uncommitted. Begin and Commit throw AppError. A commit
// that returns has reached the disk (SQLite's default synchronous mode).
class WriteTransaction {
public:
    explicit WriteTransaction(QSqlDatabase db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void Commit();

private:
    QSqlDatabase db_;
    bool open_ = false;
};

}  // namespace zerandi
