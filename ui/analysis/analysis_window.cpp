/*
 * Shows the design analysis of the session's design and keeps it in step with the session.
 * FollowDesign compares the request built from the session with result_ and with the run going on.
 * It clears or marks the result stale, and for a quick run it arms the zero-delay rerunTimer_.
 * That timer starts a run at once, or waits for the run going on (rerunWaiting_), or waits for the
 * window to be shown (rerunOnShow_). Start hands the request to AnalysisRun, and progressTimer_
 * polls its progress. Finished drops a result that no longer matches the request and otherwise
 * shows it. The four tabs after the summary are LazyPage entries, built when first asked for and
 * refilled whenever they are stale.
 */
#include "analysis_window.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis_charts.h"
#include "analysis_options_form.h"
#include "analysis_run.h"
#include "analysis_tables.h"
#include "analysis_texts.h"
#include "devices/error_report.h"
#include "export_note.h"
#include "ui/design_session.h"
#include "engine/catalogue.h"

namespace zerandi {

namespace {

// The progress bar runs from 0 to this, so a Progress() fraction of 0.25 shows as 250.
constexpr int kProgressSteps = 1000;
// The bar is polled, not signalled: it reads the run's progress every 50 ms while a run goes on.
constexpr int kProgressIntervalMs = 50;

// Least size of a chart view; the lazy chart pages get it before their charts exist.
constexpr QSize kChartLeast{360, 260};

QChartView* NewChartView(const char* name, QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(kChartLeast);
    return view;
}

QWidget* Stack(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    for (QWidget* w : widgets) layout->addWidget(w);
    return page;
}

// Contents that scroll when the space given is smaller than they need.
QScrollArea* Scrolling(QWidget* contents, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidget(contents);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// The corners and the notes of the summary wrap at these widths rather than widen the table.
constexpr int kCornerWidth = 180;
constexpr int kNotesWidth = 220;

// A chart still reads at this width; a table needs all its columns.
constexpr int kChartReadableWidth = 320;

// A table needs its full header length, its row header, two frame widths and room for a vertical
// scroll bar, so that every column shows. Any other pane takes its minimum size hint, but never
// less than 320.
int ReadableWidth(const QWidget* pane) {
    if (const auto* table = qobject_cast<const QTableWidget*>(pane))
        return table->horizontalHeader()->length() + table->verticalHeader()->width() + 2 * table->frameWidth() +
               table->verticalScrollBar()->sizeHint().width();
    return std::max(pane->minimumSizeHint().width(), kChartReadableWidth);
}

// Two panes side by side where the page has room for both to read whole,
// else one above the other, so that a narrow window does not scroll sideways.
class PanesSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;
    // Turns to suit the width, as after the table's columns changed.
    void Fit() {
        // For example, with a 5 px handle, a table needing 500 and a chart needing 320, the sum is
        // 825: a width of 800 turns the panes vertical.
        int needed = handleWidth();
        for (int i = 0; i < count(); ++i) needed += ReadableWidth(widget(i));
        const Qt::Orientation wanted = width() >= needed ? Qt::Horizontal : Qt::Vertical;
        // The orientation is set only when it differs, so a resize that keeps it causes no
        // relayout.
        if (orientation() != wanted) setOrientation(wanted);
    }

protected:
    // Fit runs before the base resize, so the splitter lays its panes out in the orientation that
    // suits the new width.
    void resizeEvent(QResizeEvent* event) override {
        Fit();
        QSplitter::resizeEvent(event);
    }
};

// Two panes the user can resize; the growing one takes the window's extra width.
QSplitter* SideBySide(QWidget* parent, QWidget* left, QWidget* right, int growing, const QList<int>& sizes) {
    // A PanesSplitter rather than a plain splitter, so that the pair turns vertical when the
    // window is too narrow for both.
    auto* splitter = new PanesSplitter(Qt::Horizontal, parent);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the pane at index growing stretches; the other keeps the size given in sizes.
    splitter->setStretchFactor(growing, 1);
    splitter->setSizes(sizes);
    return splitter;
}

// The share of the run that was done: all of it, or after a cancel the share
// of the samples drawn.
int StepsDone(const analysis::DesignAnalysis& a) {
    // A finished run fills the whole bar.
    if (!a.cancelled) return kProgressSteps;
    const std::size_t asked = a.options.monteCarlo.samples;
    // The drawn count comes from the first function's Monte Carlo statistics; with no functions,
    // or no statistics, the bar shows 0.
    const auto& drawn = a.functions.empty() ? std::nullopt : a.functions.front().monteCarlo;
    if (!drawn || asked == 0) return 0;
    // The min keeps the bar at most full, and the product is taken in 64 bits. For example, 50000
    // drawn of 200000 asked gives 50000 × 1000 / 200000 = 250.
    return static_cast<int>(std::min<std::uint64_t>(drawn->samples, asked) * kProgressSteps / asked);
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// Order matters here. BuildControls must come before ClearResult, which empties the tables and
// tabs it makes. FollowDesign comes last, to write the first status line and possibly arm a rerun.
AnalysisWindow::AnalysisWindow(DesignSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("AnalysisWindow");
    setWindowTitle(QStringLiteral("设计分析"));
    setModal(false);
    run_ = new AnalysisRun(this);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressIntervalMs);
    // The lambda reads progress_, which BuildControls makes later; the timer only starts in
    // ShowRunning, so the widget exists by the first tick.
    connect(progressTimer_, &QTimer::timeout, this,
            [this] { progress_->setValue(static_cast<int>(run_->Progress() * kProgressSteps)); });
    connect(run_, &AnalysisRun::finished, this, &AnalysisWindow::Finished);
    connect(run_, &AnalysisRun::failed, this, &AnalysisWindow::Failed);
    BuildControls();
    resize(kAnalysisWindowSize);
    // The changes of one command (a variant's layout, a proposal) come as a
    // burst: one rerun after the burst.
    rerunTimer_ = new QTimer(this);
    rerunTimer_->setSingleShot(true);
    rerunTimer_->setInterval(0);
    // A closed window defers the rerun to showEvent. A run going on defers it to Finished.
    // Otherwise the rerun starts now.
    connect(rerunTimer_, &QTimer::timeout, this, [this] {
        if (!isVisible()) rerunOnShow_ = true;
        else if (Running()) rerunWaiting_ = true;
        else Start();
    });
    connect(&session_, &DesignSession::variantChanged, this, &AnalysisWindow::FollowDesign);
    connect(&session_, &DesignSession::inputsChanged, this, &AnalysisWindow::FollowDesign);
    connect(&session_, &DesignSession::typedEntryChanged, this, &AnalysisWindow::FollowDesign);
    connect(&session_, &DesignSession::analysisSettingsChanged, this, &AnalysisWindow::FollowDesign);
    connect(&session_, &DesignSession::fileStateChanged, this, &AnalysisWindow::ShowHeading);
    ClearResult();
    FollowDesign();
}

AnalysisWindow::~AnalysisWindow() = default;

int AnalysisWindow::UsableWidth() const {
    // The contents' least width plus room for the vertical scroll bar of the window's scroll area.
    return scroll_->widget()->minimumSizeHint().width() + scroll_->verticalScrollBar()->sizeHint().width();
}

void AnalysisWindow::BuildControls() {
    heading_ = Caption(QString(), this);
    options_ = new AnalysisOptionsForm(session_, this);

    runButton_ = new QPushButton(QStringLiteral("运行"), this);
    runButton_->setObjectName("RunButton");
    // As the default button, Enter in the window starts a run.
    runButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    cancelButton_->setObjectName("CancelButton");
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    exportButton_ = new QPushButton(QStringLiteral("导出分析报告…"), this);
    exportButton_->setObjectName("ExportButton");
    copyButton_ = new QPushButton(QStringLiteral("复制到剪贴板"), this);
    copyButton_->setObjectName("CopyButton");
    status_ = new QLabel(this);
    status_->setObjectName("StatusLabel");
    status_->setWordWrap(true);
    warnings_ = new QLabel(this);
    warnings_->setObjectName("OrderWarnings");
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet(QStringLiteral("color: #b00000;"));
    warnings_->setVisible(false);
    exportNote_ = new ExportNote(this);

    connect(runButton_, &QPushButton::clicked, this, &AnalysisWindow::Run);
    connect(cancelButton_, &QPushButton::clicked, this, &AnalysisWindow::Cancel);
    connect(exportButton_, &QPushButton::clicked, this, &AnalysisWindow::exportRequested);
    connect(copyButton_, &QPushButton::clicked, this, &AnalysisWindow::copyRequested);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_, 1);
    buttons->addWidget(exportButton_);
    buttons->addWidget(copyButton_);

