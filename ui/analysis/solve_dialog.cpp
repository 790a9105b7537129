/*
 * A non-modal dialog that searches for resistor values meeting one or two trip-point targets of a
 * variant, and lets the user write a chosen proposal back. ShowDesign loads a variant and fills
 * the controls. Search turns them into a SolveRequest and starts a SolveRun, whose finished signal
 * reaches Finished and then ShowOutcome. shown_ is bumped on every ShowDesign so that a late
 * result for an earlier design is dropped. The stored document id keeps proposals out of a design
 * that has since closed.
 */
#include "solve_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "stacking_row.h"
#include "analysis_texts.h"
#include "engine/catalogue.h"
#include "engine/design/solve_plan.h"
#include "engine/report.h"
#include "proposal_table.h"
#include "solve_run.h"
#include "table_view.h"
#include "ui/design_session.h"

namespace zerandi {

namespace {

using namespace design;

// The progress bar's steps, and how often it follows the search.
constexpr int kProgressSteps = 1000;
// The bar is polled on a timer rather than signalled by the search.
constexpr int kProgressIntervalMs = 50;

// The values double as indices into kConstraints and into the constraint combo box, so their order
// must match both.
enum class Constraint { None, Current, Total };

struct ConstraintChoice {
    Constraint kind;
    const char* caption;
    const char* unit;
    double toBaseUnit;  // amperes or ohms per unit shown
};
// Entry order equals the Constraint values. A current shown as 2 mA is sent as 2e-3 A, and a total
// of 47 kΩ as 47000 Ω.
constexpr ConstraintChoice kConstraints[] = {
    {Constraint::None, "不限制", "", 1},
    {Constraint::Current, "分压电流", " mA", 1e-3},
    {Constraint::Total, "分压总电阻", " kΩ", 1e3},
};

constexpr ESeries kDefaultSeries = ESeries::E24;
// Upper limit for the target boxes and the highest input.
constexpr double kMaxTarget = 1e8;

// Every number box starts at zero; callers raise the minimum where zero is not allowed.
QDoubleSpinBox* NewNumber(QWidget* parent, const char* name, double maximum, int decimals) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setDecimals(decimals);
    return box;
}

// An open end shows as "不限".
QDoubleSpinBox* NewBound(QWidget* parent, const char* name) {
    QDoubleSpinBox* box = NewNumber(parent, name, 1e6, 3);
    // The special text appears while the value sits at its minimum of zero, which MakeRequest
    // reads as an open upper bound.
    box->setSpecialValueText(QStringLiteral("不限"));
    return box;
}

// Splits on ASCII or full-width commas and semicolons and on whitespace. Each item must give a
// mantissa through MantissaOf; the first that does not sets problem and fails the whole parse.
// Empty text gives an empty list.
std::optional<std::vector<int>> ParsePreferred(const QString& text, QString& problem) {
    std::vector<int> mantissas;
    static const QRegularExpression separators(QStringLiteral("[,，;；\\s]+"));
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = item.toDouble(&ok);
        const std::optional<int> mantissa = ok ? MantissaOf(value) : std::nullopt;
        if (!mantissa) {
            problem = QStringLiteral("优选值“%1”不是最多三位有效数字的正数。").arg(item);
            return std::nullopt;
        }
        mantissas.push_back(*mantissa);
    }
    return mantissas;
}

}  // namespace

// Solvable only when both a solve plan and the variant's formulas exist; ShowDesign relies on this
// before dereferencing both.
bool CanSolve(int family, int variant) { return FindSolvePlan(family, variant) && FindFormulas(family, variant); }

SolveDialog::SolveDialog(DesignSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("SolveDialog");
    setWindowTitle(QStringLiteral("按目标选电阻"));
    setModal(false);
    BuildControls();
    resize(1180, 640);
    // FollowDocument rechecks whether the document these proposals were made for is still the
    // session's document.
    connect(&session_, &DesignSession::fileStateChanged, this, &SolveDialog::FollowDocument);
}

