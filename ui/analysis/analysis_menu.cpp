/*
 * Builds the main window's analysis menu and runs its commands. The menu table maps each action to
 * a member function, and each call goes through RunReported, so an AppError thrown by a command is
 * reported there. The analysis window and solve dialog are created on first use, without a parent,
 * and are deleted with this object, which is a child of the main window. Every export asks through
 * a replaceable chooser function for its path, scope or files. It starts from CurrentDesign, which
 * commits typed text and refuses a design without formulas.
 */
#include "analysis_menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "analysis_texts.h"
#include "analysis_window.h"
#include "devices/error_report.h"
#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "report/design_files.h"
#include "signoff_export.h"
#include "solve_dialog.h"
#include "spice_export.h"
#include "window_placement.h"
#include "ui/design_session.h"
#include "ui/file_menu.h"
#include "ui/main_window.h"
#include "ui/program_settings.h"
#include "ui/result_box.h"

namespace zerandi {

namespace {

// One menu command: the action's object name, its caption and the member function it runs.
struct MenuItem {
    const char* name;
    const char* caption;
    void (AnalysisMenu::*handler)();
};

// The object names are looked up later by name (UpdateCommands finds "SolveItem"), so renaming one
// here breaks that lookup.
constexpr MenuItem kItems[] = {
    {"AnalyseItem", "设计分析…", &AnalysisMenu::OpenAnalysis},
    {"SolveItem", "按目标选电阻…", &AnalysisMenu::OpenSolve},
    {"ExportItem", "导出分析报告…", &AnalysisMenu::ExportReport},
    {"SignoffItem", "导出签核报告…", &AnalysisMenu::ExportSignoff},
    {"SpiceItem", "导出 SPICE 网表…", &AnalysisMenu::ExportSpice},
    {"CopyItem", "复制到剪贴板", &AnalysisMenu::CopyReport},
};

// The folder of the last export, one key among the program's settings.
const QString kExportFolderKey = QStringLiteral("exportFolder");

QString CircuitStem(int family, int variant) { return Utf8(SchematicHeading(family, variant)); }

// The analysis goes along when it was run for exactly the design shown.
ExportSubject WithMatchingAnalysis(ExportSubject subject, const AnalysisWindow* analysisWindow) {
    // While a run is in progress, or before the window exists, the export carries no analysis.
    if (!analysisWindow || analysisWindow->Running()) return subject;
    const ExportSubject run = analysisWindow->Subject();
    // An analysis of a different design or of other inputs is dropped rather than exported with
    // the wrong design.
    if (run.analysis && SameDesign(run, subject)) subject.analysis = run.analysis;
    return subject;
}

}  // namespace

// Parented to the main window, this object and the windows it deletes go away with it.
AnalysisMenu::AnalysisMenu(TK042F001& window, DesignSession& session)
    : QObject(&window), window_(window), session_(session) {
    setObjectName("AnalysisMenuCommands");
    // Before the help menu, when the window has one already.
    menu_ = new QMenu(QStringLiteral("分析(&N)"), window.menuBar());
    menu_->setObjectName("AnalysisMenu");
    const auto* help = window.menuBar()->findChild<QMenu*>("HelpMenu", Qt::FindDirectChildrenOnly);
    // With no help menu the null action makes insertMenu append the menu at the end of the bar.
    window.menuBar()->insertMenu(help ? help->menuAction() : nullptr, menu_);
    for (const MenuItem& item : kItems) {
        QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        // The member pointer is copied so the lambda does not refer to the loop's table entry.
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    }
    connect(&session, &DesignSession::variantChanged, this, &AnalysisMenu::UpdateCommands);
    // Called once now so the solve command starts in the right state before any variant change
    // arrives.
    UpdateCommands();
    choosePath_ = [this](const QString& proposed, const QString& filters, QString* selectedFilter) {
        // The dialog title is picked by comparing the filter string with the known filter sets;
        // any other filter counts as an analysis report.
        const QString title = filters == SpiceNetlistFilter() ? QStringLiteral("导出 SPICE 网表")
                              : filters == SignoffFilters()   ? QStringLiteral("导出签核报告")
                                                              : QStringLiteral("导出分析报告");
        return QFileDialog::getSaveFileName(&window_, title, proposed, filters, selectedFilter);
    };
    chooseScope_ = [this] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("导出签核报告"),
                        QStringLiteral("为哪些设计导出签核报告？\n选择多个设计文件时，报告的第一页是汇总。"),
                        QMessageBox::NoButton, &window_);
        box.setObjectName("SignoffScopeQuestion");
        QPushButton* open = box.addButton(QStringLiteral("当前设计"), QMessageBox::AcceptRole);
        QPushButton* files = box.addButton(QStringLiteral("选择设计文件…"), QMessageBox::ActionRole);
        box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(open);
        auto* withOpen = new QCheckBox(QStringLiteral("选择设计文件时也包括当前设计（排在最前）"));
        box.setCheckBox(withOpen);
        box.exec();
        // A scope left at its default means cancelled, which covers the cancel button and closing
        // the box.
        SignoffScope scope;
        if (box.clickedButton() == open) scope.kind = SignoffScope::Kind::OpenDesign;
        else if (box.clickedButton() == files) scope = {SignoffScope::Kind::DesignFiles, withOpen->isChecked()};
        return scope;
    };
    chooseFiles_ = [this](const QString& folder) {
        return QFileDialog::getOpenFileNames(&window_, QStringLiteral("选择设计文件"), folder, DesignFileFilter());
    };
}

