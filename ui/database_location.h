#pragma once

#include <QString>

namespace zerandi {

// What decides where the program opens its device database.
struct DatabaseFolders {
    QString workingFolder;   // the folder the program was started in
    QString installedSeed;   // the installed copy of the database; empty when not installed
    QString userDataFolder;  // $XDG_DATA_HOME, by default ~/.local/share
};

// The database file name, resolved against the working folder.
inline constexpr char kDatabaseFileName[] = "REZO.mdb";

// The database to open: REZO.mdb in the working folder when one is there or
// the program runs from its build; otherwise the user's own copy,
// <userDataFolder>/zerandi/REZO.mdb, which is copied from the installed seed
// when it does not exist yet and is never replaced. When no copy can be made
// the path is returned all the same and opening it reports the fault.
QString ChooseDatabasePath(const DatabaseFolders& folders);

// The folders of this process: its working folder and the user's data folder.
DatabaseFolders CurrentDatabaseFolders(const QString& installedSeed);

}  // namespace zerandi
