#include "analysis_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

#include "analysis_texts.h"
#include "engine/analysis/analysis_export.h"
#include "engine/analysis/analysis_words.h"
#include "engine/analysis/variant_capabilities.h"

namespace zerandi {

namespace {

using analysis::AnalysisOptions;
using analysis::Distribution;

enum class Group { Spread, Thermistor, Fan, Temperature };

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

// Initial values come from the engine's defaults, ranges from its setting
// ranges (the command line keeps to the same).
const DoubleOption kDoubleOptions[] = {
    {"rtol", "电阻公差 ±%", Group::Spread, analysis::kResistorToleranceRange.minimum,
     analysis::kResistorToleranceRange.maximum, 3, 0.1,
     [](AnalysisOptions& o) -> double& { return o.tolerances.resistorTolerancePercent; }},
    {"vbe", "VBE/VQBE 偏差 ±V", Group::Spread, analysis::kVbeSpreadRange.minimum, analysis::kVbeSpreadRange.maximum, 3,
     0.01, [](AnalysisOptions& o) -> double& { return o.tolerances.vbeSpread; }},
    {"vd1", "VD1 偏差 ±V", Group::Spread, analysis::kDiodeDropSpreadRange.minimum,
     analysis::kDiodeDropSpreadRange.maximum, 3, 0.01,
     [](AnalysisOptions& o) -> double& { return o.tolerances.diodeDropSpread; }},
    {"r25", "R25 (Ω)", Group::Thermistor, analysis::kR25Range.minimum, analysis::kR25Range.maximum, 0, 100,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.r25; }},
    {"r25tol", "R25 公差 ±%", Group::Thermistor, analysis::kThermistorToleranceRange.minimum,
     analysis::kThermistorToleranceRange.maximum, 3, 0.1,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.r25TolerancePercent; }},
    {"beta", "B 值 (K)", Group::Thermistor, analysis::kBetaRange.minimum, analysis::kBetaRange.maximum, 0, 10,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.beta; }},
    {"betatol", "B 值公差 ±%", Group::Thermistor, analysis::kThermistorToleranceRange.minimum,
     analysis::kThermistorToleranceRange.maximum, 3, 0.1,
     [](AnalysisOptions& o) -> double& { return o.tolerances.thermistor.betaTolerancePercent; }},
    {"fanfrom", "起始温度 (℃)", Group::Fan, analysis::kFanTemperatureRange.minimum,
     analysis::kFanTemperatureRange.maximum, 1, 5, [](AnalysisOptions& o) -> double& { return o.fanCurve.from; }},
    {"fanto", "终止温度 (℃)", Group::Fan, analysis::kFanTemperatureRange.minimum,
     analysis::kFanTemperatureRange.maximum, 1, 5, [](AnalysisOptions& o) -> double& { return o.fanCurve.to; }},
    {"fanheadroom", "输出距 VDD (V)", Group::Fan, analysis::kFanHeadroomRange.minimum,
     analysis::kFanHeadroomRange.maximum, 2, 0.1, [](AnalysisOptions& o) -> double& { return o.fanCurve.headroom; }},
    {"templow", "最低温度 (℃)", Group::Temperature, analysis::kOperatingTemperatureRange.minimum,
     analysis::kOperatingTemperatureRange.maximum, 1, 5,
     [](AnalysisOptions& o) -> double& { return o.tolerances.temperature.low; }},
    {"temphigh", "最高温度 (℃)", Group::Temperature, analysis::kOperatingTemperatureRange.minimum,
     analysis::kOperatingTemperatureRange.maximum, 1, 5,
     [](AnalysisOptions& o) -> double& { return o.tolerances.temperature.high; }},
    {"vrefdrift", "基准温漂 ±ppm/K", Group::Temperature, analysis::kReferenceDriftRange.minimum,
     analysis::kReferenceDriftRange.maximum, 1, 5,
     [](AnalysisOptions& o) -> double& { return o.tolerances.referenceDriftPpm; }},
};

