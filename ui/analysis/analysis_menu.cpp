#include "analysis_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

#include "analysis_window.h"
#include "devices/error_report.h"
#include "engine/formula_table.h"
#include "main_window_link.h"
#include "solve_dialog.h"
#include "ui/main_window.h"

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

AnalysisMenu::AnalysisMenu(TK042F001& window) : QObject(&window), window_(window) {
    setObjectName("AnalysisMenuCommands");
    menu_ = window.menuBar()->addMenu(QStringLiteral("分析(&N)"));
    menu_->setObjectName("AnalysisMenu");
    for (const MenuItem& item : kItems) {
        QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    }
    choosePath_ = [this](const QString& filters, QString* selectedFilter) {
        return QFileDialog::getSaveFileName(&window_, QStringLiteral("导出分析报告"), QString(), filters,
                                            selectedFilter);
    };
}

ExportSubject AnalysisMenu::CurrentDesign() const {
    const int family = window_.CircuitFamily();
    const int variant = window_.CircuitVariant();
    if (!FindFormulas(family, variant)) throw AppError(QStringLiteral("没有选定电路变体：请先在左侧选择一个电路"));
    return {family, variant, CurrentInputs(window_), nullptr};
}

template <typename Window>
Window* AnalysisMenu::Raise(Window*& window) {
    if (!window) window = new Window(&window_);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void AnalysisMenu::OpenAnalysis() {
    const ExportSubject design = CurrentDesign();
    const bool first = !analysisWindow_;
    Raise(analysisWindow_)->ShowDesign(design.family, design.variant, design.inputs);
    if (first) {
        connect(analysisWindow_, &AnalysisWindow::exportRequested, this,
                [this] { RunReported([&] { Export(analysisWindow_->Subject()); }); });
        connect(analysisWindow_, &AnalysisWindow::copyRequested, this,
                [this] { RunReported([&] { Copy(analysisWindow_->Subject()); }); });
    }
}

void AnalysisMenu::OpenSolve() {
    const ExportSubject design = CurrentDesign();
    const bool first = !solveDialog_;
    Raise(solveDialog_)->ShowDesign(design.family, design.variant, design.inputs);
    if (first) {
        connect(solveDialog_, &SolveDialog::applyRequested, this,
                [this](const DesignInputs& inputs, const std::vector<int>& resistors) {
                    WriteResistorRows(window_, inputs, resistors);
                });
    }
}

void AnalysisMenu::ExportReport() { Export(WithMatchingAnalysis(CurrentDesign(), analysisWindow_)); }

void AnalysisMenu::CopyReport() { Copy(WithMatchingAnalysis(CurrentDesign(), analysisWindow_)); }

void AnalysisMenu::Export(const ExportSubject& subject) {
    QString filter;
    const QString chosen = choosePath_(ExportFilters(), &filter);
    if (chosen.isEmpty()) return;
    const ExportFormat format = ChooseExportFormat(chosen, filter);
    SaveExport(WithExportSuffix(chosen, format), format, subject);
}

void AnalysisMenu::Copy(const ExportSubject& subject) {
    QApplication::clipboard()->setText(ExportPlainText(subject));
}

AnalysisMenu* AddAnalysisMenu(TK042F001& window) { return new AnalysisMenu(window); }

}  // namespace zerandi