AnalysisMenu::~AnalysisMenu() {
    // Only windows still shown have their place remembered here; closed ones remembered it when
    // they finished.
    for (QWidget* w : {static_cast<QWidget*>(analysisWindow_), static_cast<QWidget*>(solveDialog_)})
        if (w && w->isVisible()) RememberPlace(*w);
    // The windows have no parent, so they are deleted here explicitly.
    delete analysisWindow_;
    delete solveDialog_;
}

void AnalysisMenu::UpdateCommands() {
    menu_->findChild<QAction*>("SolveItem")->setEnabled(CanSolve(session_.Family(), session_.Variant()));
}

ExportSubject AnalysisMenu::CurrentDesign() const {
    // Committed first, so text still being typed in the main window is part of the inputs
    // returned.
    window_.CommitPendingEntries();
    const int family = session_.Family();
    const int variant = session_.Variant();
    if (!FindFormulas(family, variant)) throw AppError(QStringLiteral("没有选定电路变体：请先在左侧选择一个电路"));
    return {family, variant, session_.Inputs(), nullptr};
}

template <typename Window>
Window* AnalysisMenu::Raise(Window*& window) {
    // Each window is created once, on the session, and reused afterwards.
    if (!window) {
        window = new Window(session_);
        // Left open, this window does not keep the application running once the main window
        // closes.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->setFont(window_.font());
        // Closed, it keeps its size and place for the next time.
        connect(window, &QDialog::finished, window, [window] { RememberPlace(*window); });
    }
    // A window that is already shown stays where the user put it; only a hidden one is placed
    // again.
    if (!window->isVisible())
        PlaceBeside(*window, window_, window->UsableWidth(), {analysisWindow_, solveDialog_});
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void AnalysisMenu::OpenAnalysis() {
    // Called for its check alone: it throws before the window is created when no variant is
    // chosen.
    CurrentDesign();  // there must be a design to analyse
    const bool first = !analysisWindow_;
    Raise(analysisWindow_);
    // The connections are made only when the window is first created, so reopening it does not add
    // duplicate handlers.
    if (first) {
        connect(analysisWindow_, &AnalysisWindow::exportRequested, this,
                [this] { RunReported([&] { Export(analysisWindow_->Subject()); }); });
        connect(analysisWindow_, &AnalysisWindow::copyRequested, this,
                [this] { RunReported([&] { Copy(analysisWindow_->Subject()); }); });
    }
}

void AnalysisMenu::OpenSolve() {
    const ExportSubject design = CurrentDesign();  // the solve dialog keeps the design it is opened on
    const bool first = !solveDialog_;
    // The design is passed again at every opening, so the dialog works on the design as it is now.
    Raise(solveDialog_)->ShowDesign(design.family, design.variant, design.inputs);
    if (first) {
        connect(solveDialog_, &SolveDialog::applyRequested, this, [this](const ProposalToWrite& proposal) {
            RunReported([&] {
                if (!WriteProposal(proposal)) return;
                solveDialog_->ShowWritten(proposal);
                // The values are to be seen where they went.
                window_.raise();
                window_.activateWindow();
            });
        });
    }
}

bool AnalysisMenu::WriteProposal(const ProposalToWrite& proposal) {
    // The proposal's six fields, in declaration order.
    const auto& [family, variant, inputs, resistors, strings, summary] = proposal;
    // The first write fails when the session no longer shows the proposal's design, which leads to
    // the question below.
    if (!session_.WriteResistors(family, variant, inputs, resistors, strings)) {
        const QString proposed = Utf8(SchematicHeading(family, variant));
        const QString shown = FindFormulas(session_.Family(), session_.Variant())
                                  ? Utf8(SchematicHeading(session_.Family(), session_.Variant()))
                                  : QStringLiteral("其他电路");
        QMessageBox question(QMessageBox::Question, QStringLiteral("写入主窗口"),
                             QStringLiteral("这组电阻是为“%1”求出的，主窗口现在显示“%2”。\n"
                                            "要切换回“%1”（连同求解时的输入）并写入吗？")
                                 .arg(proposed, shown),
                             QMessageBox::NoButton, solveDialog_);
        question.setObjectName("SwitchBackQuestion");
        QPushButton* switchBack = question.addButton(QStringLiteral("切换并写入"), QMessageBox::AcceptRole);
        question.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        question.exec();
        if (question.clickedButton() != switchBack) return false;
        session_.ReturnTo(family, variant, inputs);
        // After switching back, the main window must really show the proposal's variant and the
        // write must succeed, or the command fails with an error.
        if (window_.CircuitFamily() != family || window_.CircuitVariant() != variant ||
            !session_.WriteResistors(family, variant, inputs, resistors, strings))
            throw AppError(QStringLiteral("主窗口无法切换到“%1”").arg(proposed));
    }
    window_.RichEdit1()->clear();  // no report of the old values beside the new ones
    return true;
}

void AnalysisMenu::ExportReport() { Export(WithMatchingAnalysis(CurrentDesign(), analysisWindow_)); }

// Where exports go: the folder last chosen for one, at first the open
// design's folder, or the home folder.
QString AnalysisMenu::ExportFolder() const {
    // A remembered folder is used only while it still exists as a folder.
    const QString kept = ProgramSettings()->value(kExportFolderKey).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) return kept;
    const QString design = session_.FilePath();
    return design.isEmpty() ? QDir::homePath() : QFileInfo(design).absolutePath();
}

