#pragma once

#include <QString>

#include <memory>

namespace zerandi {

class DataModule;
class TableEditor;
class TK042F001;
class TK042F002;

// Process-wide references to the five objects that start-up creates; each is
// null until its object exists and again once it is destroyed.
struct AppReferences {
    TK042F001* K042F001 = nullptr;    // main window
    TK042F002* K042F002 = nullptr;    // formula window
    DataModule* DMF = nullptr;        // device data module
    TableEditor* K042F004 = nullptr;  // zener table editor
    TableEditor* K042F003 = nullptr;  // reference table editor
};

AppReferences& App();

// Owns the five objects: creates them hidden in the fixed order (main window,
// formula window, data module, zener editor, reference editor) and destroys
// them in reverse. The main window is handed each of the others as it comes and
// gets its analysis menu at once; the data module's open errors are reported
// as soon as it exists, before the editors are made. An error that escapes a creation propagates after the
// objects made so far are destroyed again.
class AppObjects {
public:
    explicit AppObjects(const QString& databasePath = QStringLiteral("REZO.mdb"));
    ~AppObjects();
    AppObjects(const AppObjects&) = delete;
    AppObjects& operator=(const AppObjects&) = delete;

    TK042F001& mainWindow() const;

private:
    void DestroyAll();      // the last created first
    void LinkMainWindow();  // hands the main window the objects made so far

    std::unique_ptr<TK042F001> mainWindow_;
    std::unique_ptr<TK042F002> formulaWindow_;
    std::unique_ptr<DataModule> dmf_;
    std::unique_ptr<TableEditor> vzEditor_;
    std::unique_ptr<TableEditor> vrefEditor_;
};

}  // namespace zerandi
