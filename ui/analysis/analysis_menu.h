#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "engine/design_inputs.h"

#include "report_export.h"

class QAction;
class QMenu;

namespace zerandi {

class AnalysisWindow;
class DesignSession;
class ExportNote;
class SolveDialog;
struct ProposalToWrite;
class TK042F001;

// The analysis menu of the main window and the windows it opens. The
// analysis window follows the session's design; the solve dialog works on
// the design as it is when the command is chosen, and writes its proposals
// through the session. The windows open beside the main window and are
// windows of their own, so that the main window can come to the front; they
// go when the main window goes.
class AnalysisMenu : public QObject {
    Q_OBJECT
public:
    AnalysisMenu(TK042F001& window, DesignSession& session);
    ~AnalysisMenu() override;

    QMenu* menu() const { return menu_; }
    AnalysisWindow* analysisWindow() const { return analysisWindow_; }  // null until first opened
    SolveDialog* solveDialog() const { return solveDialog_; }

    void OpenAnalysis();
    void OpenSolve();
    void ExportReport();  // asks for a file, then saves
    void ExportSignoff();  // the sign-off report (PDF or HTML) of the design shown
    void ExportSpice();   // the design's circuit as a SPICE netlist: asks for a file, then saves
    void CopyReport();

    // Asks where to save, starting from the proposed path: the folder last
    // used for an export and a name made of the circuit and the date. Returns
    // an empty path when the user cancels. The default shows a save dialog;
    // tests put their own answer in.
    using SavePathChooser =
        std::function<QString(const QString& proposedPath, const QString& filters, QString* selectedFilter)>;
    void SetSavePathChooser(SavePathChooser chooser) { choosePath_ = std::move(chooser); }

    // The designs a sign-off report covers: the open design, or design files
    // chosen next (with the open design first when asked).
    struct SignoffScope {
        enum class Kind { Cancelled, OpenDesign, DesignFiles };
        Kind kind = Kind::Cancelled;
        bool withOpenDesign = false;
    };
    // The default asks in a question box; tests put their own answer in.
    using SignoffScopeChooser = std::function<SignoffScope()>;
    void SetSignoffScopeChooser(SignoffScopeChooser chooser) { chooseScope_ = std::move(chooser); }
    // Asks for design files, starting in the folder given; empty when the
    // user cancels. The default shows an open dialog with multiple selection.
    using DesignFilesChooser = std::function<QStringList(const QString& folder)>;
    void SetDesignFilesChooser(DesignFilesChooser chooser) { chooseFiles_ = std::move(chooser); }

    // Writes a proposal's resistors into the design when it is still of the
    // variant the proposal was made for; otherwise says so and, when the user
    // agrees, puts the design back on that variant and its inputs first.
    // False when the user declined.
    bool WriteProposal(const ProposalToWrite& proposal);

private:
    // The session's variant with its inputs, typed text committed first;
    // throws AppError when no variant with formulas is chosen.
    ExportSubject CurrentDesign() const;
    // Asked from a window with a note of its own, the confirmation goes
    // there; asked from the menu, into a short note of its own.
    void Export(const ExportSubject& subject, ExportNote* note = nullptr);
    void Confirm(const QString& path, ExportNote* note);
    // Asks where to save a file named `name` (its suffix added from the first
    // filter) in the folder last used, and remembers the folder chosen.
    QString AskSavePath(const QString& name, const QString& filters, QString* selectedFilter);
    QString ExportFolder() const;
    void Copy(const ExportSubject& subject);
    template <typename Window>
    Window* Raise(Window*& window);
    // Enables the commands that make sense for the variant the main window shows.
    void UpdateCommands();

    TK042F001& window_;
    DesignSession& session_;
    QMenu* menu_ = nullptr;
    AnalysisWindow* analysisWindow_ = nullptr;
    SolveDialog* solveDialog_ = nullptr;
    SavePathChooser choosePath_;
    SignoffScopeChooser chooseScope_;
    DesignFilesChooser chooseFiles_;
};

// The name an export proposes: "输入过压电路-1_2026-12-14.pdf", the stem
// with the date and the suffix of the first filter.
QString ProposedExportName(const QString& stem, const QDate& date, const QString& filters);

// Adds the analysis menu to the main window's menu bar, before its help menu.
AnalysisMenu* AddAnalysisMenu(TK042F001& window, DesignSession& session);

}  // namespace zerandi
