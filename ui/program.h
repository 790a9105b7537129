#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zerandi {

class TK042F001;

// The whole program: start-up, message loop, shutdown. Returns the exit code:
// 0 after the main window was closed, 1 when no display could be opened or an
// error escaped start-up. The installed program names its installed copy of
// the device database (see ChooseDatabasePath); the one run from the build
// passes none. `beforeShow`, when given, gets the main window once every
// object is made, just before the window is shown.
int RunProgram(int argc, char** argv, const QString& pictureFolder, const QString& installedDatabase = {},
               const std::function<void(TK042F001&)>& beforeShow = {});

// The design file the program is started on: the first argument after the
// program's name that is not an option; empty when there is none.
QString DesignFileArgument(const QStringList& arguments);

// The error box caption: the program file's name without folder and
// extension, capitalised, every later letter in lower case ("zerandi" gives
// "Zerandi").
QString ApplicationTitle(const QString& programPath);

}  // namespace zerandi
