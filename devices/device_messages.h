#pragma once

#include <QString>

namespace zerandi {

// The device layer's own messages, in the program's language. The texts that
// imitate the platform's dataset layer word for word ("Field '%1' not found",
// "Delete record?") are not among them: they keep their wording.
enum class DeviceMessage {
    NotANumber,         // %1: the text that is no number
    ParameterNotFound,  // %1: parameter name
    ClosedDataset,      // %1: dataset name
    EmptyDataset,       // %1: dataset name
    FieldIndexOutOfRange,
    FileNotFound,        // %1: path
    NotARegularFile,     // %1: path
    CannotOpenDatabase,  // %1: path, %2: why
    DatabaseDamaged,     // %1: the storage engine's findings
    DatabaseBusy,        // %1: the storage engine's words
    CannotReadDatabase,
    CannotReadTable,    // %1: table
    CannotReadColumns,  // %1: table
    CannotReadSchema,   // %1: table
    TableNotFound,      // %1: table, %2: path
    TableReadOnly,      // %1: table, %2: why (one of the three below)
    KeyHiddenByColumn,
    KeylessView,
    KeylessTable,
    CannotStoreChange,
    CannotStoreNewRow,
    CannotDeleteRow,
    RowChangedElsewhere,  // %1: what failed
    RowDeletedElsewhere,  // %1: what failed
    ChangeStillPending,   // follows the reason a pending change could not be stored
    Count
};

// The message's text with its placeholders (%1, %2) still to be filled.
QString DeviceText(DeviceMessage message);

// What failed, then why: "无法保存修改：…".
QString WithReason(const QString& what, const QString& why);

}  // namespace zerandi