    // On a screen smaller than the window the whole window scrolls.
    auto* contents = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = Scrolling(contents, this);
    scroll_->setObjectName("WindowScroll");
    outer->addWidget(scroll_);
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(heading_);
    layout->addWidget(options_);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addWidget(warnings_);
    layout->addWidget(exportNote_);
    // Stretch 1 gives the result tabs all the height the other rows leave.
    layout->addWidget(BuildResultTabs(), 1);
    // The wrapping status lines make the scroll area lay the window out by
    // preferred heights, and a chart's is tall: the results take the height
    // that is left, down to the least they need.
    tabs_->setMinimumHeight(tabs_->minimumSizeHint().height());
    tabs_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

QWidget* AnalysisWindow::BuildResultTabs() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("ResultTabs");

    // The three tables of the summary one above the other, each as tall as
    // its rows, the notes wrapped; the page scrolls as a whole when the
    // window is too low for them.
    auto* summaryPage = new QWidget;
    // The corner and notes columns get fixed wrapping widths, so long text grows rows, not the
    // table.
    summary_ = NewResultTable("SummaryTable", summaryPage);
    FitTableToRows(summary_, {{QStringLiteral("最大处"), kCornerWidth},
                              {QStringLiteral("最小处"), kCornerWidth},
                              {QStringLiteral("说明"), kNotesWidth}});
    statistics_ = NewResultTable("StatisticsTable", summaryPage);
    FitTableToRows(statistics_);
    yield_ = NewResultTable("YieldTable", summaryPage);
    FitTableToRows(yield_);
    yieldCaption_ = Caption(QStringLiteral("规格限与合格率"), summaryPage);
    auto* summaryLayout = new QVBoxLayout(summaryPage);
    summaryLayout->setContentsMargins(6, 6, 6, 6);
    summaryLayout->addWidget(Caption(QStringLiteral("最坏情况与 RSS"), summaryPage));
    summaryLayout->addWidget(NewTableLegend("SummaryLegend", summaryPage));
    summaryLayout->addWidget(StackWhenNarrow(summary_));
    summaryLayout->addWidget(Caption(QStringLiteral("蒙特卡罗统计"), summaryPage));
    summaryLayout->addWidget(StackWhenNarrow(statistics_));
    summaryLayout->addWidget(yieldCaption_);
    summaryLayout->addWidget(StackWhenNarrow(yield_));
    summaryLayout->addStretch(1);
    // The summary page scrolls inside its tab, apart from the window's own scroll area.
    summaryScroll_ = Scrolling(summaryPage, tabs_);
    summaryScroll_->setObjectName("SummaryScroll");
    tabs_->addTab(summaryScroll_, QStringLiteral("汇总"));

