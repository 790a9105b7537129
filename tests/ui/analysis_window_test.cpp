#include <cmath>
#include <functional>

#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QScrollArea>
#include <QSet>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include "analysis_fixture.h"
#include "engine/analysis/analysis_export.h"
#include "engine/analysis/result_tables.h"
#include "ui/design_session.h"
#include "ui/analysis/analysis_options_form.h"
#include "ui/analysis/analysis_tables.h"
#include "ui/analysis/analysis_window.h"
#include "ui/numeric_field.h"
#include "ui_fixture.h"

using namespace zerandi;
using namespace zerandi::testing;

namespace {

constexpr int kRunTimeoutMs = 60000;

// Whether the cell's text shows whole: on one line within its column, or
// wrapped within its row where the table wraps it.
bool Whole(const QTableWidget* table, int row, int column) {
    const QString text = Cell(table, row, column);
    const QFontMetrics metrics(table->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int room = table->columnWidth(column) - 2 * margin;
    if (metrics.horizontalAdvance(text) <= room) return true;
    return table->wordWrap() &&
           metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text).height() <= table->rowHeight(row);
}

// Every cell and every heading of the table shows whole.
void ExpectNothingCut(const QTableWidget* table) {
    for (int c = 0; c < table->columnCount(); ++c) {
        const QString heading = table->horizontalHeaderItem(c)->text();
        QVERIFY2(table->horizontalHeader()->sectionSizeHint(c) <= table->columnWidth(c), qPrintable(heading));
        for (int r = 0; r < table->rowCount(); ++r)
            QVERIFY2(Whole(table, r, c), qPrintable(heading + QStringLiteral(": ") + Cell(table, r, c)));
    }
}

// Every column heading says what its column is.
void CheckHeaderTips(const QTableWidget* table) {
    QVERIFY2(table->columnCount() > 0, qPrintable(table->objectName()));
    for (int c = 0; c < table->columnCount(); ++c)
        QVERIFY2(!table->horizontalHeaderItem(c)->toolTip().isEmpty(),
                 qPrintable(table->objectName() + ": " + table->horizontalHeaderItem(c)->text()));
}

// The window shows the engine's table: its headings, tips and cells, the
// figures written with their column's decimals and followed by their unit.
void ExpectShowsEngineTable(const QTableWidget* table, const analysis::ResultTable& engine) {
    const QString name = table->objectName();
    QCOMPARE(table->columnCount(), static_cast<int>(engine.headers.size()));
    QCOMPARE(table->rowCount(), static_cast<int>(engine.rows.size()));
    for (int c = 0; c < table->columnCount(); ++c) {
        const auto column = static_cast<std::size_t>(c);
        QCOMPARE(table->horizontalHeaderItem(c)->text(), QString::fromStdString(engine.headers[column]));
        QCOMPARE(table->horizontalHeaderItem(c)->toolTip(), QString::fromStdString(engine.headerTips[column]));
    }
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            const analysis::ResultCell& cell = engine.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            const QString shown = Cell(table, r, c), text = QString::fromStdString(cell.text);
            const QString where = name + QStringLiteral(" %1,%2: ").arg(r).arg(c) + shown;
            if (!cell.figure) {
                QVERIFY2(shown == text, qPrintable(where + " ≠ " + text));
                continue;
            }
            QVERIFY2(shown.endsWith(text), qPrintable(where));
            const QString number = shown.left(shown.size() - text.size());
            bool ok = false;
            const double x = number.toDouble(&ok);
            QVERIFY2(ok, qPrintable(where));
            const qsizetype point = number.indexOf(u'.');
            const double step = number.contains(u'e') ? std::abs(*cell.figure) * 1e-3
                                : point < 0           ? 0.5
                                                      : 0.5 * std::pow(10.0, -(number.size() - point - 1));
            QVERIFY2(std::abs(x - *cell.figure) <= step * (1 + 1e-9), qPrintable(where));
        }
}

bool TabShown(const AnalysisWindow& w, const char* title) {
    for (int i = 0; i < w.tabs()->count(); ++i)
        if (w.tabs()->tabText(i) == QString::fromUtf8(title)) return w.tabs()->isTabVisible(i);
    return false;
}

}  // namespace

class AnalysisWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { program_ = std::make_unique<RunningProgram>(); }
    void cleanup() { program_.reset(); }

    void runFillsTheTablesOfADivider();
    void familyResultsGetTheirOwnTabs_data();
    void familyResultsGetTheirOwnTabs();
    void cancelStopsALongRun();
    void changedInputIsAnalysedAgain();
    void typedValueIsAnalysedBeforeItIsCommitted();
    void changedOptionIsAnalysedAgain();
    void aTabChosenLaterShowsTheLatestResult();
    void columnsKeepTheirWidthsAfterARerun();
    void spreadsShowOnlyForVariantsThatReadThem_data();
    void spreadsShowOnlyForVariantsThatReadThem();
    void ownToleranceAndLimitsReachTheRun();
    void outOfOrderInputsAreNamed();
    void anOffDiodeIsSaid();
    void summaryReadsWithoutScrollingAtTheDefaultSize();
    void tableAndChartStackInANarrowWindow();
    void numbersAreNeverCutAfterARerun();
    void latchedRecoveryIsSaidInChinese();
    void placesReadAsInTheExport();

private:
    AnalysisWindow& Open(int family, int variant) {
        TK042F001& window = program_->Window();
        ShowVariant(window, family, variant);
        Choose(window, "AnalyseItem");
        AnalysisWindow* w = Commands(window).analysisWindow();
        if (!w) qFatal("no analysis window");
        return *w;
    }
    static void Run(AnalysisWindow& w, int samples) {
        w.options()->samples()->setValue(samples);
        QSignalSpy ended(&w, &AnalysisWindow::runEnded);
        QTest::mouseClick(w.runButton(), Qt::LeftButton);
        if (!ended.wait(kRunTimeoutMs)) qFatal("the analysis did not end");
    }
    // Opens the analysis window for the variant and runs it with a few samples.
    AnalysisWindow& RunAnalysis(int family, int variant, int samples = 20000) {
        AnalysisWindow& w = Open(family, variant);
        Run(w, samples);
        return w;
    }

    std::unique_ptr<RunningProgram> program_;
};

void AnalysisWindowTest::runFillsTheTablesOfADivider() {
    // 2.5 V × (1 + 1 K / 1 K) with VREF ±1 % drifting ±50 ppm/K, resistors ±1 %.
    AnalysisWindow& w = RunAnalysis(1, 2);
    QVERIFY(program_->errors.reports.isEmpty());
    QVERIFY(w.Result() && !w.Result()->cancelled);

    const QTableWidget* summary = w.summaryTable();
    QCOMPARE(summary->rowCount(), 1);
    QCOMPARE(Cell(summary, 0, 0), QString("结果"));
    QCOMPARE(Cell(summary, 0, Column(summary, "规定中心")), QString("5.000"));
    QCOMPARE(Cell(summary, 0, Column(summary, "最大处")), QString("R1+ R2- VREF+ TC(VREF)+"));
    QCOMPARE(Cell(summary, 0, Column(summary, "主导元件")), QString("VREF"));
    // The fixed maximum formula falls short of the true corner: flagged in red with a note.
    const int specifiedMax = Column(summary, "规定最大");
    QVERIFY(Cell(summary, 0, Column(summary, "保证最大")).toDouble() > Cell(summary, 0, specifiedMax).toDouble());
    QCOMPARE(summary->item(0, specifiedMax)->background().color(), QColor(255, 205, 205));
    QVERIFY(Cell(summary, 0, Column(summary, "说明")).contains("规定最大值不是真实最大值"));
    QVERIFY(summary->item(0, specifiedMax)->toolTip().contains("规定最大值不是真实最大值"));
    // The legend above says what the specified values and the tints are.
    const auto* legend = w.findChild<QLabel*>("SummaryLegend");
    QVERIFY(legend && legend->isVisible());
    for (const char* term : {"规定最大/最小", "粉红底", "浅黄底"}) QVERIFY2(legend->text().contains(term), term);

    const QTableWidget* statistics = w.statisticsTable();
    QCOMPARE(statistics->rowCount(), 1);
    QCOMPARE(Cell(statistics, 0, Column(statistics, "样本")), QString("20000"));
    const double mean = Cell(statistics, 0, Column(statistics, "均值")).toDouble();
    QVERIFY(mean > 4.95 && mean < 5.05);
    QVERIFY(Cell(statistics, 0, Column(statistics, "0.135 %")).toDouble() < mean);

    // Values stand right-aligned, names left; ∂f/∂x carries its unit.
    QVERIFY(summary->item(0, specifiedMax)->textAlignment() & Qt::AlignRight);
    QVERIFY(!(summary->item(0, 0)->textAlignment() & Qt::AlignRight));
    QVERIFY(statistics->item(0, Column(statistics, "均值"))->textAlignment() & Qt::AlignRight);
    const QTableWidget* sensitivity = w.sensitivityTable();
    QVERIFY(Cell(sensitivity, 0, Column(sensitivity, "∂f/∂x")).endsWith(" V/V"));
    QVERIFY(Cell(sensitivity, 1, Column(sensitivity, "∂f/∂x")).endsWith(" V/Ω"));
    // Every header is shown whole.
    for (const QTableWidget* table : {summary, statistics, sensitivity})
        for (int c = 0; c < table->columnCount(); ++c)
            QVERIFY2(table->columnWidth(c) >= table->horizontalHeader()->sectionSizeHint(c),
                     qPrintable(table->horizontalHeaderItem(c)->text()));
    QCOMPARE(Cell(w.sensitivityTable(), 0, 0), QString("VREF"));
    QCOMPARE(w.sensitivityTable()->rowCount(), 4);  // R1, R2, VREF and its drift
    QVERIFY(w.sensitivityView()->chart()->title().contains("主导元件 VREF"));
    // The shares stand beside the names, where no short bar cuts them; the largest on top.
    auto* names = qobject_cast<QBarCategoryAxis*>(w.sensitivityView()->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(names);
    QVERIFY2(QRegularExpression("^VREF  \\d\\d\\.\\d %$").match(names->categories().last()).hasMatch(),
             qPrintable(names->categories().join(", ")));
    // The histogram and its four bounds.
    QCOMPARE(w.histogramView()->chart()->series().size(), 5);
    QVERIFY(!TabShown(w, "动作温度"));
    QVERIFY(!TabShown(w, "风扇曲线"));
    QVERIFY(w.status()->text().startsWith("完成"));
}

void AnalysisWindowTest::familyResultsGetTheirOwnTabs_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("functions");
    QTest::addColumn<int>("temperatureRows");
    QTest::addColumn<int>("fanRows");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("input over-voltage") << 4 << 1 << 3 << 0 << 0;
    QTest::newRow("over-temperature") << 8 << 1 << 3 << 2 << 0;
    QTest::newRow("fan control") << 9 << 1 << 1 << 0 << 21;
    // clang-format on
}