// The functions limits can be set for, by name; FunctionTitle names them in the window.
struct LimitFunction {
    const char* name;
};
constexpr LimitFunction kLimitFunctions[] = {{""}, {"recovery"}, {"shutdown"}, {"hysteresis"}};
constexpr double kLimitReach = 1e7;

constexpr Distribution kDistributions[] = {Distribution::Uniform, Distribution::Normal};

// Spreads of inputs that only some variants read; shown for those only.
struct ReadOption {
    const char* name;
    bool analysis::VariantCapabilities::*reads;
};
constexpr ReadOption kReadOptions[] = {
    {"vbe", &analysis::VariantCapabilities::transistor},
    {"vd1", &analysis::VariantCapabilities::diode},
};

// The window always runs the Monte Carlo part, with a few samples at least.
constexpr int kFewestSamples = 100;
constexpr int kFieldWidth = 110;
constexpr int kPartRowsPerBlock = 4;  // resistors in each of the two blocks of rows

QString Name(const char* name) { return QStringLiteral("option_") + QString::fromLatin1(name); }

// A field of the option table, at the engine's default.
QDoubleSpinBox* NewOptionBox(const DoubleOption& option, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(Name(option.name));
    box->setRange(option.minimum, option.maximum);
    box->setDecimals(option.decimals);
    box->setSingleStep(option.step);
    AnalysisOptions defaults;
    box->setValue(option.value(defaults));
    box->setMinimumWidth(kFieldWidth);
    return box;
}

}  // namespace

AnalysisOptionsForm::AnalysisOptionsForm(QWidget* parent) : QWidget(parent) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("OptionPages");
    pages_->addTab(BuildSpreadPage(), QStringLiteral("蒙特卡罗与公差"));
    pages_->addTab(BuildPartPage(), QStringLiteral("元件与温度"));
    pages_->addTab(BuildLimitPage(), QStringLiteral("规格限"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    ReportEdits();
}

void AnalysisOptionsForm::ReportEdits() {
    const auto edited = [this] {
        if (!showing_) emit optionsEdited();
    };
    for (QSpinBox* box : findChildren<QSpinBox*>()) connect(box, &QSpinBox::valueChanged, this, edited);
    for (QDoubleSpinBox* box : findChildren<QDoubleSpinBox*>())
        connect(box, &QDoubleSpinBox::valueChanged, this, edited);
    for (QCheckBox* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, edited);
    connect(distribution_, &QComboBox::currentIndexChanged, this, edited);
}

QWidget* AnalysisOptionsForm::BuildSpreadPage() {
    auto* page = new QWidget(this);
    AnalysisOptions defaults;
    auto* spreadGroup = new QGroupBox(QStringLiteral("蒙特卡罗与公差"), page);
    thermistorGroup_ = new QGroupBox(QStringLiteral("热敏电阻"), page);
    fanGroup_ = new QGroupBox(QStringLiteral("风扇曲线"), page);
    auto* spreadForm = spreadForm_ = new QFormLayout(spreadGroup);
    auto* thermistorForm = new QFormLayout(thermistorGroup_);
    auto* fanForm = new QFormLayout(fanGroup_);
    auto formOf = [&](Group g) {
        return g == Group::Spread ? spreadForm : g == Group::Thermistor ? thermistorForm : fanForm;
    };

    samples_ = new QSpinBox(this);
    samples_->setObjectName(Name("samples"));
    samples_->setRange(kFewestSamples, static_cast<int>(analysis::kSampleCountRange.maximum));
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
        const std::string_view note = analysis::DistributionNote(d);
        distribution_->setItemData(distribution_->count() - 1,
                                   QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())), Qt::ToolTipRole);
    }
    spreadForm->addRow(QStringLiteral("分布"), distribution_);

    for (const DoubleOption& option : kDoubleOptions)
        if (option.group != Group::Temperature)  // those are on the page of the parts
            formOf(option.group)->addRow(QString::fromUtf8(option.caption), NewOptionBox(option, page));

    fanSteps_ = new QSpinBox(this);
    fanSteps_->setObjectName(Name("fansteps"));
    fanSteps_->setRange(static_cast<int>(analysis::kFanStepRange.minimum),
                        static_cast<int>(analysis::kFanStepRange.maximum));
    fanSteps_->setValue(defaults.fanCurve.steps);
    fanSteps_->setMinimumWidth(kFieldWidth);
    fanForm->addRow(QStringLiteral("步数"), fanSteps_);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(spreadGroup);
    row->addWidget(thermistorGroup_);
    row->addWidget(fanGroup_);
    row->addStretch(1);
    return page;
}