// The content's minimum width plus room for a vertical scroll bar, so the content fits across once
// the bar appears.
int SolveDialog::UsableWidth() const {
    return scroll_->widget()->minimumSizeHint().width() + scroll_->verticalScrollBar()->sizeHint().width();
}

void SolveDialog::BuildControls() {
    heading_ = new QLabel(this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    message_ = new QLabel(this);
    message_->setObjectName("SolveMessage");
    message_->setWordWrap(true);

    // One above the other in a narrow dialog.
    auto* settings = new StackingRow(this);
    form_ = settings;
    settings->addWidget(BuildTargets());
    settings->addWidget(BuildSearchSettings(), 1);

    searchButton_ = new QPushButton(QStringLiteral("搜索"), this);
    searchButton_->setObjectName("SearchButton");
    searchButton_->setDefault(true);
    applyButton_ = new QPushButton(QStringLiteral("写入主窗口"), this);
    applyButton_->setObjectName("ApplyButton");
    applyButton_->setEnabled(false);
    connect(searchButton_, &QPushButton::clicked, this, &SolveDialog::Search);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    cancelButton_->setObjectName("CancelSearchButton");
    cancelButton_->setEnabled(false);
    connect(cancelButton_, &QPushButton::clicked, this, &SolveDialog::CancelSearch);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("SearchProgress");
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(160);
    searchStatus_ = new QLabel(this);
    searchStatus_->setObjectName("SearchStatus");
    // One SolveRun belongs to the dialog and is started again for every search.
    run_ = new SolveRun(this);
    connect(run_, &SolveRun::finished, this, &SolveDialog::Finished);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressIntervalMs);
    // The bar follows Progress() scaled to kProgressSteps, so a fraction of 0.25 fills 250 of the
    // 1000 steps.
    connect(progressTimer_, &QTimer::timeout, this,
            [this] { progress_->setValue(static_cast<int>(run_->Progress() * kProgressSteps)); });
    connect(applyButton_, &QPushButton::clicked, this, &SolveDialog::ApplyChosen);
    swapButton_ = new QPushButton(QStringLiteral("对调两个目标并搜索"), this);
    swapButton_->setObjectName("SwapTargetsButton");
    // Shown only when a result carries a TargetsInWrongOrder notice.
    swapButton_->hide();
    connect(swapButton_, &QPushButton::clicked, this, &SolveDialog::SwapTargets);

    results_ = NewResultTable("ProposalTable", this);
    connect(results_, &QTableWidget::itemSelectionChanged, this, &SolveDialog::ShowChosen);
    detail_ = new QLabel(this);
    detail_->setObjectName("ProposalDetail");
    detail_->setWordWrap(true);
    written_ = new QLabel(this);
    written_->setObjectName("WrittenNote");
    written_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton_);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(progress_);
    buttons->addWidget(searchStatus_);
    buttons->addWidget(swapButton_);
    buttons->addStretch(1);
    buttons->addWidget(written_);
    buttons->addWidget(applyButton_);

    // On a screen smaller than the dialog the whole dialog scrolls.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("DialogScroll");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(new QWidget(scroll_));
    outer->addWidget(scroll_);
    auto* layout = new QVBoxLayout(scroll_->widget());
    layout->addWidget(heading_);
    layout->addWidget(message_);
    layout->addWidget(form_);
    layout->addLayout(buttons);
    layout->addWidget(results_, 1);
    layout->addWidget(NewTableLegend("ProposalLegend", this));
    layout->addWidget(detail_);
    layout->addStretch(0);  // keeps the texts at the top while the rest is hidden
}