void AnalysisWindowTest::familyResultsGetTheirOwnTabs() {
    QFETCH(int, family);
    QFETCH(int, variant);
    QFETCH(int, functions);
    QFETCH(int, temperatureRows);
    QFETCH(int, fanRows);
    AnalysisWindow& w = RunAnalysis(family, variant, 5000);
    QVERIFY(w.Result());
    QCOMPARE(w.summaryTable()->rowCount(), functions);
    QCOMPARE(w.functionChoice()->count(), functions);
    QCOMPARE(TabShown(w, "动作温度"), temperatureRows > 0);
    QCOMPARE(TabShown(w, "风扇曲线"), fanRows > 0);
    QCOMPARE(w.temperatureTable()->rowCount(), temperatureRows);
    QCOMPARE(w.fanCurveTable()->rowCount(), fanRows);
    QList<const QTableWidget*> shown{w.summaryTable(), w.statisticsTable(), w.sensitivityTable()};
    if (temperatureRows > 0) shown << w.temperatureTable();
    if (fanRows > 0) shown << w.fanCurveTable();
    for (const QTableWidget* table : shown) {
        CheckHeaderTips(table);
        if (QTest::currentTestFailed()) return;
    }
    // What each table shows is the engine's table, the one the exports read.
    const analysis::DesignAnalysis& a = *w.Result();
    ExpectShowsEngineTable(w.summaryTable(), analysis::SummaryResults(a));
    ExpectShowsEngineTable(w.statisticsTable(), analysis::StatisticsResults(a));
    if (temperatureRows > 0) ExpectShowsEngineTable(w.temperatureTable(), analysis::TemperatureResults(a));
    if (fanRows > 0) ExpectShowsEngineTable(w.fanCurveTable(), analysis::FanCurveResults(a));
    const auto chosen = static_cast<std::size_t>(w.functionChoice()->currentIndex());
    ExpectShowsEngineTable(w.sensitivityTable(), analysis::SensitivityResults(a.functions.at(chosen), a.unit));
    if (QTest::currentTestFailed()) return;
    if (fanRows > 0) QCOMPARE(w.fanCurveView()->chart()->series().size(), 3);
    if (functions == 3) {
        QCOMPARE(Cell(w.summaryTable(), 2, 0), QString("回差"));
        w.functionChoice()->setCurrentIndex(1);
        QVERIFY(w.histogramView()->chart()->title().startsWith("关断点"));
    }
}