QWidget* AnalysisOptionsForm::BuildPartPage() {
    auto* page = new QWidget(this);
    const analysis::ToleranceSettings defaults;
    auto* temperatureGroup = new QGroupBox(QStringLiteral("温度"), page);
    auto* temperatureForm = new QFormLayout(temperatureGroup);
    for (const DoubleOption& option : kDoubleOptions)
        if (option.group == Group::Temperature)
            temperatureForm->addRow(QString::fromUtf8(option.caption), NewOptionBox(option, page));
    temperatureForm->addRow(new QLabel(QStringLiteral("公差在 25 ℃ 时成立，\n温度系数与温漂自 25 ℃ 起作用。"), page));

    auto* partGroup = new QGroupBox(QStringLiteral("电阻"), page);
    auto* grid = new QGridLayout(partGroup);
    // Headers over both blocks of rows; the second shows while R5 … R7 do.
    for (int block = 0; block < 2; ++block) {
        auto* tolerance = new QLabel(QStringLiteral("公差 ±%"), partGroup);
        auto* coefficient = new QLabel(QStringLiteral("温度系数 ±ppm/K"), partGroup);
        grid->addWidget(tolerance, 0, block * 5 + 1, 1, 2);
        grid->addWidget(coefficient, 0, block * 5 + 3);
        if (block == 1) secondHeaders_ = {tolerance, coefficient};
    }
    for (int n = 1; n <= analysis::kToleratedResistors; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const QString r = QStringLiteral("R%1").arg(n);
        auto* label = new QLabel(r, partGroup);
        auto* own = new QCheckBox(QStringLiteral("单独"), partGroup);
        own->setObjectName(QStringLiteral("option_own_") + r);
        auto* tolerance = new QDoubleSpinBox(partGroup);
        tolerance->setObjectName(QStringLiteral("option_tol_") + r);
        tolerance->setRange(analysis::kPartToleranceRange.minimum, analysis::kPartToleranceRange.maximum);
        tolerance->setDecimals(2);
        tolerance->setSingleStep(0.05);
        tolerance->setValue(defaults.resistorTolerancePercent);
        tolerance->setEnabled(false);
        connect(own, &QCheckBox::toggled, tolerance, &QWidget::setEnabled);
        auto* coefficient = new QDoubleSpinBox(partGroup);
        coefficient->setObjectName(QStringLiteral("option_tcr_") + r);
        coefficient->setRange(analysis::kTemperatureCoefficientRange.minimum,
                              analysis::kTemperatureCoefficientRange.maximum);
        coefficient->setDecimals(0);
        coefficient->setSingleStep(25);
        coefficient->setValue(defaults.temperatureCoefficientPpm[i]);
        const int row = (n - 1) % kPartRowsPerBlock + 1, column = (n - 1) / kPartRowsPerBlock * 5;
        grid->addWidget(label, row, column);
        grid->addWidget(own, row, column + 1);
        grid->addWidget(tolerance, row, column + 2);
        grid->addWidget(coefficient, row, column + 3);
        partRows_[i][0] = label, partRows_[i][1] = own, partRows_[i][2] = tolerance, partRows_[i][3] = coefficient;
    }
    grid->setRowStretch(kPartRowsPerBlock + 1, 1);  // the rows stay at the top

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(temperatureGroup);
    row->addWidget(partGroup);
    row->addStretch(1);
    return page;
}

