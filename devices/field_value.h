#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zerandi {

// One value of the current row, read the way the dataset layer reads it:
// an empty (null) value is 0 as a number and "" as text.
class FieldValue {
public:
    explicit FieldValue(QVariant value) : value_(std::move(value)) {}
    double AsFloat() const;
    QString AsString() const;
    bool IsNull() const { return value_.isNull(); }

private:
    QVariant value_;
};

// Column names compare without regard to letter case; -1 when missing.
int FindColumn(const QStringList& columns, const QString& name);

// The dataset layer's error for a column the table does not have.
[[noreturn]] void ThrowFieldNotFound(const QString& name);

}  // namespace zerandi
