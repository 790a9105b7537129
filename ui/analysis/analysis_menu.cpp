#include "analysis_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "analysis_texts.h"
#include "analysis_window.h"
#include "devices/error_report.h"
#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "signoff_export.h"
#include "solve_dialog.h"
#include "spice_export.h"
#include "window_placement.h"
#include "ui/design_session.h"
#include "ui/main_window.h"
#include "ui/result_box.h"

namespace zerandi {

namespace {

struct MenuItem {
    const char* name;
    const char* caption;
    void (AnalysisMenu::*handler)();
};

constexpr MenuItem kItems[] = {
    {"AnalyseItem", "设计分析…", &AnalysisMenu::OpenAnalysis},
    {"SolveItem", "按目标选电阻…", &AnalysisMenu::OpenSolve},
    {"ExportItem", "导出分析报告…", &AnalysisMenu::ExportReport},
    {"SignoffItem", "导出签核报告…", &AnalysisMenu::ExportSignoff},
    {"SpiceItem", "导出 SPICE 网表…", &AnalysisMenu::ExportSpice},
    {"CopyItem", "复制到剪贴板", &AnalysisMenu::CopyReport},
};

// The analysis goes along when it was run for exactly the design shown.
ExportSubject WithMatchingAnalysis(ExportSubject subject, const AnalysisWindow* analysisWindow) {
    if (!analysisWindow || analysisWindow->Running()) return subject;
    const ExportSubject run = analysisWindow->Subject();
    if (run.analysis && SameDesign(run, subject)) subject.analysis = run.analysis;
    return subject;
}

}  // namespace

AnalysisMenu::AnalysisMenu(TK042F001& window, DesignSession& session)
    : QObject(&window), window_(window), session_(session) {
    setObjectName("AnalysisMenuCommands");
    // Before the help menu, when the window has one already.
    menu_ = new QMenu(QStringLiteral("分析(&N)"), window.menuBar());
    menu_->setObjectName("AnalysisMenu");
    const auto* help = window.menuBar()->findChild<QMenu*>("HelpMenu", Qt::FindDirectChildrenOnly);
    window.menuBar()->insertMenu(help ? help->menuAction() : nullptr, menu_);
    for (const MenuItem& item : kItems) {
        QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    }
    connect(&session, &DesignSession::variantChanged, this, &AnalysisMenu::UpdateCommands);
    UpdateCommands();
    choosePath_ = [this](const QString& filters, QString* selectedFilter) {
        const QString title =
            filters == SpiceNetlistFilter() ? QStringLiteral("导出 SPICE 网表") : QStringLiteral("导出分析报告");
        return QFileDialog::getSaveFileName(&window_, title, QString(), filters, selectedFilter);
    };
}

AnalysisMenu::~AnalysisMenu() {
    delete analysisWindow_;
    delete solveDialog_;
}

void AnalysisMenu::UpdateCommands() {
    menu_->findChild<QAction*>("SolveItem")->setEnabled(CanSolve(session_.Family(), session_.Variant()));
}

ExportSubject AnalysisMenu::CurrentDesign() const {
    window_.CommitPendingEntries();
    const int family = session_.Family();
    const int variant = session_.Variant();
    if (!FindFormulas(family, variant)) throw AppError(QStringLiteral("没有选定电路变体：请先在左侧选择一个电路"));
    return {family, variant, session_.Inputs(), nullptr};
}

template <typename Window>
Window* AnalysisMenu::Raise(Window*& window) {
    if (!window) {
        window = new Window(session_);
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->setFont(window_.font());
    }
    if (!window->isVisible()) PlaceBeside(*window, window_);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void AnalysisMenu::OpenAnalysis() {
    CurrentDesign();  // there must be a design to analyse
    const bool first = !analysisWindow_;
    Raise(analysisWindow_);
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
    Raise(solveDialog_)->ShowDesign(design.family, design.variant, design.inputs);
    if (first) {
        connect(solveDialog_, &SolveDialog::applyRequested, this,
                [this](int family, int variant, const DesignInputs& inputs, const std::vector<int>& resistors) {
                    RunReported([&] { WriteProposal(family, variant, inputs, resistors); });
                });
    }
}

void AnalysisMenu::WriteProposal(int family, int variant, const DesignInputs& inputs,
                                 const std::vector<int>& resistors) {
    if (!session_.WriteResistors(family, variant, inputs, resistors)) {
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
        if (question.clickedButton() != switchBack) return;
        session_.ReturnTo(family, variant, inputs);
        if (window_.CircuitFamily() != family || window_.CircuitVariant() != variant ||
            !session_.WriteResistors(family, variant, inputs, resistors))
            throw AppError(QStringLiteral("主窗口无法切换到“%1”").arg(proposed));
    }
    window_.RichEdit1()->clear();  // no report of the old values beside the new ones
}

void AnalysisMenu::ExportReport() { Export(WithMatchingAnalysis(CurrentDesign(), analysisWindow_)); }

// With the design's analysis settings (limits among them).
void AnalysisMenu::ExportSignoff() {
    const ExportSubject design = CurrentDesign();
    const analysis::AnalysisOptions options = session_.AnalysisSettings();
    QString filter;
    const QString chosen = choosePath_(SignoffFilters(), &filter);
    if (chosen.isEmpty()) return;
    SaveSignoffReport(chosen, filter, design, options, session_.FileName(),
                      QString::fromStdString(session_.Document().note));
}

void AnalysisMenu::ExportSpice() {
    const ExportSubject design = CurrentDesign();
    const QString chosen = choosePath_(SpiceNetlistFilter(), nullptr);
    if (chosen.isEmpty()) return;
    SaveSpiceNetlist(WithNetlistSuffix(chosen), design);
}

void AnalysisMenu::CopyReport() { Copy(WithMatchingAnalysis(CurrentDesign(), analysisWindow_)); }

void AnalysisMenu::Export(const ExportSubject& subject) {
    QString filter;
    const QString chosen = choosePath_(ExportFilters(), &filter);
    if (chosen.isEmpty()) return;
    const ExportFormat format = ChooseExportFormat(chosen, filter);
    SaveExport(WithExportSuffix(chosen, format), format, subject);
}

void AnalysisMenu::Copy(const ExportSubject& subject) { QApplication::clipboard()->setText(ExportPlainText(subject)); }

AnalysisMenu* AddAnalysisMenu(TK042F001& window, DesignSession& session) { return new AnalysisMenu(window, session); }

}  // namespace zerandi