    // The other tabs are filled when first shown: their charts and tables
    // cost more to make than the rest of the window.
    const std::pair<ResultPage, const char*> later[] = {{ResultPage::Distribution, "分布"},
                                                        {ResultPage::Sensitivity, "灵敏度"},
                                                        {ResultPage::Temperatures, "动作温度"},
                                                        {ResultPage::FanCurve, "风扇曲线"}};
    // Only an empty page is placed in each tab here; BuildPage adds its table or chart later.
    for (const auto& [which, title] : later) {
        auto* page = new QWidget(tabs_);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // What the page's chart will need, so that the window keeps its least size.
        if (which != ResultPage::Temperatures) page->setMinimumSize(kChartLeast);
        // pages_ is indexed by the ResultPage value.
        pages_[static_cast<std::size_t>(which)].page = page;
        tabs_->addTab(page, QString::fromUtf8(title));
    }
    // A tab switch finds the lazy page in that tab and lets Page build or fill it. The summary tab
    // matches no page and does nothing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].page == tabs_->widget(index)) Page(static_cast<ResultPage>(i));
    });

    // Which trip point the distribution and sensitivity tabs show.
    auto* corner = new QWidget(tabs_);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    cornerLayout->addWidget(new QLabel(QStringLiteral("查看："), corner));
    functionChoice_ = new QComboBox(corner);
    functionChoice_->setObjectName("FunctionChoice");
    cornerLayout->addWidget(functionChoice_);
    tabs_->setCornerWidget(corner, Qt::TopRightCorner);
    // A new choice of function only marks the pages stale; FillPage reads the current index
    // itself.
    connect(functionChoice_, &QComboBox::currentIndexChanged, this, &AnalysisWindow::ShowFunction);
    return tabs_;
}