void AnalysisWindowTest::cancelStopsALongRun() {
    TK042F001& window = program_->Window();
    ShowVariant(window, 4, 1);
    Choose(window, "AnalyseItem");
    AnalysisWindow* w = Commands(window).analysisWindow();
    const int samples = w->options()->samples()->maximum();
    w->options()->samples()->setValue(samples);
    QSignalSpy ended(w, &AnalysisWindow::runEnded);

    QTest::mouseClick(w->runButton(), Qt::LeftButton);
    QVERIFY(w->Running());  // the click returned while the work goes on
    QVERIFY(!w->runButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(w->progress()->value() > 0, kRunTimeoutMs);
    QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
    QVERIFY(ended.wait(kRunTimeoutMs));

    QVERIFY(w->Result() && w->Result()->cancelled);
    const std::uint64_t drawn = w->Result()->functions.front().monteCarlo->samples;
    QVERIFY(drawn < static_cast<std::uint64_t>(samples));
    QVERIFY(w->status()->text().startsWith("已取消"));
    QVERIFY(w->runButton()->isEnabled());
    QVERIFY(!w->cancelButton()->isEnabled());
    QCOMPARE(w->summaryTable()->rowCount(), 3);  // the corners need no sampling
    // The bar shows the share of the samples drawn, not a full run.
    QCOMPARE(w->progress()->value(), static_cast<int>(drawn * static_cast<std::uint64_t>(w->progress()->maximum()) /
                                                      static_cast<std::uint64_t>(samples)));
    QVERIFY(w->progress()->value() < w->progress()->maximum());

    // Opened for another design, the window starts with an empty bar.
    ShowVariant(window, 4, 2);
    Choose(window, "AnalyseItem");
    QCOMPARE(w->progress()->value(), 0);
}

void AnalysisWindowTest::columnsKeepTheirWidthsAfterARerun() {
    AnalysisWindow& w = RunAnalysis(1, 2);
    QTableWidget* summary = w.summaryTable();
    const int corner = Column(summary, "最大处");
    summary->horizontalHeader()->resizeSection(corner, 300);  // as the user drags it
    QSignalSpy ended(&w, &AnalysisWindow::runEnded);
    QTest::mouseClick(w.runButton(), Qt::LeftButton);
    QVERIFY(ended.wait(kRunTimeoutMs));
    QCOMPARE(summary->columnWidth(corner), 300);
}

void AnalysisWindowTest::spreadsShowOnlyForVariantsThatReadThem_data() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("vbe");
    QTest::addColumn<bool>("vd1");
    // A row a line, as a table.
    // clang-format off
    QTest::newRow("divider") << 1 << 2 << false << false;
    QTest::newRow("input over-voltage with D1") << 4 << 1 << false << true;
    QTest::newRow("zener and transistor") << 2 << 3 << true << false;
    QTest::newRow("auxiliary supply, VQBE") << 10 << 1 << true << false;
    // clang-format on
}

void AnalysisWindowTest::spreadsShowOnlyForVariantsThatReadThem() {
    QFETCH(int, family);
    QFETCH(int, variant);
    QFETCH(bool, vbe);
    QFETCH(bool, vd1);
    TK042F001& window = program_->Window();
    ShowVariant(window, family, variant);
    Choose(window, "AnalyseItem");
    AnalysisWindow* w = Commands(window).analysisWindow();
    QCOMPARE(w->options()->field("vbe-spread")->isVisible(), vbe);
    QCOMPARE(w->options()->field("vd1-spread")->isVisible(), vd1);
    QVERIFY(w->options()->field("rtol")->isVisible());
}

