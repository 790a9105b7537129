#pragma once

#include <QString>

#include <memory>

namespace zerandi {

class DataModule;
class DesignSession;
class FileMenu;
class TableEditor;
class TK042F001;
class TK042F002;

// Owns the five objects of the program: creates them hidden in the fixed
// order (main window, formula window, data module, zener editor, reference
// editor) and destroys them in reverse. Each object gets the others it works
// with when it is made; the main window is handed each of the others as it
// comes and gets its file and analysis menus at once; the data module's open errors are
// reported as soon as it exists, before the editors are made. An error that
// escapes a creation propagates after the objects made so far are destroyed
// again.
class AppObjects {
public:
    explicit AppObjects(const QString& pictureFolder, const QString& databasePath = QStringLiteral("REZO.mdb"));
    ~AppObjects();
    AppObjects(const AppObjects&) = delete;
    AppObjects& operator=(const AppObjects&) = delete;

    DesignSession& session() const { return *session_; }
    FileMenu& fileMenu() const { return *fileMenu_; }
    TK042F001& mainWindow() const;                                     // K042F001
    TK042F002* formulaWindow() const { return formulaWindow_.get(); }  // K042F002
    DataModule* dataModule() const { return dmf_.get(); }              // DMF
    TableEditor* vzEditor() const { return vzEditor_.get(); }          // K042F004
    TableEditor* vrefEditor() const { return vrefEditor_.get(); }      // K042F003

private:
    void DestroyAll();      // the last created first
    void LinkMainWindow();  // hands the main window the objects made so far

    std::unique_ptr<DesignSession> session_;  // made first, goes last
    std::unique_ptr<TK042F001> mainWindow_;
    FileMenu* fileMenu_ = nullptr;  // the main window's
    std::unique_ptr<TK042F002> formulaWindow_;
    std::unique_ptr<DataModule> dmf_;
    std::unique_ptr<TableEditor> vzEditor_;
    std::unique_ptr<TableEditor> vrefEditor_;
};

}  // namespace zerandi