// The request pairs the session's family, variant and settings with the inputs as typed.
AnalysisRequest AnalysisWindow::Shown() const {
    // As typed: a value being typed in the main window is analysed before it is committed.
    return {session_.Family(), session_.Variant(), session_.TypedInputs(), session_.AnalysisSettings()};
}

// False when there is no result; true only when a result exists and is not of the request shown
// now.
bool AnalysisWindow::OutOfDate() const { return result_ && !IsResultOf(*result_, Shown()); }

// The session tells of every change of the design or its settings; the result
// and the run going on say what they are of.
void AnalysisWindow::FollowDesign() {
    ShowHeading();
    const AnalysisRequest shown = Shown();
    // A different family or variant drops the result altogether. A change of inputs or settings
    // keeps the old result shown, with a status note that it is stale.
    if (result_ && (result_->family != shown.family || result_->variant != shown.variant)) ClearResult();
    // Nothing to do when the run going on is for this request, or when no run goes on and the
    // result already matches it.
    if (run_->RunningFor(shown) || (!Running() && result_ && IsResultOf(*result_, shown))) return;
    // The run for an older request is cancelled; its Finished then sees a mismatch and starts
    // nothing unless a rerun waits.
    if (Running()) Cancel();
    // A rerun needs a run started earlier, formulas for the family and variant, and at most
    // kRerunSamples samples. For example, 200000 samples leaves the rerun to the 运行 button.
    const bool rerun = ran_ && FindFormulas(shown.family, shown.variant) &&
                       shown.options.monteCarlo.samples <= kRerunSamples;
    // What changed since the result shown: its inputs, or only its settings.
    const bool settingsOnly = result_ && result_->inputs == shown.inputs;
    const QString what = settingsOnly ? QStringLiteral("设置") : QStringLiteral("输入");
    const QString stale = result_ ? QStringLiteral("%1已更改：下面的结果属于更改前的%1，").arg(what)
                                  : QStringLiteral("%1已更改：").arg(what);
    if (!ran_) status_->setText(QStringLiteral("按“运行”开始分析当前输入。"));
    else if (rerun) status_->setText(stale + QStringLiteral("正在重新分析…"));
    else status_->setText(stale + QStringLiteral("请按“运行”重新分析。"));
    // The timer has zero delay and restarting it only postpones its one timeout. So several change
    // signals from one command yield a single rerun once control returns to the event loop.
    if (rerun) rerunTimer_->start();
}