QGroupBox* SolveDialog::BuildTargets() {
    auto* group = new QGroupBox(QStringLiteral("目标"), this);
    auto* form = new QFormLayout(group);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        targetCaptions_[i] = new QLabel(group);
        // There are two target boxes; ShowDesign hides the second for single-point variants, and
        // MakeRequest sends only the visible ones.
        targets_[i] = NewNumber(group, i == 0 ? "Target1" : "Target2", kMaxTarget, 4);
        form->addRow(targetCaptions_[i], targets_[i]);
    }
    // A default ToleranceSettings supplies the starting tolerance and drift, and the temperature
    // range quoted in the tooltip.
    const analysis::ToleranceSettings tolerances;
    rtol_ = NewNumber(group, "SolveTolerance", analysis::kResistorToleranceRange.maximum, 3);
    rtol_->setValue(tolerances.resistorTolerancePercent);
    rtol_->setSuffix(QStringLiteral(" %"));
    coefficient_ = NewNumber(group, "SolveCoefficient", analysis::kTemperatureCoefficientRange.maximum, 0);
    coefficient_->setSingleStep(25);
    coefficient_->setSuffix(QStringLiteral(" ppm/K"));
    referenceDrift_ = NewNumber(group, "SolveReferenceDrift", analysis::kReferenceDriftRange.maximum, 1);
    referenceDrift_->setSuffix(QStringLiteral(" ppm/K"));
    referenceDrift_->setValue(tolerances.referenceDriftPpm);
    const QString ranking = QStringLiteral("提议按保证误差排序：所有公差与 %1 … %2 ℃ 内的温漂同时取最坏。")
                                .arg(tolerances.temperature.low)
                                .arg(tolerances.temperature.high);
    for (QDoubleSpinBox* box : {rtol_, coefficient_, referenceDrift_}) box->setToolTip(ranking);
    form->addRow(QStringLiteral("电阻公差 ±"), rtol_);
    form->addRow(QStringLiteral("电阻温度系数 ±"), coefficient_);
    form->addRow(QStringLiteral("基准温漂 ±"), referenceDrift_);
    return group;
}

