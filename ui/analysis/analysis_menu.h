#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

#include "engine/design_inputs.h"

#include "report_export.h"

class QAction;
class QMenu;

namespace zerandi {

class AnalysisWindow;
class SolveDialog;
class TK042F001;

// The analysis menu of the main window and the windows it opens. The
// analysis and the solve dialog always work on the variant and inputs the
// main window shows when the command is chosen. The windows open beside the
// main window and are windows of their own, so that the main window can come
// to the front; they go when the main window goes.
class AnalysisMenu : public QObject {
    Q_OBJECT
public:
    explicit AnalysisMenu(TK042F001& window);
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

    // Asks where to save; returns an empty path when the user cancels. The
    // default shows a save dialog; tests put their own answer in.
    using SavePathChooser = std::function<QString(const QString& filters, QString* selectedFilter)>;
    void SetSavePathChooser(SavePathChooser chooser) { choosePath_ = std::move(chooser); }

    // Writes a proposal's resistors into the main window when it still shows
    // the variant the proposal was made for; otherwise says so and, when the
    // user agrees, switches back to that variant and its inputs first.
    void WriteProposal(int family, int variant, const DesignInputs& inputs, const std::vector<int>& resistors);

private:
    // The variant the main window shows, with its inputs; throws AppError when
    // no variant with formulas is chosen.
    ExportSubject CurrentDesign() const;
    void Export(const ExportSubject& subject);
    void Copy(const ExportSubject& subject);
    template <typename Window>
    Window* Raise(Window*& window);
    // Enables the commands that make sense for the variant the main window shows.
    void UpdateCommands();

    TK042F001& window_;
    QMenu* menu_ = nullptr;
    AnalysisWindow* analysisWindow_ = nullptr;
    SolveDialog* solveDialog_ = nullptr;
    SavePathChooser choosePath_;
};

// Adds the analysis menu to the main window's menu bar, before its help menu.
AnalysisMenu* AddAnalysisMenu(TK042F001& window);

}  // namespace zerandi