void AnalysisWindow::ShowHeading() {
    // With no variant the design part of the heading is empty.
    const QString design = session_.Variant() ? Utf8(SchematicHeading(session_.Family(), session_.Variant())) : QString();
    const QString file = session_.FileName();
    const QString mark = session_.Unsaved() ? QStringLiteral(" *") : QString();
    // The file name is added in brackets, with " *" while the session has unsaved changes.
    heading_->setText(design + QStringLiteral(" — 设计分析") +
                      (file.isEmpty() ? QString() : QStringLiteral("（%1%2）").arg(file, mark)));
    setWindowTitle(QStringLiteral("设计分析 — ") + design);
}

void AnalysisWindow::Run() {
    if (Running()) return;
    // Only a run asked for by the user commits the typed entry. Automatic reruns go through Start
    // and analyse the value as typed.
    session_.CommitTypedEntry();
    Start();
}

void AnalysisWindow::Start() {
    if (Running()) return;
    // A pending automatic rerun is dropped, since this run is for the current request.
    rerunTimer_->stop();
    // After this, changes to the design may rerun on their own (see FollowDesign).
    ran_ = true;
    clock_.start();
    ShowRunning(true);
    status_->setText(QStringLiteral("正在分析…"));
    run_->Start(Shown());
}

void AnalysisWindow::Cancel() { run_->Cancel(); }

bool AnalysisWindow::Running() const { return run_->Running(); }

// Going either way, the bar starts from 0. The options are locked while a run goes on, so the
// settings cannot change under it.
void AnalysisWindow::ShowRunning(bool running) {
    runButton_->setEnabled(!running);
    cancelButton_->setEnabled(running);
    options_->setEnabled(!running);
    progress_->setValue(0);
    if (running) progressTimer_->start();
    else progressTimer_->stop();
}

void AnalysisWindow::Finished(std::shared_ptr<const analysis::DesignAnalysis> result) {
    ShowRunning(false);
    // A mismatched result is never shown. If a rerun was waiting, runEnded is emitted for the old
    // run and a new run starts for the current request.
    if (!IsResultOf(*result, Shown())) {
        // Run for a design or settings that have changed since: a quick rerun follows.
        if (rerunWaiting_) {
            rerunWaiting_ = false;
            emit runEnded();
            Start();
            return;
        }
        status_->setText(QStringLiteral("输入已更改：请按“运行”重新分析。"));
        emit runEnded();
        return;
    }
    result_ = std::move(result);
    // A completed run fills the bar; a cancelled one shows the share of samples drawn.
    progress_->setValue(StepsDone(*result_));
    // Elapsed milliseconds become seconds, shown later with two decimals.
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000;
    // The sample count shown is the first function's Monte Carlo count, or "0" when there is none.
    const analysis::SampleStatistics* drawn = result_->functions.empty() || !result_->functions.front().monteCarlo
                                                  ? nullptr
                                                  : &*result_->functions.front().monteCarlo;
    const QString samples = drawn ? QString::number(drawn->samples) : QStringLiteral("0");
    QString status =
        result_->cancelled
            ? QStringLiteral("已取消：只统计了已抽取的 %1 个样本。").arg(samples)
            : QStringLiteral("完成：%1 个样本，用时 %2 秒。").arg(samples, QString::number(seconds, 'f', 2));
    if (result_->specified.oneThreshold) status += Utf8(analysis::kOneThresholdText);
    status_->setText(status);
    ShowResult();
    emit runEnded();
}

void AnalysisWindow::Failed(const QString& message) {
    ShowRunning(false);
    // A failure also drops a waiting rerun, so a failing request is not run again by itself.
    rerunWaiting_ = false;
    status_->setText(QStringLiteral("分析失败：") + message);
    emit runEnded();
    ReportError(message);
}

