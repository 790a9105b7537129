#include "program.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app_objects.h"
#include "database_location.h"
#include "file_menu.h"
#include "devices/error_report.h"
#include "engine/exit_status.h"
#include "fonts.h"
#include "main_window.h"
#include "qt_translations.h"

namespace zerandi {

namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

void NoDisplay(const QString& detail) {
    std::fprintf(stderr, "zerandi: cannot open a display%s%s\n", detail.isEmpty() ? "" : ": ",
                 detail.toLocal8Bit().constData());
}

// Qt ends the process with abort() when no platform plugin can start; turn
// that into the one-line message and exit status 1. Other messages that come
// while the application object is made are kept and passed on afterwards.
struct StartupMessages {
    static inline QtMessageHandler previous = nullptr;
    static inline QList<QPair<QtMsgType, QString>> kept;

    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            NoDisplay(message.section(u'\n', 0, 0).trimmed());
            std::_Exit(1);
        }
        kept.append({type, message});
    }
    static void Install() { previous = qInstallMessageHandler(&Handle); }
    static void Release() {
        qInstallMessageHandler(previous);
        for (const auto& [type, message] : kept) qt_message_output(type, QMessageLogContext(), message);
        kept.clear();
    }
};

const char kUsage[] =
    "usage: zerandi [FILE.zerandi]\n"
    "  Opens the window of the tolerance calculator, with the design file if one is\n"
    "  named (one that cannot be read is reported in the window, which starts anyway).\n"
    "  --help, -h  this text\n";

void PrintUsage(std::FILE* to) {
    std::fputs(kUsage, to);
    std::fwrite(kExitStatusHelp.data(), 1, kExitStatusHelp.size(), to);
}

}  // namespace

QString DesignFileArgument(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1))
        if (!argument.startsWith(u'-')) return argument;
    return {};
}

QString ApplicationTitle(const QString& programPath) {
    const QString name = QFileInfo(programPath).completeBaseName();
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

int RunProgram(int argc, char** argv, const QString& pictureFolder, const QString& installedDatabase,
               const std::function<void(TK042F001&)>& beforeShow) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            PrintUsage(stdout);
            return kExitDone;
        }
    }
    if (!EnvironmentSet("QT_QPA_PLATFORM") && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        NoDisplay(QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return 1;
    }

    StartupMessages::Install();
    QApplication app(argc, argv);
    StartupMessages::Release();
    // Qt has taken its own options (-platform, -style …) out of the arguments.
    const QStringList words = QApplication::arguments().mid(1);
    for (const QString& word : words)
        if (word.startsWith(u'-')) {
            std::fprintf(stderr, "zerandi: unknown option %s\n", word.toLocal8Bit().constData());
            PrintUsage(stderr);
            return kExitBadInput;
        }
    if (words.size() > 1) {
        std::fprintf(stderr, "zerandi: one design file at most\n");
        PrintUsage(stderr);
        return kExitBadInput;
    }
    QApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
    // Lets a Wayland desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zerandi"));
    InstallFontSubstitutes();
    InstallQtTranslations();

    std::unique_ptr<AppObjects> objects;
    bool started = false;
    RunReported([&] {
        objects =
            std::make_unique<AppObjects>(pictureFolder, ChooseDatabasePath(CurrentDatabaseFolders(installedDatabase)));
        if (beforeShow) beforeShow(objects->mainWindow());
        objects->mainWindow().show();
        started = true;
    });
    // A design file named on the command line replaces the design the window
    // starts with; one that cannot be read is reported and the start goes on.
    const QString design = DesignFileArgument(QApplication::arguments());
    if (started && !design.isEmpty()) objects->fileMenu().OpenFile(design);
    if (!started) return 1;
    QApplication::exec();
    objects.reset();
    return 0;
}

}  // namespace zerandi