QString AnalysisMenu::AskSavePath(const QString& name, const QString& filters, QString* selectedFilter) {
    const QString proposed = QDir(ExportFolder()).filePath(ProposedExportName(name, QDate::currentDate(), filters));
    const QString chosen = choosePath_(proposed, filters, selectedFilter);
    // The folder is remembered only when the user chose a path, not on cancel.
    if (!chosen.isEmpty()) ProgramSettings()->setValue(kExportFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

// The open design with its analysis settings (limits among them), file name,
// note and devices; or design files, each with its own; for several, the
// report starts with a summary page. Files are read before anything is asked
// or written, so that one that cannot be read leaves no report.
void AnalysisMenu::ExportSignoff() {
    // Cancelling the scope question leaves nothing read and nothing written.
    const SignoffScope scope = chooseScope_();
    if (scope.kind == SignoffScope::Kind::Cancelled) return;
    std::vector<report::SignoffSubject> subjects;
    if (scope.kind == SignoffScope::Kind::OpenDesign || scope.withOpenDesign) {
        // Called for its effects only: typed text is committed, and it throws when no variant is
        // chosen.
        CurrentDesign();  // typed text committed; there must be a variant
        subjects.push_back(report::SubjectOf(session_.Document(), session_.FileName()));
    }
    QStringList files;
    if (scope.kind == SignoffScope::Kind::DesignFiles) {
        // Cancelling the file dialog ends the command before any file is read.
        files = chooseFiles_(ExportFolder());
        if (files.isEmpty()) return;
        for (report::SignoffSubject& s : ReadSignoffSubjects(files)) subjects.push_back(std::move(s));
    }
    // One subject proposes its circuit's name; several propose "签核汇总-" with their count, e.g.
    // three designs give "签核汇总-3".
    const QString name = subjects.size() == 1 ? CircuitStem(subjects.front().family, subjects.front().variant)
                                              : QStringLiteral("签核汇总-%1").arg(subjects.size());
    QString filter;
    const QString chosen = AskSavePath(name, SignoffFilters(), &filter);
    if (chosen.isEmpty()) return;
    // The chosen files come first and the open design's path last, and only those that went into
    // the report are listed.
    QStringList sources = scope.kind == SignoffScope::Kind::DesignFiles ? files : QStringList();
    if (scope.kind == SignoffScope::Kind::OpenDesign || scope.withOpenDesign) sources << session_.FilePath();
    SaveSignoffReport(chosen, filter, subjects, sources);
}

void AnalysisMenu::ExportSpice() {
    const ExportSubject design = CurrentDesign();
    const QString chosen = AskSavePath(CircuitStem(design.family, design.variant), SpiceNetlistFilter(), nullptr);
    if (chosen.isEmpty()) return;
    // The suffix is added to the chosen path before saving.
    SaveSpiceNetlist(WithNetlistSuffix(chosen), design);
}

void AnalysisMenu::CopyReport() { Copy(WithMatchingAnalysis(CurrentDesign(), analysisWindow_)); }

void AnalysisMenu::Export(const ExportSubject& subject) {
    QString filter;
    const QString chosen = AskSavePath(CircuitStem(subject.family, subject.variant), ExportFilters(), &filter);
    if (chosen.isEmpty()) return;
    // The format is chosen from the path and the filter picked, and the matching suffix is then
    // added to the path.
    const ExportFormat format = ChooseExportFormat(chosen, filter);
    SaveExport(WithExportSuffix(chosen, format), format, subject);
}

void AnalysisMenu::Copy(const ExportSubject& subject) { QApplication::clipboard()->setText(ExportPlainText(subject)); }

QString ProposedExportName(const QString& stem, const QDate& date, const QString& filters) {
    // Finds the first "*.ext" in the filters; for "PDF (*.pdf);;HTML (*.html)" it captures "pdf".
    static const QRegularExpression firstSuffix(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch suffix = firstSuffix.match(filters);
    // The stem, an underscore, the date in ISO form (year-month-day) and, when a filter has a
    // suffix, that suffix; with no match the name has no suffix.
    return stem + u'_' + date.toString(Qt::ISODate) + (suffix.hasMatch() ? u'.' + suffix.captured(1) : QString());
}

// The menu is parented to the window, so the caller does not delete it.
AnalysisMenu* AddAnalysisMenu(TK042F001& window, DesignSession& session) { return new AnalysisMenu(window, session); }

}  // namespace zerandi