void AnalysisWindow::ClearResult() {
    result_.reset();
    warnings_->clear();
    warnings_->setVisible(false);
    progress_->setValue(0);
    // The yield section, meaning its table's parent widget and its caption, stays hidden until a
    // result has yield rows.
    for (QTableWidget* table : {summary_, statistics_, yield_}) ShowTable(table, {});
    yield_->parentWidget()->setVisible(false);
    yieldCaption_->setVisible(false);
    functionChoice_->clear();
    // The temperature and fan curve tabs stay hidden until a result has data for them.
    tabs_->setTabVisible(tabs_->indexOf(pages_[static_cast<std::size_t>(ResultPage::Temperatures)].page), false);
    tabs_->setTabVisible(tabs_->indexOf(pages_[static_cast<std::size_t>(ResultPage::FanCurve)].page), false);
    // Built pages are marked stale, and the visible one is refilled, now showing nothing.
    PagesChanged();
}

void AnalysisWindow::ShowResult() {
    const analysis::DesignAnalysis& a = *result_;
    QStringList warnings;
    // One line per order warning; the label is hidden when there are none.
    for (const OrderWarning& w : a.warnings) warnings << OrderWarningText(w);
    warnings_->setText(warnings.join(QLatin1Char('\n')));
    warnings_->setVisible(!warnings.isEmpty());
    ShowTable(summary_, SummaryTable(a));
    ShowTable(statistics_, StatisticsTable(a));
    const TableData yields = YieldTable(a);
    ShowTable(yield_, yields);
    yield_->parentWidget()->setVisible(!yields.rows.empty());
    yieldCaption_->setVisible(!yields.rows.empty());
    const bool hasTemperatures =
        std::any_of(a.functions.begin(), a.functions.end(), [](const auto& f) { return f.temperatures.has_value(); });
    tabs_->setTabVisible(tabs_->indexOf(pages_[static_cast<std::size_t>(ResultPage::Temperatures)].page),
                         hasTemperatures);
    tabs_->setTabVisible(tabs_->indexOf(pages_[static_cast<std::size_t>(ResultPage::FanCurve)].page),
                         !a.fanCurve.empty());
    // Signals are blocked so that clearing and refilling the choice does not call ShowFunction per
    // item. PagesChanged below fills the pages once.
    const QSignalBlocker quiet(functionChoice_);
    functionChoice_->clear();
    for (const analysis::FunctionAnalysis& f : a.functions) functionChoice_->addItem(FunctionTitle(f.name));
    // With no functions the combo box stays empty, and FillPage then finds no function and shows
    // empty pages.
    functionChoice_->setCurrentIndex(0);
    PagesChanged();
}

void AnalysisWindow::ShowFunction(int index) {
    // Ignores the index of -1 a clear gives, and any index out of range for the result.
    if (!result_ || index < 0 || index >= static_cast<int>(result_->functions.size())) return;
    PagesChanged();
}

void AnalysisWindow::PagesChanged() {
    // Every page becomes stale, but only a built page in the current tab is refilled now. The
    // others refill when Page is next called for them.
    for (LazyPage& page : pages_) page.stale = true;
    const int shown = tabs_->currentIndex();
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].built && pages_[i].page == tabs_->widget(shown)) FillPage(static_cast<ResultPage>(i));
}

// Const so that the const accessors can use it, yet it builds and fills the page through
// const_cast. The reference points into pages_ and stays valid for the window's life.
const AnalysisWindow::LazyPage& AnalysisWindow::Page(ResultPage which) const {
    auto* self = const_cast<AnalysisWindow*>(this);
    const LazyPage& page = pages_[static_cast<std::size_t>(which)];
    if (!page.built) self->BuildPage(which);
    if (page.stale) self->FillPage(which);
    return page;
}