// R2 of the divider typed anew in the main window after a run: the result is
// out of date at once, a quick run follows by itself, and the review copied
// then holds the new R2 with its analysis. A long run waits for 运行.
void AnalysisWindowTest::changedInputIsAnalysedAgain() {
    AnalysisWindow& w = RunAnalysis(1, 2);
    QVERIFY(w.heading()->text().startsWith("基准电路-2"));
    Choose(program_->Window(), "AnalyseItem");  // the same inputs: the result stays
    QVERIFY(w.Result());

    QSignalSpy ended(&w, &AnalysisWindow::runEnded);
    program_->Type("T6", "3");
    QVERIFY2(w.status()->text().startsWith("输入已更改"), qPrintable(w.status()->text()));
    QVERIFY(!w.Result() && w.OutOfDate());
    QVERIFY(!w.Subject().analysis);
    QVERIFY(ended.wait(kRunTimeoutMs));
    QVERIFY(w.Result() && !w.OutOfDate());
    QVERIFY(w.status()->text().startsWith("完成"));

    QGuiApplication::clipboard()->clear();
    Choose(program_->Window(), "CopyItem");
    const QString review = QGuiApplication::clipboard()->text();
    QVERIFY2(review.contains(QRegularExpression("R2 +3.000 kΩ")), qPrintable(review));
    QCOMPARE(review, QString::fromStdString(analysis::ExportText(1, 2, program_->Session().Inputs(), w.Result())));

    w.options()->samples()->setValue(static_cast<int>(kRerunSamples) + 1);
    program_->Type("T6", "4");
    QVERIFY(w.OutOfDate() && !w.Running());
    QVERIFY2(w.status()->text().contains("请按“运行”"), qPrintable(w.status()->text()));
    QTest::qWait(50);
    QVERIFY(!w.Running());
}

// Typing in the main window is analysed as it is typed, the design staying
// as it was until Enter; Escape goes back to the design's value, and Enter on
// a value analysed already starts no second run.
void AnalysisWindowTest::typedValueIsAnalysedBeforeItIsCommitted() {
    AnalysisWindow& w = RunAnalysis(1, 2);
    const double committed = program_->Session().Inputs()[NumField::T6];
    const auto analysedR2 = [&w] {
        const ExportSubject shown = w.Subject();
        return shown.analysis ? shown.inputs[NumField::T6] : -1.0;
    };

    QSignalSpy ended(&w, &AnalysisWindow::runEnded);
    program_->Type("T6", "3", false);
    QVERIFY2(w.status()->text().startsWith("输入已更改"), qPrintable(w.status()->text()));
    QVERIFY(ended.wait(kRunTimeoutMs));
    QCOMPARE(analysedR2(), 3.0);
    QCOMPARE(program_->Session().Inputs()[NumField::T6], committed);

    QTest::keyClick(&program_->Field("T6"), Qt::Key_Escape);
    QVERIFY(ended.wait(kRunTimeoutMs));
    QCOMPARE(analysedR2(), committed);

    program_->Type("T6", "47", false);
    QTRY_COMPARE_WITH_TIMEOUT(analysedR2(), 47.0, kRunTimeoutMs);
    QTest::keyClick(&program_->Field("T6"), Qt::Key_Return);
    QCOMPARE(program_->Session().Inputs()[NumField::T6], 47.0);
    QVERIFY(!w.Running());
    QVERIFY(w.Result() && w.status()->text().startsWith("完成"));
}

// Pages other than the summary are filled when their tab is chosen, with
// the result of the last run, not the one they last showed.
void AnalysisWindowTest::aTabChosenLaterShowsTheLatestResult() {
    AnalysisWindow& w = RunAnalysis(1, 2);
    QTabWidget& tabs = *w.tabs();
    int sensitivityTab = -1;
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == QString("灵敏度")) sensitivityTab = i;
    tabs.setCurrentIndex(sensitivityTab);
    const auto* table = tabs.currentWidget()->findChild<QTableWidget*>("SensitivityTable");
    QVERIFY(table);
    const auto slopes = [table] {
        QStringList column;
        for (int r = 0; r < table->rowCount(); ++r) column << Cell(table, r, Column(table, "∂f/∂x"));
        return column;
    };
    const QStringList before = slopes();
    QCOMPARE(before.size(), 4);

    tabs.setCurrentIndex(0);
    QSignalSpy ended(&w, &AnalysisWindow::runEnded);
    program_->Type("T5", "3");
    QVERIFY(ended.wait(kRunTimeoutMs));
    QCOMPARE(slopes(), before);  // not in view: not filled yet
    tabs.setCurrentIndex(sensitivityTab);
    QVERIFY(slopes() != before);
}

namespace {

void ShowPage(AnalysisOptionsForm& form, const char* title) {
    auto* bar = form.pages()->findChild<QTabBar*>();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == QString::fromUtf8(title))
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    QCOMPARE(form.pages()->tabText(form.pages()->currentIndex()), QString::fromUtf8(title));
}

