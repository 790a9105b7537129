/*
 * Builds the program's objects in a fixed order around one design session and tears them down in
 * reverse. After each object is made, it hands the main window the current set of peers, so the
 * main window always holds pointers only to objects that exist.
 */
#include "app_objects.h"

#include "analysis/analysis_menu.h"
#include "design_session.h"
#include "file_menu.h"
#include "devices/data_module.h"
#include "devices/error_report.h"
#include "devices/table_editors.h"
#include "formula_window.h"
#include "main_window.h"

namespace zerandi {

AppObjects::AppObjects(const QString& pictureFolder, const QString& databasePath)
    : session_(std::make_unique<DesignSession>()) {
    // A constructor that throws never runs its destructor, so the catch destroys what was made and
    // rethrows. session_ is already a finished member and is still freed as the exception leaves.
    try {
        mainWindow_ = std::make_unique<TK042F001>(*session_, pictureFolder);
        AddAnalysisMenu(*mainWindow_, *session_);
        fileMenu_ = AddFileMenu(*mainWindow_, *session_);
        formulaWindow_ = std::make_unique<TK042F002>();
        LinkMainWindow();
        dmf_ = std::make_unique<DataModule>(databasePath);
        LinkMainWindow();
        for (const QString& error : dmf_->openErrors()) ReportError(error);
        // Closing an editor reloads the picker it feeds.
        TK042F001* window = mainWindow_.get();
        // The lambda captures the window pointer, not this. The main window is reset after both
        // editors, so the pointer outlives every callback.
        vzEditor_ = CreateVzEditor(*dmf_, [window] { window->Pickers().FillVzPicker(); });
        LinkMainWindow();
        vrefEditor_ = CreateVrefEditor(*dmf_, [window] { window->Pickers().FillVrefPicker(); });
        LinkMainWindow();
    } catch (...) {
        DestroyAll();
        throw;
    }
}

AppObjects::~AppObjects() { DestroyAll(); }

void AppObjects::DestroyAll() {
    // The main window, destroyed last, lets go of the others first.
    if (mainWindow_) mainWindow_->SetPeers({});
    // These resets run in reverse of creation. The peer list was emptied first, so the main window
    // never points at an object already gone.
    vrefEditor_.reset();
    vzEditor_.reset();
    dmf_.reset();
    formulaWindow_.reset();
    mainWindow_.reset();
}

void AppObjects::LinkMainWindow() {
    if (mainWindow_) mainWindow_->SetPeers({formulaWindow_.get(), dmf_.get(), vrefEditor_.get(), vzEditor_.get()});
}

TK042F001& AppObjects::mainWindow() const { return *mainWindow_; }

}  // namespace zerandi