void AnalysisWindow::BuildPage(ResultPage which) {
    LazyPage& p = pages_[static_cast<std::size_t>(which)];
    QWidget* content = nullptr;
    switch (which) {
    case ResultPage::Distribution: content = p.chart = NewChartView("HistogramView", p.page); break;
    case ResultPage::Sensitivity:
        p.table = NewResultTable("SensitivityTable", p.page);
        p.chart = NewChartView("SensitivityView", p.page);
        // The table is on the left and the chart on the right; index 1, the chart, takes the extra
        // width. It opens at 420 and 740.
        content = SideBySide(p.page, p.table, p.chart, 1, {420, 740});
        break;
    case ResultPage::Temperatures:
        p.table = NewResultTable("TemperatureTable", p.page);
        content = Stack(p.page, {Caption(QStringLiteral("热敏电阻动作温度"), p.page), p.table});
        break;
    case ResultPage::FanCurve:
        p.chart = NewChartView("FanCurveView", p.page);
        p.table = NewResultTable("FanCurveTable", p.page);
        // The chart is on the left and takes the extra width (index 0); the table is on the right.
        // It opens at 700 and 460.
        content = SideBySide(p.page, p.chart, p.table, 0, {700, 460});
        break;
    }
    p.page->layout()->addWidget(content);
    // The content is added after its page may already be visible, and a widget added to a visible
    // parent stays hidden until shown.
    content->show();  // with its page, as had it been made with the window
    p.built = true;
    // Marked stale so that Page fills the new page right after building it.
    p.stale = true;
}

// What the page shows of result_, or nothing before a result; the
// distribution and sensitivity of the trip point chosen.
void AnalysisWindow::FillPage(ResultPage which) {
    LazyPage& p = pages_[static_cast<std::size_t>(which)];
    // Cleared first, so a fill leaves the page current even when it shows nothing.
    p.stale = false;
    const analysis::DesignAnalysis* a = result_.get();
    const int index = functionChoice_->currentIndex();
    // f is null with no result or with an index out of range; the pages then get an empty table
    // and a blank QChart.
    const analysis::FunctionAnalysis* f =
        a && index >= 0 && index < static_cast<int>(a->functions.size()) ? &a->functions[static_cast<std::size_t>(index)]
                                                                         : nullptr;
    switch (which) {
    case ResultPage::Distribution: ReplaceChart(p.chart, f ? HistogramChart(*f, a->unit) : new QChart); break;
    case ResultPage::Sensitivity:
        ShowTable(p.table, f ? SensitivityTable(*f, a->unit) : TableData{});
        ReplaceChart(p.chart, f ? SensitivityChart(*f) : new QChart);
        break;
    case ResultPage::Temperatures: {
        const bool has = a && std::any_of(a->functions.begin(), a->functions.end(),
                                          [](const auto& fn) { return fn.temperatures.has_value(); });
        ShowTable(p.table, has ? TemperatureTable(*a) : TableData{});
        break;
    }
    case ResultPage::FanCurve:
        ShowTable(p.table, a && !a->fanCurve.empty() ? FanCurveTable(*a) : TableData{});
        ReplaceChart(p.chart, a && !a->fanCurve.empty() ? FanCurveChart(a->fanCurve) : new QChart);
        break;
    }
    // The table's columns are sized to what it shows now.
    if (auto* panes = dynamic_cast<PanesSplitter*>(p.table ? p.table->parentWidget() : nullptr)) panes->Fit();
}

// Null while the result is stale, so export and copy never take a result of other inputs.
const analysis::DesignAnalysis* AnalysisWindow::Result() const { return OutOfDate() ? nullptr : result_.get(); }

ExportSubject AnalysisWindow::Subject() const {
    // The result travels only when it matches the typed inputs given beside it.
    return {session_.Family(), session_.Variant(), session_.TypedInputs(), Result()};
}

void AnalysisWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A rerun armed while the window was hidden runs once it is shown.
    if (rerunOnShow_) rerunTimer_->start();
    rerunOnShow_ = false;
}

void AnalysisWindow::reject() {
    // Closing the window cancels a run going on before the dialog closes.
    Cancel();
    QDialog::reject();
}

}  // namespace zerandi
