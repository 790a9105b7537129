#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <memory>

#include "engine/analysis/design_analysis.h"
#include "report_export.h"

class QChartView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace zerandi {

class AnalysisOptionsForm;
class AnalysisRun;
class DesignSession;

// Runs up to this many samples are quick (about 50 ms): after a change of the
// design the window runs them again by itself; longer ones wait for 运行.
inline constexpr std::size_t kRerunSamples = 100000;

// The size the window opens with where the screen has room for it.
inline constexpr QSize kAnalysisWindowSize{1200, 860};

// The design analysis of the session's design: options (the variant's own,
// kept in the session), a run on a worker thread with progress and cancel,
// then tables and charts of the result. The heading names the design shown.
// When the design changes after a run the result is marked out of date at
// once and, for a quick run, run again.
class AnalysisWindow : public QDialog {
    Q_OBJECT
public:
    explicit AnalysisWindow(DesignSession& session, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    void Run();
    void Cancel();
    bool Running() const;

    // The result of the design shown; null before a run and while the
    // result shown is out of date.
    const analysis::DesignAnalysis* Result() const;
    bool OutOfDate() const { return result_ && !SameDesign(resultDesign_, design_); }
    // The design and, once run for exactly it, its analysis.
    ExportSubject Subject() const;
    QLabel* heading() const { return heading_; }
    // The narrowest width at which the window shows its controls without scrolling sideways.
    int UsableWidth() const;

    AnalysisOptionsForm* options() const { return options_; }
    QPushButton* runButton() const { return runButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* status() const { return status_; }
    QLabel* warnings() const { return warnings_; }
    QTabWidget* tabs() const { return tabs_; }
    QScrollArea* summaryScroll() const { return summaryScroll_; }
    QComboBox* functionChoice() const { return functionChoice_; }
    QTableWidget* summaryTable() const { return summary_; }
    QTableWidget* statisticsTable() const { return statistics_; }
    QTableWidget* yieldTable() const { return yield_; }
    // The tables and charts of the other tabs are made when their tab is
    // first shown; asking for one makes its tab's page at once.
    QTableWidget* sensitivityTable() const { return Page(ResultPage::Sensitivity).table; }
    QTableWidget* temperatureTable() const { return Page(ResultPage::Temperatures).table; }
    QTableWidget* fanCurveTable() const { return Page(ResultPage::FanCurve).table; }
    QChartView* histogramView() const { return Page(ResultPage::Distribution).chart; }
    QChartView* sensitivityView() const { return Page(ResultPage::Sensitivity).chart; }
    QChartView* fanCurveView() const { return Page(ResultPage::FanCurve).chart; }

signals:
    void runEnded();  // after a result or a failure is shown
    void exportRequested();
    void copyRequested();

public slots:
    void reject() override;  // closing the window also stops a run

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FollowDesign();
    void ShowHeading();
    void ScheduleRerun();
    void BuildControls();
    QWidget* BuildResultTabs();
    void ShowRunning(bool running);
    void Finished(std::shared_ptr<const analysis::DesignAnalysis> result);
    void Failed(const QString& message);
    void ShowResult();
    void ShowFunction(int index);
    void ClearResult();

    DesignSession& session_;
    ExportSubject design_;
    ExportSubject runDesign_;     // of the last run started
    ExportSubject resultDesign_;  // of result_
    std::shared_ptr<const analysis::DesignAnalysis> result_;
    bool ran_ = false;             // a run was started for the design or one before it
    bool rerunWaiting_ = false;    // a quick rerun waits for the run going on to end
    bool rerunOnShow_ = false;     // a quick rerun waits for the closed window to be shown
    QTimer* rerunTimer_ = nullptr;

    AnalysisRun* run_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    QElapsedTimer clock_;

    QScrollArea* scroll_ = nullptr;
    QScrollArea* summaryScroll_ = nullptr;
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
    // The tabs after the summary, each a page that is filled when first shown.
    enum class ResultPage { Distribution, Sensitivity, Temperatures, FanCurve };
    static constexpr int kResultPages = 4;
    struct LazyPage {
        QWidget* page = nullptr;  // in the tab widget from the start
        bool built = false;
        bool stale = true;  // shows another result than result_ (or none)
        QTableWidget* table = nullptr;
        QChartView* chart = nullptr;
    };
    // The page made and showing result_; const for the accessors above.
    const LazyPage& Page(ResultPage which) const;
    void BuildPage(ResultPage which);
    void FillPage(ResultPage which);
    // Marks every page as showing an older result, filling the one in view.
    void PagesChanged();
    std::array<LazyPage, kResultPages> pages_{};
};

}  // namespace zerandi