QWidget* AnalysisOptionsForm::BuildLimitPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    for (std::size_t f = 0; f < std::size(kLimitFunctions); ++f) {
        const QString name = QString::fromLatin1(kLimitFunctions[f].name);
        auto* label = new QLabel(FunctionTitle(kLimitFunctions[f].name), page);
        grid->addWidget(label, static_cast<int>(f), 0);
        limitRows_[f][0] = label;
        for (bool upper : {false, true}) {
            auto* on = new QCheckBox(upper ? QStringLiteral("上限") : QStringLiteral("下限"), page);
            on->setObjectName(QStringLiteral("option_limit_on_") + (upper ? "upper_" : "lower_") + name);
            auto* value = new QDoubleSpinBox(page);
            value->setObjectName(QStringLiteral("option_limit_") + (upper ? "upper_" : "lower_") + name);
            value->setRange(-kLimitReach, kLimitReach);
            value->setDecimals(4);
            value->setMinimumWidth(kFieldWidth);
            value->setEnabled(false);
            connect(on, &QCheckBox::toggled, value, &QWidget::setEnabled);
            const int column = upper ? 3 : 1;
            grid->addWidget(on, static_cast<int>(f), column);
            grid->addWidget(value, static_cast<int>(f), column + 1);
            limitRows_[f][upper ? 3 : 1] = on;
            limitRows_[f][upper ? 4 : 2] = value;
        }
    }
    grid->addWidget(
        new QLabel(QStringLiteral("合格率、超出 ppm 与 Cpk 按蒙特卡罗样本和 RSS 估计给出；界限标在分布图上。"), page),
        static_cast<int>(std::size(kLimitFunctions)), 0, 1, 5);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(static_cast<int>(std::size(kLimitFunctions)) + 1, 1);
    return page;
}

QCheckBox* AnalysisOptionsForm::ownTolerance(int n) const {
    return static_cast<QCheckBox*>(partRows_[static_cast<std::size_t>(n - 1)][1]);
}
QDoubleSpinBox* AnalysisOptionsForm::partTolerance(int n) const {
    return static_cast<QDoubleSpinBox*>(partRows_[static_cast<std::size_t>(n - 1)][2]);
}
QDoubleSpinBox* AnalysisOptionsForm::temperatureCoefficient(int n) const {
    return static_cast<QDoubleSpinBox*>(partRows_[static_cast<std::size_t>(n - 1)][3]);
}

namespace {

std::size_t LimitIndex(std::string_view function) {
    for (std::size_t f = 0; f < std::size(kLimitFunctions); ++f)
        if (kLimitFunctions[f].name == function) return f;
    return 0;
}

}  // namespace

QCheckBox* AnalysisOptionsForm::limitEnabled(const char* function, bool upper) const {
    return static_cast<QCheckBox*>(limitRows_[LimitIndex(function)][upper ? 3 : 1]);
}
QDoubleSpinBox* AnalysisOptionsForm::limit(const char* function, bool upper) const {
    return static_cast<QDoubleSpinBox*>(limitRows_[LimitIndex(function)][upper ? 4 : 2]);
}

QDoubleSpinBox* AnalysisOptionsForm::field(const char* name) const { return findChild<QDoubleSpinBox*>(Name(name)); }