void Retype(QDoubleSpinBox* box, const char* text) {
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace

// The divider 2.5 V × (1 + R1 / R2), 5 V: R1 at ±5 % of its own and an upper
// limit of 5.05 V, typed in as a user would.
void AnalysisWindowTest::ownToleranceAndLimitsReachTheRun() {
    AnalysisWindow& w = Open(1, 2);
    AnalysisOptionsForm& form = *w.options();
    ShowPage(form, "元件与温度");
    QVERIFY(!form.partTolerance(1)->isEnabled());
    QTest::mouseClick(form.ownTolerance(1), Qt::LeftButton);
    Retype(form.partTolerance(1), "5");
    QVERIFY(!form.ownTolerance(3)->isVisible());  // the divider has no R3
    ShowPage(form, "规格限");
    QVERIFY(!form.limitEnabled("hysteresis", true)->isVisible());  // one point only
    QTest::mouseClick(form.limitEnabled("", true), Qt::LeftButton);
    Retype(form.limit("", true), "5.05");
    Run(w, 20000);

    const analysis::DesignAnalysis& a = *w.Result();
    const analysis::Quantity* r1 = nullptr;
    for (const analysis::Quantity& q : a.quantities)
        if (q.name == "R1") r1 = &q;
    QVERIFY(r1);
    QCOMPARE(r1->high / r1->nominal, 1.05);
    QCOMPARE(a.quantities.at(1).high / a.quantities.at(1).nominal, 1.01);  // R2 keeps the common tolerance

    const QTableWidget* yield = w.yieldTable();
    QVERIFY(!yield->parentWidget()->isHidden());  // the table, or its columns stacked in a narrow window
    QCOMPARE(yield->rowCount(), 1);
    QCOMPARE(Cell(yield, 0, Column(yield, "下限")), QString("—"));
    QCOMPARE(Cell(yield, 0, Column(yield, "上限")), QString("5.050"));
    // R1 alone moves the result by ±2.5 %, so some samples lie above 5.05 V.
    const double inSpec = Cell(yield, 0, Column(yield, "合格率 蒙特卡罗")).remove(" %").toDouble();
    QVERIFY2(inSpec > 50 && inSpec < 95, qPrintable(QString::number(inSpec)));
    QVERIFY(Cell(yield, 0, Column(yield, "Cpk RSS")).toDouble() > 0);
    CheckHeaderTips(yield);
    // The limit stands on the histogram.
    QStringList names;
    for (const QAbstractSeries* series : w.histogramView()->chart()->series()) names << series->name();
    QVERIFY2(names.filter("规格上限 5.050").size() == 1, qPrintable(names.join(", ")));
}

// Each option changed after a run marks the result out of date at once, as an
// input change does, and the quick run that follows by itself is of the
// session's new settings.
void AnalysisWindowTest::changedOptionIsAnalysedAgain() {
    AnalysisWindow& w = RunAnalysis(1, 2);
    AnalysisOptionsForm& form = *w.options();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"样本数", [&] { form.samples()->setValue(30000); }},
        {"分布", [&] { form.distribution()->setCurrentIndex(1 - form.distribution()->currentIndex()); }},
        {"电阻公差", [&] { Retype(form.field("rtol"), "2"); }},
        {"上限", [&] {
             ShowPage(form, "规格限");
             QTest::mouseClick(form.limitEnabled("", true), Qt::LeftButton);
         }},
    };
    for (const auto& [name, change] : changes) {
        QVERIFY(w.Result());
        const analysis::AnalysisOptions before = w.Result()->options;
        change();
        QVERIFY2(w.status()->text().startsWith("设置已更改"), qPrintable(name + (": " + w.status()->text())));
        QVERIFY2(!w.Result() && w.OutOfDate(), name);
        QTRY_VERIFY_WITH_TIMEOUT(w.Result() && !w.Running(), kRunTimeoutMs);
        QVERIFY2(w.Result()->options == program_->Session().AnalysisSettings(), name);
        QVERIFY2(!(w.Result()->options == before), name);
        QVERIFY2(w.status()->text().startsWith("完成"), qPrintable(w.status()->text()));
    }
    QCOMPARE(w.Result()->options.monteCarlo.samples, std::size_t{30000});
    QVERIFY(!w.yieldTable()->parentWidget()->isHidden());  // the table, or its columns stacked
}