QGroupBox* SolveDialog::BuildSearchSettings() {
    auto* group = new QGroupBox(QStringLiteral("系列与约束"), this);
    auto* form = new QFormLayout(group);

    series_ = new QComboBox(group);
    series_->setObjectName("SeriesChoice");
    for (ESeries s : kAllSeries) series_->addItem(Utf8(SeriesName(s)), static_cast<int>(s));
    series_->setCurrentIndex(series_->findData(static_cast<int>(kDefaultSeries)));
    top_ = new QSpinBox(group);
    top_->setObjectName("TopCount");
    top_->setRange(kFewestProposals, kMostProposals);
    // Starts at SolveRequest's own default count.
    top_->setValue(SolveRequest{}.top);
    auto* seriesRow = new QHBoxLayout;
    seriesRow->addWidget(series_);
    seriesRow->addWidget(new QLabel(QStringLiteral("列出前"), group));
    seriesRow->addWidget(top_);
    seriesRow->addWidget(new QLabel(QStringLiteral("个"), group));
    seriesRow->addStretch(1);
    form->addRow(QStringLiteral("电阻系列"), seriesRow);

    preferred_ = new QLineEdit(group);
    preferred_->setObjectName("PreferredValues");
    preferred_->setPlaceholderText(QStringLiteral("例如 1, 2.2, 4.7（留空则用整个系列）"));
    form->addRow(QStringLiteral("优选值"), preferred_);

    constraint_ = new QComboBox(group);
    constraint_->setObjectName("ConstraintChoice");
    for (const ConstraintChoice& c : kConstraints) constraint_->addItem(QString::fromUtf8(c.caption));
    constraintLow_ = NewBound(group, "ConstraintLow");
    constraintHigh_ = NewBound(group, "ConstraintHigh");
    auto* constraintRow = new QHBoxLayout;
    constraintRow->addWidget(constraint_);
    constraintRow->addWidget(new QLabel(QStringLiteral("从"), group));
    constraintRow->addWidget(constraintLow_);
    constraintRow->addWidget(new QLabel(QStringLiteral("到"), group));
    constraintRow->addWidget(constraintHigh_);
    constraintRow->addStretch(1);
    form->addRow(QStringLiteral("分压约束"), constraintRow);
    connect(constraint_, &QComboBox::currentIndexChanged, this, &SolveDialog::ShowConstraintUnit);
    // The divider current's limits hold unless another constraint is chosen.
    constraint_->setCurrentIndex(static_cast<int>(Constraint::Current));
    ShowConstraintUnit();
    // The default current is held in amperes and shown in mA, so an ampere value of 0.002 shows as
    // 2.
    constraintLow_->setValue(kDefaultDividerCurrent.low / 1e-3);
    constraintHigh_->setValue(kDefaultDividerCurrent.high / 1e-3);

    maxPower_ = NewNumber(group, "MaxPower", 100, 3);
    // The solver refuses non-positive limits; these minimums keep the boxes at 1 mW and 1 V or
    // above.
    maxPower_->setMinimum(0.001);
    maxPower_->setSuffix(QStringLiteral(" W"));
    maxPower_->setValue(kDefaultMaxPower);
    maxVoltage_ = NewNumber(group, "MaxVoltage", 10000, 0);
    maxVoltage_->setMinimum(1);
    maxVoltage_->setSuffix(QStringLiteral(" V"));
    maxVoltage_->setValue(kDefaultMaxVoltage);
    auto* loadRow = new QHBoxLayout;
    loadRow->addWidget(new QLabel(QStringLiteral("功率 ≤"), group));
    loadRow->addWidget(maxPower_);
    loadRow->addWidget(new QLabel(QStringLiteral("电压 ≤"), group));
    loadRow->addWidget(maxVoltage_);
    loadRow->addStretch(1);
    maxVoltage_->setToolTip(QStringLiteral("更高电压的上臂电阻拆成等值串联"));
    form->addRow(QStringLiteral("每个电阻"), loadRow);

    maxInput_ = NewNumber(group, "MaxInput", kMaxTarget, 1);
    maxInput_->setSuffix(QStringLiteral(" V"));
    // Zero shows as the default, the larger target times kDefaultMaxInputFactor, and MakeRequest
    // then sends no highest input.
    maxInput_->setSpecialValueText(
        QStringLiteral("默认（较大目标 × %1）").arg(Number(kDefaultMaxInputFactor)));
    maxInput_->setToolTip(QStringLiteral("分压电流及各电阻的功率与电压在各动作点和此输入处核算"));
    form->addRow(QStringLiteral("最高输入"), maxInput_);

    fix_ = new QCheckBox(QStringLiteral("固定"), group);
    fix_->setObjectName("FixResistor");
    fixResistor_ = new QComboBox(group);
    fixResistor_->setObjectName("FixedResistorChoice");
    fixValue_ = NewNumber(group, "FixedValue", 1e4, 3);
    fixValue_->setMinimum(kFixedResistorOhms.low);
    fixValue_->setValue(10);
    fixUnit_ = new QComboBox(group);
    fixUnit_->setObjectName("FixedUnit");
    // Three units, whose index is the one UnitMultiplier takes in MakeRequest and ShowSettings.
    for (std::size_t i = 0; i < 3; ++i) fixUnit_->addItem(Utf8(kUnitChoices[i]));
    fixUnit_->setCurrentIndex(kInitialUnitIndex);
    auto* fixRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{fix_, fixResistor_, fixValue_, fixUnit_}) fixRow->addWidget(w);
    fixRow->addStretch(1);
    form->addRow(QStringLiteral("固定电阻"), fixRow);
    return group;
}

void SolveDialog::ShowConstraintUnit() {
    // Clamped to 0 while the box holds no current item, when currentIndex is -1.
    const ConstraintChoice& c = kConstraints[static_cast<std::size_t>(std::max(0, constraint_->currentIndex()))];
    for (QDoubleSpinBox* box : {constraintLow_, constraintHigh_}) {
        box->setSuffix(QString::fromUtf8(c.unit));
        // With no constraint, both bounds stay visible but disabled.
        box->setEnabled(c.kind != Constraint::None);
    }
}

