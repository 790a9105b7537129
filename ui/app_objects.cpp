#include "app_objects.h"

#include "analysis/analysis_menu.h"
#include "devices/data_module.h"
#include "devices/error_report.h"
#include "devices/table_editors.h"
#include "formula_window.h"
#include "main_window.h"

namespace zerandi {

AppReferences& App() {
    static AppReferences references;
    return references;
}

namespace {

template <typename T, typename Make>
void Create(std::unique_ptr<T>& owner, T*& reference, Make make) {
    owner = make();
    reference = owner.get();
}

template <typename T>
void Destroy(std::unique_ptr<T>& owner, T*& reference) {
    reference = nullptr;
    owner.reset();
}

}  // namespace

AppObjects::AppObjects(const QString& databasePath) {
    AppReferences& app = App();
    try {
        Create(mainWindow_, app.K042F001, [] { return std::make_unique<TK042F001>(); });
        AddAnalysisMenu(*mainWindow_);
        Create(formulaWindow_, app.K042F002, [] { return std::make_unique<TK042F002>(); });
        LinkMainWindow();
        Create(dmf_, app.DMF, [&] { return std::make_unique<DataModule>(databasePath); });
        LinkMainWindow();
        for (const QString& error : dmf_->openErrors()) ReportError(error);
        Create(vzEditor_, app.K042F004,
               [&] { return CreateVzEditor(*dmf_, [] { App().K042F001->Pickers().FillVzPicker(); }); });
        LinkMainWindow();
        Create(vrefEditor_, app.K042F003,
               [&] { return CreateVrefEditor(*dmf_, [] { App().K042F001->Pickers().FillVrefPicker(); }); });
        LinkMainWindow();
    } catch (...) {
        DestroyAll();
        throw;
    }
}

AppObjects::~AppObjects() { DestroyAll(); }

void AppObjects::DestroyAll() {
    AppReferences& app = App();
    // The main window, destroyed last, lets go of the others first.
    if (mainWindow_) mainWindow_->SetPeers({});
    Destroy(vrefEditor_, app.K042F003);
    Destroy(vzEditor_, app.K042F004);
    Destroy(dmf_, app.DMF);
    Destroy(formulaWindow_, app.K042F002);
    Destroy(mainWindow_, app.K042F001);
}

void AppObjects::LinkMainWindow() {
    if (mainWindow_) mainWindow_->SetPeers({formulaWindow_.get(), dmf_.get(), vrefEditor_.get(), vzEditor_.get()});
}

TK042F001& AppObjects::mainWindow() const { return *mainWindow_; }

}  // namespace zerandi