// A zener typed with its minimum above its maximum is analysed as typed, and
// the window says which inputs and which point are out of order.
void AnalysisWindowTest::outOfOrderInputsAreNamed() {
    TK042F001& window = program_->Window();
    ShowVariant(window, 2, 1);
    program_->Type("T2", "200");
    program_->Type("U2", "5");
    program_->Type("G2", "1");
    Choose(window, "AnalyseItem");
    AnalysisWindow& w = *Commands(window).analysisWindow();
    Run(w, 1000);
    QVERIFY(!w.warnings()->isHidden());
    QVERIFY2(w.warnings()->text().contains("Vzmin（T2）= 200、Vz（U2）= 5、Vzmax（G2）= 1"),
             qPrintable(w.warnings()->text()));
    QVERIFY2(w.warnings()->text().contains("结果的规定值顺序不一致"), qPrintable(w.warnings()->text()));

    program_->Type("G2", "210");
    program_->Type("U2", "205");
    Choose(window, "AnalyseItem");
    Run(w, 1000);
    QVERIFY2(w.warnings()->isHidden(), qPrintable(w.warnings()->text()));
}

// 4-2 with VCC below VREF: D1 never conducts.
void AnalysisWindowTest::anOffDiodeIsSaid() {
    ShowVariant(program_->Window(), 4, 2);
    program_->Type("T12", "1");
    program_->Type("T13", "0.9");
    AnalysisWindow& w = RunAnalysis(4, 2, 2000);
    QVERIFY(w.Result());
    QString seen;
    for (const char* f : {"T1", "T5", "T6", "T9", "T12", "T13"})
        seen += QStringLiteral("%1=%2 ").arg(f).arg(program_->Field(f).value());
    for (const auto& p : w.Result()->specified.points) seen += QStringLiteral("| %1 ").arg(p.centre);
    QVERIFY2(w.Result()->specified.oneThreshold, qPrintable(seen));
    QVERIFY(w.status()->text().contains("D1 不导通：此电路只有一个门限"));
    const QTableWidget* summary = w.summaryTable();
    QCOMPARE(Cell(summary, 2, 0), QString("回差"));
    QVERIFY(Cell(summary, 2, Column(summary, "说明")).contains("D1 不导通：此电路只有一个门限"));
    QVERIFY(!Cell(summary, 0, Column(summary, "说明")).contains("D1 不导通"));

    // A design with hysteresis says nothing of it.
    AnalysisWindow& other = RunAnalysis(4, 1, 2000);
    QVERIFY(!other.status()->text().contains("D1 不导通"));
}


// An input over-voltage detector with limits on both points and on the
// hysteresis reads at the window's default size without scrolling: all
// three rows of each summary table show, and no value, note or heading is cut.
void AnalysisWindowTest::summaryReadsWithoutScrollingAtTheDefaultSize() {
    AnalysisWindow& w = Open(4, 1);
    analysis::AnalysisOptions options = program_->Session().AnalysisSettings();
    options.limits = {{"recovery", {13, 15}}, {"shutdown", {14, 16}}, {"hysteresis", {0.5, 2}}};
    program_->Session().SetAnalysisSettings(options);
    w.resize(kAnalysisWindowSize);
    Run(w, 20000);
    QTest::qWait(50);  // the layout settles

    QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), QString("汇总"));
    QCOMPARE(w.summaryScroll()->verticalScrollBar()->maximum(), 0);
    // No page of the results makes the window scroll at its default size.
    const auto* window = w.findChild<QScrollArea*>("WindowScroll");
    for (int page = 0; page < w.tabs()->count(); ++page) {
        w.tabs()->setCurrentIndex(page);
        QTest::qWait(20);
        QVERIFY2(window->verticalScrollBar()->maximum() == 0, qPrintable(w.tabs()->tabText(page)));
    }
    w.tabs()->setCurrentIndex(0);
    // One quantity down a column with one number of decimals (10.00 above 4.600).
    for (const char* heading : {"规定中心", "保证最大", "RSS σ 正态"}) {
        QSet<qsizetype> decimals;
        for (int r = 0; r < w.summaryTable()->rowCount(); ++r) {
            const QString text = Cell(w.summaryTable(), r, Column(w.summaryTable(), heading));
            if (text != "—") decimals << text.size() - text.indexOf('.') - 1;
        }
        QVERIFY2(decimals.size() == 1, heading);
    }
    for (const QTableWidget* table : {w.summaryTable(), w.statisticsTable(), w.yieldTable()}) {
        QCOMPARE(table->rowCount(), 3);
        QVERIFY2(table->verticalHeader()->length() <= table->viewport()->height(), qPrintable(table->objectName()));
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(), qPrintable(table->objectName()));
        ExpectNothingCut(table);
    }
    // Notes narrowed by the user wrap onto more lines, still whole.
    QTableWidget* summary = w.summaryTable();
    summary->horizontalHeader()->resizeSection(Column(summary, "说明"), 120);
    ExpectNothingCut(summary);
    QVERIFY(summary->verticalHeader()->length() <= summary->viewport()->height());
}

