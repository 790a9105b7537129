#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

#include "engine/analysis/design_analysis.h"
#include "report_export.h"

class QChartView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace zerandi {

class AnalysisOptionsForm;
class AnalysisRun;

// The design analysis of one variant: options, a run on a worker thread with
// progress and cancel, then tables and charts of the result.
class AnalysisWindow : public QDialog {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // The design to analyse. A result for another design is dropped.
    void ShowDesign(int family, int variant, const DesignInputs& inputs);
    void Run();
    void Cancel();
    bool Running() const;

    const analysis::DesignAnalysis* Result() const { return result_.get(); }
    // The design and, once run, its analysis.
    ExportSubject Subject() const;

    AnalysisOptionsForm* options() const { return options_; }
    QPushButton* runButton() const { return runButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* status() const { return status_; }
    QLabel* warnings() const { return warnings_; }
    QTabWidget* tabs() const { return tabs_; }
    QComboBox* functionChoice() const { return functionChoice_; }
    QTableWidget* summaryTable() const { return summary_; }
    QTableWidget* statisticsTable() const { return statistics_; }
    QTableWidget* yieldTable() const { return yield_; }
    QTableWidget* sensitivityTable() const { return sensitivity_; }
    QTableWidget* temperatureTable() const { return temperatures_; }
    QTableWidget* fanCurveTable() const { return fanTable_; }
    QChartView* histogramView() const { return histogram_; }
    QChartView* sensitivityView() const { return sensitivityChart_; }
    QChartView* fanCurveView() const { return fanChart_; }

signals:
    void runEnded();  // after a result or a failure is shown
    void exportRequested();
    void copyRequested();

public slots:
    void reject() override;  // closing the window also stops a run

private:
    void BuildControls();
    QWidget* BuildResultTabs();
    void ShowRunning(bool running);
    void Finished(std::shared_ptr<const analysis::DesignAnalysis> result);
    void Failed(const QString& message);
    void ShowResult();
    void ShowFunction(int index);
    void ClearResult();

    ExportSubject design_;
    ExportSubject runDesign_;
    std::shared_ptr<const analysis::DesignAnalysis> result_;

    AnalysisRun* run_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QElapsedTimer clock_;

    QLabel* heading_ = nullptr;
    AnalysisOptionsForm* options_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* warnings_ = nullptr;  // inputs or specified points out of order
    QTabWidget* tabs_ = nullptr;
    QComboBox* functionChoice_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QTableWidget* statistics_ = nullptr;
    QTableWidget* yield_ = nullptr;
    QWidget* yieldCaption_ = nullptr;
    QTableWidget* sensitivity_ = nullptr;
    QTableWidget* temperatures_ = nullptr;
    QTableWidget* fanTable_ = nullptr;
    QChartView* histogram_ = nullptr;
    QChartView* sensitivityChart_ = nullptr;
    QChartView* fanChart_ = nullptr;
    QWidget* temperatureTab_ = nullptr;
    QWidget* fanTab_ = nullptr;
};

}  // namespace zerandi