analysis::AnalysisOptions AnalysisOptionsForm::options() const {
    AnalysisOptions o;
    o.monteCarlo.samples = static_cast<std::size_t>(samples_->value());
    o.monteCarlo.seed = static_cast<std::uint64_t>(seed_->value());
    o.monteCarlo.distribution = static_cast<Distribution>(distribution_->currentData().toInt());
    for (const DoubleOption& option : kDoubleOptions) option.value(o) = field(option.name)->value();
    o.fanCurve.steps = fanSteps_->value();
    if (o.tolerances.temperature.low > o.tolerances.temperature.high)
        std::swap(o.tolerances.temperature.low, o.tolerances.temperature.high);
    for (int n = 1; n <= analysis::kToleratedResistors; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (ownTolerance(n)->isChecked()) o.tolerances.partTolerancePercent[i] = partTolerance(n)->value();
        o.tolerances.temperatureCoefficientPpm[i] = temperatureCoefficient(n)->value();
    }
    for (const LimitFunction& f : kLimitFunctions) {
        if (limitRows_[LimitIndex(f.name)][0]->isHidden()) continue;  // not a function of this variant
        analysis::SpecLimits limits;
        if (limitEnabled(f.name, false)->isChecked()) limits.lower = limit(f.name, false)->value();
        if (limitEnabled(f.name, true)->isChecked()) limits.upper = limit(f.name, true)->value();
        if (std::isfinite(limits.lower) || std::isfinite(limits.upper)) {
            if (limits.lower > limits.upper) std::swap(limits.lower, limits.upper);
            o.limits.push_back({f.name, limits});
        }
    }
    return o;
}

void AnalysisOptionsForm::SetOptions(const analysis::AnalysisOptions& given) {
    showing_ = true;
    AnalysisOptions o = given;
    samples_->setValue(static_cast<int>(std::min<std::size_t>(o.monteCarlo.samples, INT_MAX)));
    seed_->setValue(static_cast<int>(std::min<std::uint64_t>(o.monteCarlo.seed, INT_MAX)));
    distribution_->setCurrentIndex(std::max(0, distribution_->findData(static_cast<int>(o.monteCarlo.distribution))));
    for (const DoubleOption& option : kDoubleOptions) field(option.name)->setValue(option.value(o));
    fanSteps_->setValue(o.fanCurve.steps);
    for (int n = 1; n <= analysis::kToleratedResistors; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const std::optional<double>& own = o.tolerances.partTolerancePercent[i];
        ownTolerance(n)->setChecked(own.has_value());
        partTolerance(n)->setValue(own.value_or(o.tolerances.resistorTolerancePercent));
        temperatureCoefficient(n)->setValue(o.tolerances.temperatureCoefficientPpm[i]);
    }
    for (const LimitFunction& f : kLimitFunctions) {
        const auto set = std::ranges::find_if(o.limits, [&](const auto& l) { return l.function == f.name; });
        const analysis::SpecLimits limits = set == o.limits.end() ? analysis::SpecLimits{} : set->limits;
        for (bool upper : {false, true}) {
            const double bound = upper ? limits.upper : limits.lower;
            limitEnabled(f.name, upper)->setChecked(std::isfinite(bound));
            limit(f.name, upper)->setValue(std::isfinite(bound) ? bound : 0);
        }
    }
    showing_ = false;
}

void AnalysisOptionsForm::ShowDesign(int family, int variant) {
    const analysis::VariantCapabilities capabilities = analysis::CapabilitiesOf(family, variant);
    for (const ReadOption& option : kReadOptions)
        spreadForm_->setRowVisible(field(option.name), capabilities.*option.reads);
    thermistorGroup_->setVisible(capabilities.thermistor);
    fanGroup_->setVisible(capabilities.fanCurve);
    for (std::size_t i = 0; i < capabilities.resistors.size(); ++i)
        for (QWidget* w : partRows_[i]) w->setVisible(capabilities.resistors[i]);
    const bool secondBlock = std::any_of(std::begin(partRows_) + kPartRowsPerBlock, std::end(partRows_),
                                         [](QWidget* const(&row)[4]) { return !row[0]->isHidden(); });
    for (QWidget* header : secondHeaders_) header->setVisible(secondBlock);
    const VariantFormulas* formulas = FindFormulas(family, variant);
    const bool twoPoints = formulas && formulas->points.size() == 2;
    const QString unit = formulas ? u' ' + UnitText(formulas->unit) : QString();
    for (const LimitFunction& f : kLimitFunctions) {
        const bool shown = std::string_view(f.name).empty() != twoPoints;
        for (QWidget* w : limitRows_[LimitIndex(f.name)]) w->setVisible(shown);
        for (bool upper : {false, true}) limit(f.name, upper)->setSuffix(unit);
    }
}

}  // namespace zerandi