void SolveDialog::ShowDesign(int family, int variant, const DesignInputs& inputs) {
    ++shown_;  // a search still going was for another design: its end changes nothing
    // If that run still finishes, Finished finds runFor_ behind shown_ and leaves the new view
    // alone.
    CancelSearch();
    searchStatus_->clear();
    MarkMaxInput(false);
    family_ = family;
    variant_ = variant;
    inputs_ = inputs;
    document_ = session_.DocumentId();
    documentName_ = session_.DocumentName();
    // The previous design's proposals are dropped so Apply cannot write them into this one.
    outcome_ = {};
    ShowTable(results_, {});
    detail_->clear();
    written_->clear();
    swapButton_->hide();
    applyButton_->setEnabled(false);
    heading_->setText(Utf8(SchematicHeading(family, variant)) + QStringLiteral(" — 按目标选电阻"));

    const SolvePlan* plan = FindSolvePlan(family, variant);
    const VariantFormulas* formulas = FindFormulas(family, variant);
    const bool solvable = CanSolve(family, variant);
    // An unsolvable variant keeps only the heading and the message visible.
    for (QWidget* w : std::initializer_list<QWidget*>{form_, searchButton_, applyButton_, results_, detail_})
        w->setVisible(solvable);
    searchButton_->setEnabled(solvable);
    if (!solvable) {
        message_->setText(QStringLiteral("这个电路的动作点不由可选的电阻决定，没有可以按目标求解的电阻。"));
        return;
    }

    QStringList solved;
    fixResistor_->clear();
    // The fixable resistors are exactly the solved ones, and each item carries its number as data.
    for (int n : SolvedResistors(*plan)) {
        solved << QStringLiteral("R%1").arg(n);
        fixResistor_->addItem(solved.back(), n);
    }
    message_->setText(QStringLiteral("求解 %1；其余输入取自主窗口。").arg(solved.join(QStringLiteral("、"))));

    const Calculation present = Calculate(family, variant, inputs);
    const QString unit = u' ' + UnitText(formulas->unit);
    // Saved search settings are reused only for the variant the session holds; any other variant
    // starts from the SolveSettings defaults.
    const bool ownVariant = family == session_.Family() && variant == session_.Variant();
    const SolveSettings settings = ownVariant ? session_.SearchSettings() : SolveSettings{};
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const bool used = i < formulas->points.size();
        targetCaptions_[i]->setVisible(used);
        targets_[i]->setVisible(used);
        if (!used) continue;
        targetCaptions_[i]->setText(TargetTitle(formulas->points[i].kind));
        targets_[i]->setSuffix(unit);
        // Saved targets are used when their count matches the variant's points. Otherwise each box
        // takes the present centre when the calculation succeeded with a finite value, and else
        // keeps its old value.
        if (settings.targets.size() == formulas->points.size()) targets_[i]->setValue(settings.targets[i]);
        else if (present.ok() && i < present.points.size() && std::isfinite(present.points[i].centre))
            targets_[i]->setValue(present.points[i].centre);
    }
    ShowSettings(settings);
    // Where the divider sits across a voltage the circuit holds, only the trip points count.
    maxInput_->setEnabled(HasHighestInput(family, variant));
    // A disabled box is set to zero so it shows the default text and is never sent.
    if (!maxInput_->isEnabled()) maxInput_->setValue(0);
    if (ownVariant) {
        const analysis::ToleranceSettings& t = session_.AnalysisSettings().tolerances;
        rtol_->setValue(t.resistorTolerancePercent);
        // The session holds a coefficient array but the dialog has one box, so the largest entry
        // is shown; MakeRequest fills every entry with it.
        coefficient_->setValue(*std::ranges::max_element(t.temperatureCoefficientPpm));
        referenceDrift_->setValue(t.referenceDriftPpm);
    }
}