// Beside a centred main window on 1920×1080 the window has about 600 px: the
// sensitivity and fan-curve tables then go above their charts and read whole;
// at the default size they stand beside them.
void AnalysisWindowTest::tableAndChartStackInANarrowWindow() {
    AnalysisWindow& w = Open(9, 1);
    w.resize(600, kAnalysisWindowSize.height());
    Run(w, 5000);
    for (const char* tab : {"灵敏度", "风扇曲线"}) {
        for (int page = 0; page < w.tabs()->count(); ++page)
            if (w.tabs()->tabText(page) == QString::fromUtf8(tab)) w.tabs()->setCurrentIndex(page);
        QTest::qWait(50);
        const QTableWidget* table = QString::fromUtf8(tab) == "灵敏度" ? w.sensitivityTable() : w.fanCurveTable();
        const QWidget* chart = QString::fromUtf8(tab) == "灵敏度" ? static_cast<QWidget*>(w.sensitivityView())
                                                                  : static_cast<QWidget*>(w.fanCurveView());
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(), tab);
        QVERIFY2(chart->width() >= 300, tab);  // beside the table or under it, the chart still reads
    }
    QVERIFY(w.fanCurveView()->geometry().left() == w.fanCurveTable()->geometry().left());  // one above the other
    w.resize(kAnalysisWindowSize);
    QTest::qWait(50);
    QVERIFY(w.fanCurveView()->geometry().right() < w.fanCurveTable()->geometry().left());  // side by side
}

// A rerun whose numbers are longer than those before widens the columns
// again, while a column the user widened keeps its width.
void AnalysisWindowTest::numbersAreNeverCutAfterARerun() {
    AnalysisWindow& w = RunAnalysis(1, 2, 2000);
    QTableWidget* summary = w.summaryTable();
    const int dominant = Column(summary, "主导元件");
    summary->horizontalHeader()->resizeSection(dominant, 200);  // as the user drags it
    // 2.5 V × (1 + 100 M / 1 K): six figures in front of the point.
    program_->Type("T5", "100");
    program_->Window().inputs().unit(UnitField::U5)->setCurrentIndex(2);  // M
    QSignalSpy ended(&w, &AnalysisWindow::runEnded);
    QVERIFY(ended.wait(kRunTimeoutMs));
    QVERIFY2(Cell(summary, 0, Column(summary, "规定中心")).startsWith("250"), qPrintable(Cell(summary, 0, 1)));
    for (const QTableWidget* table : {summary, w.statisticsTable(), w.sensitivityTable()}) ExpectNothingCut(table);
    QCOMPARE(summary->columnWidth(dominant), 200);
}

// A recovery that latches is said in the window's language alone, and why
// in the cell's tool tip.
void AnalysisWindowTest::latchedRecoveryIsSaidInChinese() {
    analysis::DesignAnalysis a;
    analysis::FunctionAnalysis recovery;
    recovery.name = "recovery";
    recovery.temperatures = analysis::TripTemperatures{};
    recovery.temperatures->latches = true;
    a.functions.push_back(recovery);
    const TableData table = TemperatureTable(a);
    QCOMPARE(table.rows.size(), std::size_t{1});
    const TableCell& latched = table.rows[0][1];
    QCOMPARE(latched.text, QString("锁存，降温不恢复"));
    QVERIFY(latched.tip.contains("降温也不恢复"));
    QCOMPARE(table.headerTips.size(), table.headers.size());
}

// Where the guaranteed extremes lie reads in the window as in the exported
// review: resistors with their prefix and four significant digits.
void AnalysisWindowTest::placesReadAsInTheExport() {
    AnalysisWindow& w = RunAnalysis(4, 1);
    const QString review =
        QString::fromStdString(analysis::ExportText(4, 1, program_->Session().Inputs(), w.Result()));
    const QTableWidget* summary = w.summaryTable();
    bool resistorValue = false;
    for (const char* column : {"最大处", "最小处"})
        for (int row = 0; row < summary->rowCount(); ++row) {
            const QString place = Cell(summary, row, Column(summary, column));
            QVERIFY2(review.contains(place), qPrintable(place));
            resistorValue |= place.contains(QStringLiteral("Ω"));
        }
    QVERIFY(resistorValue);  // a resistor inside its range is written with its value
}

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
