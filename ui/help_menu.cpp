/*
 * Adds a help menu to the main window whose one item opens a version dialog. The dialog is built
 * from the window's picture folder and device data module, and any error that building or opening
 * it raises goes through RunReported.
 */
#include "help_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "devices/error_report.h"
#include "main_window.h"
#include "version_dialog.h"

namespace zerandi {

void AddHelpMenu(TK042F001& window) {
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName("HelpMenu");
    QAction* version = help->addAction(QStringLiteral("版本信息…"));
    version->setObjectName("VersionItem");
    QObject::connect(version, &QAction::triggered, &window, [&window] {
        RunReported([&] {
            auto* dialog =
                new VersionDialog(CurrentVersionInfo(window.texts().pictureFolder, window.peers().dataModule), &window);
            // open() returns at once and nothing else keeps the pointer, so the dialog frees
            // itself when it is closed.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
    });
}

}  // namespace zerandi