void SolveDialog::ShowSettings(const SolveSettings& settings) {
    // An unknown series falls back to the first item.
    series_->setCurrentIndex(std::max(0, series_->findData(static_cast<int>(settings.series))));
    top_->setValue(settings.top);
    QStringList preferred;
    // Mantissas are in hundredths: 220 shows as 2.2, and ParsePreferred reads it back.
    for (int mantissa : settings.preferredMantissas) preferred << Number(mantissa / 100.0);
    preferred_->setText(preferred.join(QStringLiteral(", ")));
    // A total range wins over a current range when both are stored, since the combo box can show
    // only one.
    const Constraint kind = settings.dividerTotal     ? Constraint::Total
                            : settings.dividerCurrent ? Constraint::Current
                                                      : Constraint::None;
    constraint_->setCurrentIndex(static_cast<int>(kind));
    const ConstraintChoice& c = kConstraints[static_cast<std::size_t>(kind)];
    const std::optional<Bounds>& bounds = kind == Constraint::Total ? settings.dividerTotal : settings.dividerCurrent;
    if (bounds) {
        constraintLow_->setValue(bounds->low / c.toBaseUnit);
        // An infinite upper bound shows as 0, the open-end text.
        constraintHigh_->setValue(std::isfinite(bounds->high) ? bounds->high / c.toBaseUnit : 0);
    }
    fix_->setChecked(!settings.fixed.empty());
    if (!settings.fixed.empty()) {
        const FixedResistor& fixed = settings.fixed.front();
        fixResistor_->setCurrentIndex(std::max(0, fixResistor_->findData(fixed.resistor)));
        // Picks the largest of the three units whose multiplier does not exceed the value.
        int unit = 0;
        while (unit < 2 && fixed.ohms >= UnitMultiplier(unit + 1)) ++unit;
        fixUnit_->setCurrentIndex(unit);
        fixValue_->setValue(fixed.ohms / UnitMultiplier(unit));
    }
    maxPower_->setValue(settings.maxPower);
    maxVoltage_->setValue(settings.maxVoltage);
    maxInput_->setValue(settings.maxInput.value_or(0));
}

void SolveDialog::KeepSettings(const SolveRequest& request) {
    // Settings are stored only for the session's own variant, matching how ShowDesign reads them
    // back.
    if (family_ != session_.Family() || variant_ != session_.Variant()) return;
    session_.SetSearchSettings(SearchSettingsOf(request));
}

bool SolveDialog::MakeRequest(SolveRequest& request, QString& problem) const {
    request.family = family_;
    request.variant = variant_;
    request.inputs = inputs_;
    for (QDoubleSpinBox* box : targets_)
        if (!box->isHidden()) request.targets.push_back(box->value());
    request.series = static_cast<ESeries>(series_->currentData().toInt());
    request.top = top_->value();
    const auto preferred = ParsePreferred(preferred_->text(), problem);
    if (!preferred) return false;
    request.preferredMantissas = *preferred;

    // The combo box index is used directly as a kConstraints index.
    const ConstraintChoice& c = kConstraints[static_cast<std::size_t>(constraint_->currentIndex())];
    // Resetting clears any current limit the request starts with, so choosing no constraint sends
    // none.
    if (c.kind == Constraint::None) request.dividerCurrent.reset();
    if (c.kind != Constraint::None) {
        Bounds b;
        b.low = constraintLow_->value() * c.toBaseUnit;
        // An upper box at zero, the open-end text, leaves high at the Bounds default. A range of
        // 0.5 to 2 in mA gives low 5e-4 A and high 2e-3 A.
        if (constraintHigh_->value() > 0) b.high = constraintHigh_->value() * c.toBaseUnit;
        (c.kind == Constraint::Current ? request.dividerCurrent : request.dividerTotal) = b;
    }
    if (fix_->isChecked()) {
        const double ohms = fixValue_->value() * UnitMultiplier(fixUnit_->currentIndex());
        // Written as !(ohms > 0) so that a NaN product fails too.
        if (!(ohms > 0)) {
            problem = QStringLiteral("固定电阻的阻值必须大于零。");
            return false;
        }
        request.fixed.push_back({fixResistor_->currentData().toInt(), ohms});
    }
    request.tolerances.resistorTolerancePercent = rtol_->value();
    // The one coefficient box sets every entry of the coefficient array.
    request.tolerances.temperatureCoefficientPpm.fill(coefficient_->value());
    request.tolerances.referenceDriftPpm = referenceDrift_->value();
    request.maxPower = maxPower_->value();
    request.maxVoltage = maxVoltage_->value();
    // A disabled box, or one at zero, sends no highest input and leaves the choice to the solver's
    // default.
    if (maxInput_->isEnabled() && maxInput_->value() > 0) request.maxInput = maxInput_->value();
    return true;
}

