/*
 * Turns column values read from the database into numbers or text, and finds columns by name.
 */
#include "devices/field_value.h"

#include "devices/app_error.h"
#include "devices/device_messages.h"

namespace zerandi {

double FieldValue::AsFloat() const {
    // Null and blank text read as 0.0; other text that is not a number throws, so "abc" gives
    // NotANumber.
    if (value_.isNull()) return 0.0;
    bool ok = false;
    const double number = value_.toDouble(&ok);
    if (ok) return number;
    const QString text = value_.toString().trimmed();
    if (text.isEmpty()) return 0.0;
    throw AppError(DeviceText(DeviceMessage::NotANumber).arg(text));
}

QString FieldValue::AsString() const { return value_.isNull() ? QString() : value_.toString(); }

int FindColumn(const QStringList& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ThrowFieldNotFound(const QString& name) { throw AppError(QStringLiteral("Field '%1' not found").arg(name)); }

}  // namespace zerandi
