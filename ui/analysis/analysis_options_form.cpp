#include "analysis_options_form.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "engine/analysis/analysis_export.h"
#include "engine/analysis/analysis_words.h"

namespace zerandi {

namespace {

using analysis::AnalysisOptions;
using analysis::Distribution;

constexpr int kOverTemperatureFamily = 8;
constexpr int kFanFamily = 9;
constexpr int kThermistorFamilies[] = {kOverTemperatureFamily, kFanFamily};

enum class Group { Spread, Thermistor, Fan };

struct DoubleOption {
    const char* name;
    const char* caption;
    Group group;
    double minimum;
    double maximum;
    int decimals;
    double step;
    double& (*value)(AnalysisOptions&);
};

// Initial values come from the engine's defaults.
constexpr DoubleOption kDoubleOptions[] = {
    {"rtol", "电阻公差 ±%", Group::Spread, 0, 50, 3, 0.1,
     [](AnalysisOptions& o) -> double& { return o.tolerances.resistorTolerancePercent; }},
    {"vbe", "VBE/VQBE 偏差 ±V", Group::Spread, 0, 1, 3, 0.01,
     [](AnalysisOptions& o) -> double& { return o.tolerances.vbeSpread; }},
    {"vd1", "VD1 偏差 ±V", Group::Spread, 0, 1, 3, 0.01,
     [](AnalysisOptions& o) -> double& { return o.tolerances.diodeDropSpread; }},
    {"r25", "R25 (Ω)", Group::Thermistor, 1, 1e7, 0, 100,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.r25; }},
    {"r25tol", "R25 公差 ±%", Group::Thermistor, 0, 50, 3, 0.1,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.r25TolerancePercent; }},
    {"beta", "B 值 (K)", Group::Thermistor, 100, 20000, 0, 10,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.beta; }},
    {"betatol", "B 值公差 ±%", Group::Thermistor, 0, 50, 3, 0.1,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.betaTolerancePercent; }},
    {"fanfrom", "起始温度 (℃)", Group::Fan, -55, 250, 1, 5,
     [](AnalysisOptions& o) -> double& { return o.fanCurve.from; }},
    {"fanto", "终止温度 (℃)", Group::Fan, -55, 250, 1, 5,
     [](AnalysisOptions& o) -> double& { return o.fanCurve.to; }},
};

constexpr Distribution kDistributions[] = {Distribution::Uniform, Distribution::Normal};

// Spreads of inputs that only some variants read; shown for those only.
struct ReadOption {
    const char* name;
    Symbol symbols[2];
};
constexpr ReadOption kReadOptions[] = {
    {"vbe", {Symbol::VBE, Symbol::VQBE}},
    {"vd1", {Symbol::VD1, Symbol::VD1}},
};

constexpr int kMinSamples = 100;
constexpr int kMaxSamples = 10'000'000;
constexpr int kFieldWidth = 110;

QString Name(const char* name) { return QStringLiteral("option_") + QString::fromLatin1(name); }

}  // namespace

AnalysisOptionsForm::AnalysisOptionsForm(QWidget* parent) : QWidget(parent) {
    AnalysisOptions defaults;
    auto* spreadGroup = new QGroupBox(QStringLiteral("蒙特卡罗与公差"), this);
    thermistorGroup_ = new QGroupBox(QStringLiteral("热敏电阻"), this);
    fanGroup_ = new QGroupBox(QStringLiteral("风扇曲线"), this);
    auto* spreadForm = spreadForm_ = new QFormLayout(spreadGroup);
    auto* thermistorForm = new QFormLayout(thermistorGroup_);
    auto* fanForm = new QFormLayout(fanGroup_);
    auto formOf = [&](Group g) {
        return g == Group::Spread ? spreadForm : g == Group::Thermistor ? thermistorForm : fanForm;
    };

    samples_ = new QSpinBox(this);
    samples_->setObjectName(Name("samples"));
    samples_->setRange(kMinSamples, kMaxSamples);
    samples_->setSingleStep(10000);
    samples_->setGroupSeparatorShown(true);
    samples_->setValue(static_cast<int>(defaults.monteCarlo.samples));
    spreadForm->addRow(QStringLiteral("样本数"), samples_);

    seed_ = new QSpinBox(this);
    seed_->setObjectName(Name("seed"));
    seed_->setRange(0, INT_MAX);
    seed_->setValue(static_cast<int>(defaults.monteCarlo.seed));
    spreadForm->addRow(QStringLiteral("随机种子"), seed_);

    distribution_ = new QComboBox(this);
    distribution_->setObjectName(Name("distribution"));
    for (Distribution d : kDistributions) {
        const std::string_view title = analysis::DistributionTitle(d);
        distribution_->addItem(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                               static_cast<int>(d));
    }
    spreadForm->addRow(QStringLiteral("分布"), distribution_);

    for (const DoubleOption& option : kDoubleOptions) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(Name(option.name));
        box->setRange(option.minimum, option.maximum);
        box->setDecimals(option.decimals);
        box->setSingleStep(option.step);
        box->setValue(option.value(defaults));
        box->setMinimumWidth(kFieldWidth);
        formOf(option.group)->addRow(QString::fromUtf8(option.caption), box);
    }

    fanSteps_ = new QSpinBox(this);
    fanSteps_->setObjectName(Name("fansteps"));
    fanSteps_->setRange(1, 500);
    fanSteps_->setValue(defaults.fanCurve.steps);
    fanSteps_->setMinimumWidth(kFieldWidth);
    fanForm->addRow(QStringLiteral("步数"), fanSteps_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(spreadGroup);
    row->addWidget(thermistorGroup_);
    row->addWidget(fanGroup_);
    row->addStretch(1);
}

QDoubleSpinBox* AnalysisOptionsForm::field(const char* name) const { return findChild<QDoubleSpinBox*>(Name(name)); }

analysis::AnalysisOptions AnalysisOptionsForm::options() const {
    AnalysisOptions o;
    o.monteCarlo.samples = static_cast<std::size_t>(samples_->value());
    o.monteCarlo.seed = static_cast<std::uint64_t>(seed_->value());
    o.monteCarlo.distribution = static_cast<Distribution>(distribution_->currentData().toInt());
    for (const DoubleOption& option : kDoubleOptions) option.value(o) = field(option.name)->value();
    o.fanCurve.steps = fanSteps_->value();
    return o;
}

void AnalysisOptionsForm::ShowDesign(int family, int variant) {
    const std::vector<Symbol> read = analysis::VariantSymbols(family, variant);
    for (const ReadOption& option : kReadOptions) {
        const bool shown = std::ranges::any_of(option.symbols, [&](Symbol s) { return std::ranges::find(read, s) != read.end(); });
        spreadForm_->setRowVisible(field(option.name), shown);
    }
    thermistorGroup_->setVisible(std::ranges::find(kThermistorFamilies, family) != std::end(kThermistorFamilies));
    fanGroup_->setVisible(family == kFanFamily);
}

}  // namespace zerandi