void SolveDialog::Search() {
    // A second press while a search runs does nothing.
    if (Searching()) return;
    SolveRequest request;
    QString problem;
    // A parse failure clears earlier proposals and shows only the problem, through the same path
    // as a refused search.
    if (!MakeRequest(request, problem)) {
        outcome_ = {};
        written_->clear();
        ShowOutcome(problem);
        return;
    }
    // The request and the shown_ value are kept so Finished can phrase refusals against the
    // request that was sent and drop results for an older design.
    runRequest_ = request;
    runFor_ = shown_;
    ShowRunning(true);
    searchStatus_->setText(QStringLiteral("正在搜索…"));
    run_->Start(request);
}

void SolveDialog::CancelSearch() { run_->Cancel(); }

bool SolveDialog::Searching() const { return run_->Running(); }

void SolveDialog::hideEvent(QHideEvent* event) {
    // Hiding the dialog stops the search rather than letting it run unseen.
    CancelSearch();
    QDialog::hideEvent(event);
}

void SolveDialog::ShowRunning(bool running) {
    searchButton_->setEnabled(!running);
    cancelButton_->setEnabled(running);
    // The settings, search and cancel controls swap their enabled states; the bar resets to 0 both
    // when starting and when stopping.
    form_->setEnabled(!running);
    progress_->setValue(0);
    if (running) progressTimer_->start();
    else progressTimer_->stop();
}

void SolveDialog::Finished(std::shared_ptr<const SolveOutcome> outcome) {
    ShowRunning(false);
    // A run that was cancelled, or started for an earlier design, leaves the previous table and
    // the stored settings untouched.
    if (outcome->cancelled || runFor_ != shown_) {
        searchStatus_->setText(QStringLiteral("已取消：列出的组合没有改变。"));
        return;
    }
    searchStatus_->clear();
    progress_->setValue(kProgressSteps);
    // Any run that was not cancelled stores its settings in the session, refused runs included.
    KeepSettings(runRequest_);
    outcome_ = *outcome;
    written_->clear();
    // A refusal is turned into its sentence against the request that was actually run.
    ShowOutcome(outcome_.ok() ? QString() : RefusalSentence(runRequest_, *outcome_.error));
}

void SolveDialog::MarkMaxInput(bool refused) {
    maxInput_->setStyleSheet(refused ? QStringLiteral("QDoubleSpinBox { border: 2px solid rgb(210, 0, 0); }")
                                     : QString());
    maxInput_->setProperty("refused", refused);
}

