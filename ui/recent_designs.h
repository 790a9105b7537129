#pragma once

#include <QString>
#include <QStringList>

namespace zerandi {

// The design files opened or saved lately, newest first, kept in the user's
// settings of this program (the only thing it keeps there).
inline constexpr int kRecentDesignCount = 8;

QStringList RecentDesigns();
// Puts the file first; the oldest beyond kRecentDesignCount drops off.
void RememberDesign(const QString& path);
void ForgetDesign(const QString& path);
// Drops the designs whose files are gone and returns them.
QStringList DropMissingDesigns();

}  // namespace zerandi