void SolveDialog::ShowOutcome(const QString& problem) {
    // The highest-input box is outlined in red, and given a refused property, only for refusals
    // about that input.
    MarkMaxInput(outcome_.error && (outcome_.error->refusal == SolveRefusal::MaxInputBelowTarget ||
                                    outcome_.error->refusal == SolveRefusal::MaxInputNotPositive));
    ShowTable(results_, ProposalTable(outcome_));
    QStringList lines;
    // A problem replaces the count sentence. The load sentence is added only for an accepted
    // request, and notices always follow.
    if (!problem.isEmpty()) lines << problem;
    else if (!outcome_.proposals.empty())
        lines << (outcome_.points.size() == 2
                      ? QStringLiteral("找到 %1 个组合：回差已证明大于零的在前，各按保证误差（所有公差与温度同时取最坏）排序；"
                                       "同一比值换一档阻值的排在所有不同比值之后。")
                      : QStringLiteral("找到 %1 个组合，按保证误差（所有公差与温度同时取最坏）排序；"
                                       "同一比值换一档阻值的排在所有不同比值之后。"))
                     .arg(outcome_.proposals.size());
    if (outcome_.ok()) lines << LoadSentence(outcome_);
    lines << NoticeSentences(outcome_);
    message_->setText(lines.join(u'\n'));
    swapButton_->setVisible(std::any_of(outcome_.notices.begin(), outcome_.notices.end(), [](const SolveNotice& n) {
        return n.note == SolveNote::TargetsInWrongOrder;
    }));
    // selectRow reaches ShowChosen through the selection signal when the selection changes; the
    // direct call covers an empty table or an unchanged selection.
    if (!outcome_.proposals.empty()) results_->selectRow(0);
    ShowChosen();
}

void SolveDialog::SwapTargets() {
    // Reached only from the wrong-order notice's button; swapping the two targets then searches at
    // once.
    const double first = targets_[0]->value();
    targets_[0]->setValue(targets_[1]->value());
    targets_[1]->setValue(first);
    Search();
}

int SolveDialog::ChosenRow() const {
    const int row = results_->currentRow();
    const auto& selected = results_->selectedItems();
    // currentRow can point at a row with nothing selected, so both a selection and a row inside
    // the proposals are required; otherwise -1 is returned.
    if (selected.isEmpty() || row < 0 || row >= static_cast<int>(outcome_.proposals.size())) return -1;
    return row;
}

void SolveDialog::ShowChosen() {
    const int row = ChosenRow();
    // Proposals may be written only while the document they were computed for is still the
    // session's document.
    const bool documentOpen = document_ == session_.DocumentId();
    applyButton_->setEnabled(row >= 0 && documentOpen);
    detail_->setText(row >= 0 ? OverlapSentence(outcome_.proposals[static_cast<std::size_t>(row)]) : QString());
    // Once that document is gone, the written note is replaced with why writing is refused.
    if (!documentOpen && !outcome_.proposals.empty())
        written_->setText(QStringLiteral("这些提议是为设计“%1”求出的，该设计已关闭，不能再写入主窗口。").arg(documentName_));
}

void SolveDialog::FollowDocument() {
    // The name is refreshed only while it is the same document, so the note can still name a
    // closed one.
    if (document_ == session_.DocumentId()) documentName_ = session_.DocumentName();
    ShowChosen();
}

void SolveDialog::ApplyChosen() {
    const int row = ChosenRow();
    if (row < 0) return;
    const Proposal& chosen = outcome_.proposals[static_cast<std::size_t>(row)];
    // Carries the proposal's full inputs, the solved resistors and the document id, so the
    // receiver can tell which design it was made for.
    ProposalToWrite proposal{family_, variant_, chosen.inputs, outcome_.solvedFor, {}, {}, document_, documentName_};
    QStringList values;
    for (const ProposedResistor& r : chosen.resistors) {
        const QString text = Utf8(ResistorText(r));
        values << QStringLiteral("R%1 = %2").arg(r.resistor).arg(text);
        // Only resistors split into several parts are listed in strings, keyed by number, as their
        // text such as a count times a value.
        if (r.parts > 1) proposal.strings[r.resistor] = text;
    }
    proposal.summary = values.join(QStringLiteral("、"));
    emit applyRequested(proposal);
}

void SolveDialog::ShowWritten(const ProposalToWrite& proposal) {
    written_->setText(QStringLiteral("已写入主窗口：%1").arg(proposal.summary));
}

}  // namespace zerandi
