/*
 * Builds a three-tab form from the settings table's descriptors and keeps it in step with a
 * DesignSession. The page builders record each generic setting's widgets in fieldsOf_ and formOf_,
 * the resistor widgets in partRows_ and the limit widgets in limitRows_. ShowDesign hides whatever
 * the family and variant cannot use, then fills values through ShowValues. Each widget's change
 * signal goes through Edit, or through EditLimit, which builds a function's SpecLimits first; Edit
 * checks an edited copy and hands it to the session only if the check passes. The flags showing_,
 * writing_ and refused_ keep these two directions from feeding back into each other.
 */
#include "analysis_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "analysis_texts.h"
#include "engine/analysis/analysis_words.h"
#include "engine/formula_table.h"
#include "engine/settings/setting_check.h"
#include "ui/design_session.h"
#include "ui/setting_texts.h"

namespace zerandi {

namespace {

using settings::FormPlace;
using settings::Setting;
using settings::SettingKind;

// The functions limits can be set for, by name; FunctionTitle names them in the window.
constexpr const char* kLimitFunctions[] = {"", "recovery", "shutdown", "hysteresis"};
// Range given to every limit box in place of the descriptor's own, so a limit may be set anywhere
// from −1e7 to 1e7.
constexpr double kLimitReach = 1e7;

// Minimum width of a field in pixels; the resistor grid sets its boxes back to 0 so they fit the
// columns.
constexpr int kFieldWidth = 110;
constexpr int kPartRowsPerBlock = 4;  // resistors in each of the two blocks of rows

// The accessors field(), count() and distribution() find widgets by this same object name, so a
// name passed to them must match what AddField builds here.
QString Name(std::string_view name) { return QStringLiteral("option_") + Utf8(name); }
// A setting's name in the form: its option without the dashes.
std::string_view ShortName(const Setting& s) { return s.option.substr(2); }

QString Text(std::string_view text) { return Utf8(text); }

// A Span's captions are split by "|".
QString Caption(const Setting& s, int part = 0) {
    // A part that is missing falls back to the first one: "low|high" gives "high" for part 1,
    // while a caption without "|" labels both ends of a Span alike.
    const QStringList parts = Text(s.caption).split(u'|');
    return parts.value(part, parts.front());
}

QString ChoiceTitle(const Setting& s, int i) {
    // The distribution takes its titles from analysis::DistributionTitle by index; every other
    // choice uses its descriptor text, so i must lie within choices.
    if (s.key == "analysis.monte_carlo.distribution")
        return Text(analysis::DistributionTitle(static_cast<analysis::Distribution>(i)));
    return Text(s.choices[static_cast<std::size_t>(i)]);
}

// Range, decimals, step and tip come from the descriptor; callers may override the range (limits)
// and the width (resistor grid) afterwards.
QDoubleSpinBox* NumberBox(const Setting& s, const QString& name, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(s.range.minimum, s.range.maximum);
    box->setDecimals(s.decimals);
    box->setSingleStep(s.step);
    box->setMinimumWidth(kFieldWidth);
    box->setToolTip(Text(s.tip));
    return box;
}

// Types of fields whose value is typed: Edit waits for them to be left before
// it puts back a refused value.
bool Typed(QObject* sender) { return qobject_cast<QAbstractSpinBox*>(sender) != nullptr; }

template <class Get>
auto Read(const VariantSettings& s, Get get) {
    return get(const_cast<VariantSettings&>(s));
}

}  // namespace

AnalysisOptionsForm::AnalysisOptionsForm(DesignSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    problem_ = new QLabel(this);
    problem_->setObjectName("OptionProblem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00000;"));
    problem_->hide();
    pages_ = new QTabWidget(this);
    pages_->setObjectName("OptionPages");
    pages_->addTab(BuildSpreadPage(), QStringLiteral("蒙特卡罗与公差"));
    pages_->addTab(BuildPartPage(), QStringLiteral("元件与温度"));
    pages_->addTab(BuildLimitPage(), QStringLiteral("规格限"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    layout->addWidget(problem_);
    // This must come after the pages are built, because findChildren only sees widgets that
    // already exist. After a refused typed value, leaving any spin box refills every control from
    // the session.
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>())
        connect(box, &QAbstractSpinBox::editingFinished, this, [this] {
            if (!refused_) return;
            refused_ = false;
            ShowValues();
        });
    // A new design or variant changes which rows are shown and what they hold; a settings change
    // only needs the values refilled.
    connect(&session_, &DesignSession::variantChanged, this, &AnalysisOptionsForm::ShowDesign);
    connect(&session_, &DesignSession::designReplaced, this, &AnalysisOptionsForm::ShowDesign);
    connect(&session_, &DesignSession::analysisSettingsChanged, this, &AnalysisOptionsForm::ShowValues);
    // Initial fill, since no session signal has arrived yet.
    ShowDesign();
}

// Returns at once while showing_ is set: ShowValues' setValue calls emit change signals, and
// without this guard they would write back the values just read. Otherwise the change is applied
// to a copy of the document's settings and checked against the current family and variant.
void AnalysisOptionsForm::Edit(bool typing, const std::function<void(VariantSettings&)>& change) {
    if (showing_) return;
    VariantSettings edited = session_.Document().settings;
    change(edited);
    if (const auto fault = settings::CheckSettings(session_.Family(), session_.Variant(), edited)) {
        problem_->setText(SettingFaultText(*fault) + QStringLiteral("；未采用。"));
        problem_->show();
        // A number being typed may pass on its way (upper limit 4 … 44 … 440):
        // it stays until the field is left, then the session's value comes back.
        refused_ = true;
        // Check boxes and combo boxes revert at once; a spin box keeps the refused text until
        // editingFinished, which the constructor handles.
        if (!typing) ShowValues();
        return;
    }
    refused_ = false;
    problem_->hide();
    // The controls show the edit already; filling them again would reset a number being typed.
    writing_ = true;
    session_.SetAnalysisSettings(edited.analysis);
    writing_ = false;
    // Emitted only after the session has accepted the edit.
    emit optionsEdited();
}

// The handlers capture s by reference, so each Setting must outlive the form. formOf_ and
// fieldsOf_ let ShowDesign and ShowValues reach these rows later.
void AnalysisOptionsForm::AddField(const Setting& s, QFormLayout* form) {
    formOf_[&s] = form;
    std::vector<QWidget*>& fields = fieldsOf_[&s];
    switch (s.kind) {
    case SettingKind::Number: {
        QDoubleSpinBox* box = NumberBox(s, Name(ShortName(s)), this);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, &s](double x) { Edit(Typed(sender()), [&](VariantSettings& v) { s.access.number(v) = x; }); });
        form->addRow(Caption(s), box);
        fields.push_back(box);
        break;
    }
    case SettingKind::Count:
        // QSpinBox holds only int, so a count whose maximum is above INT_MAX gets a line edit
        // instead.
        if (s.counts.maximum <= static_cast<std::uint64_t>(INT_MAX)) {
            auto* box = new QSpinBox(this);
            box->setObjectName(Name(ShortName(s)));
            box->setRange(static_cast<int>(s.counts.minimum), static_cast<int>(s.counts.maximum));
            box->setSingleStep(static_cast<int>(s.step));
            // Thousands separators appear only for coarse steps of 1000 or more.
            box->setGroupSeparatorShown(s.step >= 1000);
            box->setMinimumWidth(kFieldWidth);
            box->setToolTip(Text(s.tip));
            connect(box, &QSpinBox::valueChanged, this, [this, &s](int n) {
                Edit(Typed(sender()), [&](VariantSettings& v) { s.access.setCount(v, static_cast<std::uint64_t>(n)); });
            });
            form->addRow(Caption(s), box);
            fields.push_back(box);
        } else {
            // Wider than a spin box holds: typed digits, read whole.
            auto* edit = new QLineEdit(this);
            edit->setObjectName(Name(ShortName(s)));
            // Up to 20 digits pass, yet a value such as 99999999999999999999 is above 2^64 − 1;
            // from_chars reports that as out of range and it is refused below.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), edit));
            edit->setMinimumWidth(kFieldWidth);
            edit->setToolTip(Text(s.tip));
            connect(edit, &QLineEdit::editingFinished, this, [this, &s, edit] {
                const std::string digits = edit->text().toStdString();
                std::uint64_t n = 0;
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                // Refused when empty, when out of range, or when from_chars stops before the end
                // of the text.
                if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                    // A fault is built here so the message has the same wording as CheckSettings'
                    // faults; ShowValues then puts the session's number back.
                    settings::SettingFault fault;
                    fault.setting = &s;
                    fault.key = std::string(s.key);
                    fault.value = edit->text().toDouble();
                    problem_->setText(SettingFaultText(fault) + QStringLiteral("；未采用。"));
                    problem_->show();
                    ShowValues();
                    return;
                }
                // editingFinished also fires when focus leaves an unchanged field, so an edit is
                // made only when the number differs from the session's.
                if (n != s.access.count(session_.Document().settings))
                    Edit(Typed(sender()), [&](VariantSettings& v) { s.access.setCount(v, n); });
            });
            // seed_ is set only when the seed setting gets a line edit; otherwise seed() returns
            // null.
            if (s.key == "analysis.monte_carlo.seed") seed_ = edit;
            form->addRow(Caption(s), edit);
            fields.push_back(edit);
        }
        break;
    case SettingKind::Choice: {
        auto* box = new QComboBox(this);
        box->setObjectName(Name(ShortName(s)));
        box->setToolTip(Text(s.tip));
        for (int i = 0; i < static_cast<int>(s.choices.size()); ++i) {
            // The item data holds the choice index, and the handler writes that data rather than
            // the row position.
            box->addItem(ChoiceTitle(s, i), i);
            if (s.key == "analysis.monte_carlo.distribution")
                box->setItemData(i, Text(analysis::DistributionNote(static_cast<analysis::Distribution>(i))),
                                 Qt::ToolTipRole);
        }
        connect(box, &QComboBox::currentIndexChanged, this, [this, &s, box](int) {
            const int i = box->currentData().toInt();
            Edit(Typed(sender()), [&](VariantSettings& v) { s.access.setChoice(v, i); });
        });
        form->addRow(Caption(s), box);
        fields.push_back(box);
        break;
    }
    case SettingKind::Span:
        // End 0 is the low box, which writes access.number; end 1 is the high box, which writes
        // access.high. Their names end in "-low" and "-high".
        for (int end = 0; end < 2; ++end) {
            QDoubleSpinBox* box = NumberBox(s, Name(std::string(ShortName(s)) + (end ? "-high" : "-low")), this);
            connect(box, &QDoubleSpinBox::valueChanged, this, [this, &s, end](double x) {
                Edit(Typed(sender()), [&](VariantSettings& v) { (end ? s.access.high(v) : s.access.number(v)) = x; });
            });
            form->addRow(Caption(s, end), box);
            fields.push_back(box);
        }
        break;
    default: break;  // the parts and the limits have pages of their own
    }
}

// Each place gets its own group, recorded in groups_ so ShowDesign can hide a group that has no
// usable setting.
QWidget* AnalysisOptionsForm::BuildSpreadPage() {
    auto* page = new QWidget(this);
    const std::pair<FormPlace, const char*> places[] = {
        {FormPlace::MonteCarlo, "蒙特卡罗与公差"}, {FormPlace::Thermistor, "热敏电阻"}, {FormPlace::FanCurve, "风扇曲线"}};
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [place, title] : places) {
        auto* group = groups_[place] = new QGroupBox(QString::fromUtf8(title), page);
        auto* form = new QFormLayout(group);
        // The run's own settings first, then the spreads.
        for (bool counts : {true, false})
            for (const Setting& s : settings::Settings())
                if (s.place == place && (s.kind != SettingKind::Number) == counts) AddField(s, form);
        row->addWidget(group);
    }
    row->addStretch(1);
    return page;
}

QWidget* AnalysisOptionsForm::BuildPartPage() {
    auto* page = new QWidget(this);
    // Registered in groups_ like the spread groups, so ShowDesign can hide it.
    auto* temperatureGroup = groups_[FormPlace::Temperature] = new QGroupBox(QStringLiteral("温度"), page);
    auto* temperatureForm = new QFormLayout(temperatureGroup);
    for (const Setting& s : settings::Settings())
        if (s.place == FormPlace::Temperature) AddField(s, temperatureForm);
    temperatureForm->addRow(new QLabel(QStringLiteral("公差在 25 ℃ 时成立，\n温度系数与温漂自 25 ℃ 起作用。"), page));

    // Both lookups are dereferenced below without a check, so both keys must exist in the settings
    // table.
    ownSetting_ = settings::FindSetting("analysis.own_tolerance");
    coefficientSetting_ = settings::FindSetting("analysis.temperature_coefficient");
    auto* partGroup = new QGroupBox(QStringLiteral("电阻"), page);
    auto* grid = new QGridLayout(partGroup);
    // Headers over both blocks of rows; the second shows while R5 … R7 do.
    for (int block = 0; block < 2; ++block) {
        auto* tolerance = new QLabel(Caption(*ownSetting_), partGroup);
        auto* coefficient = new QLabel(Caption(*coefficientSetting_), partGroup);
        // Each block takes five grid columns: label at block*5, check +1, tolerance +2,
        // coefficient +3, and +4 left as a gap. The tolerance header spans the check and tolerance
        // columns.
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
        own->setToolTip(Text(ownSetting_->tip));
        QDoubleSpinBox* tolerance = NumberBox(*ownSetting_, QStringLiteral("option_tol_") + r, partGroup);
        tolerance->setMinimumWidth(0);
        // The box stays disabled until its check box is on, and the connection below keeps it
        // following the check.
        tolerance->setEnabled(false);
        connect(own, &QCheckBox::toggled, tolerance, &QWidget::setEnabled);
        // Turning the check on stores the box's current value as Rn's own tolerance; turning it
        // off stores nullopt, after which ShowValues shows the shared resistor tolerance in the
        // box.
        connect(own, &QCheckBox::toggled, this, [this, n, tolerance](bool on) {
            const double x = tolerance->value();
            Edit(Typed(sender()), [&](VariantSettings& v) { ownSetting_->access.setItem(v, n, on ? std::optional(x) : std::nullopt); });
        });
        // While unchecked, the value stays in the box only and is written on the next check.
        connect(tolerance, &QDoubleSpinBox::valueChanged, this, [this, n, own](double x) {
            if (own->isChecked()) Edit(Typed(sender()), [&](VariantSettings& v) { ownSetting_->access.setItem(v, n, x); });
        });
        QDoubleSpinBox* coefficient = NumberBox(*coefficientSetting_, QStringLiteral("option_tcr_") + r, partGroup);
        coefficient->setMinimumWidth(0);
        connect(coefficient, &QDoubleSpinBox::valueChanged, this, [this, n](double x) {
            Edit(Typed(sender()), [&](VariantSettings& v) {
                // A coefficient of 0 is stored as nullopt, and ShowValues shows a missing
                // coefficient as 0, so the two look the same.
                coefficientSetting_->access.setItem(v, n, x != 0 ? std::optional(x) : std::nullopt);
            });
        });
        // For R6: n − 1 = 5, so row = 5 % 4 + 1 = 2 and column = 5 / 4 * 5 = 5, which is the
        // second block's second row.
        const int row = (n - 1) % kPartRowsPerBlock + 1, column = (n - 1) / kPartRowsPerBlock * 5;
        grid->addWidget(label, row, column);
        grid->addWidget(own, row, column + 1);
        grid->addWidget(tolerance, row, column + 2);
        grid->addWidget(coefficient, row, column + 3);
        // The accessors ownTolerance, partTolerance and temperatureCoefficient index this order.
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
    // Dereferenced without a check, so "analysis.limits" must exist in the settings table.
    const Setting& limits = *settings::FindSetting("analysis.limits");
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // Row f of the grid and index f of limitRows_ both belong to kLimitFunctions[f].
    for (std::size_t f = 0; f < std::size(kLimitFunctions); ++f) {
        const QString name = QString::fromLatin1(kLimitFunctions[f]);
        auto* label = new QLabel(FunctionTitle(kLimitFunctions[f]), page);
        grid->addWidget(label, static_cast<int>(f), 0);
        limitRows_[f][0] = label;
        for (bool upper : {false, true}) {
            auto* on = new QCheckBox(Caption(limits, upper ? 1 : 0), page);
            on->setObjectName(QStringLiteral("option_limit_on_") + (upper ? "upper_" : "lower_") + name);
            QDoubleSpinBox* value =
                NumberBox(limits, QStringLiteral("option_limit_") + (upper ? "upper_" : "lower_") + name, page);
            // Overrides the range NumberBox took from the descriptor.
            value->setRange(-kLimitReach, kLimitReach);
            value->setEnabled(false);
            connect(on, &QCheckBox::toggled, value, &QWidget::setEnabled);
            connect(on, &QCheckBox::toggled, this, [this, f, upper](bool checked) {
                // A side switched on starts where it cannot cross the other.
                QDoubleSpinBox* self = limit(kLimitFunctions[f], upper);
                QDoubleSpinBox* other = limit(kLimitFunctions[f], !upper);
                // For example, turning on an upper side that shows 0 while the lower side is on at
                // 5 first moves the upper value to 5. Setting showing_ makes the setValue call's
                // EditLimit return from Edit at once, so only the EditLimit call below writes.
                if (checked && limitEnabled(kLimitFunctions[f], !upper)->isChecked() &&
                    (upper ? self->value() < other->value() : self->value() > other->value())) {
                    showing_ = true;
                    self->setValue(other->value());
                    showing_ = false;
                }
                // EditLimit reads both sides back from the widgets, including any value just
                // moved.
                EditLimit(f);
            });
            connect(value, &QDoubleSpinBox::valueChanged, this, [this, f] { EditLimit(f); });
            const int column = upper ? 3 : 1;
            grid->addWidget(on, static_cast<int>(f), column);
            grid->addWidget(value, static_cast<int>(f), column + 1);
            // Order within a row: label, lower check, lower value, upper check, upper value;
            // limitEnabled and limit index columns 1–4.
            limitRows_[f][upper ? 3 : 1] = on;
            limitRows_[f][upper ? 4 : 2] = value;
        }
    }
    // The limits' tip sits below the last function row, spanning the five used columns.
    grid->addWidget(new QLabel(Text(limits.tip), page), static_cast<int>(std::size(kLimitFunctions)), 0, 1, 5);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(static_cast<int>(std::size(kLimitFunctions)) + 1, 1);
    return page;
}

// A side whose check is off keeps SpecLimits' default; a side counts as set only when its value is
// finite.
void AnalysisOptionsForm::EditLimit(std::size_t f) {
    const char* function = kLimitFunctions[f];
    analysis::SpecLimits limits;
    if (limitEnabled(function, false)->isChecked()) limits.lower = limit(function, false)->value();
    if (limitEnabled(function, true)->isChecked()) limits.upper = limit(function, true)->value();
    // sender() is whichever check box or value box triggered this call, so typing is treated as in
    // Edit.
    Edit(Typed(sender()), [&](VariantSettings& v) {
        std::vector<analysis::FunctionLimits>& all = v.analysis.limits;
        const auto at = std::ranges::find_if(all, [&](const auto& l) { return l.function == function; });
        const bool set = std::isfinite(limits.lower) || std::isfinite(limits.upper);
        // An entry is added only when some side is set, and an entry with both sides off is erased
        // rather than left empty.
        if (at == all.end()) {
            if (set) all.push_back({function, limits});
        } else if (set) {
            at->limits = limits;
        } else {
            all.erase(at);
        }
    });
}

QSpinBox* AnalysisOptionsForm::samples() const { return count("samples"); }
// Returns null when no combo box carries that object name.
QComboBox* AnalysisOptionsForm::distribution() const { return findChild<QComboBox*>(Name("dist")); }
QDoubleSpinBox* AnalysisOptionsForm::field(const char* name) const { return findChild<QDoubleSpinBox*>(Name(name)); }
QSpinBox* AnalysisOptionsForm::count(const char* name) const { return findChild<QSpinBox*>(Name(name)); }

QCheckBox* AnalysisOptionsForm::ownTolerance(int n) const {
    // n counts from 1, so Rn is row n − 1.
    return static_cast<QCheckBox*>(partRows_[static_cast<std::size_t>(n - 1)][1]);
}
QDoubleSpinBox* AnalysisOptionsForm::partTolerance(int n) const {
    return static_cast<QDoubleSpinBox*>(partRows_[static_cast<std::size_t>(n - 1)][2]);
}
QDoubleSpinBox* AnalysisOptionsForm::temperatureCoefficient(int n) const {
    return static_cast<QDoubleSpinBox*>(partRows_[static_cast<std::size_t>(n - 1)][3]);
}

namespace {

// A name not in kLimitFunctions maps to index 0, the "" row.
std::size_t LimitIndex(std::string_view function) {
    for (std::size_t f = 0; f < std::size(kLimitFunctions); ++f)
        if (kLimitFunctions[f] == function) return f;
    return 0;
}

}  // namespace

QCheckBox* AnalysisOptionsForm::limitEnabled(const char* function, bool upper) const {
    return static_cast<QCheckBox*>(limitRows_[LimitIndex(function)][upper ? 3 : 1]);
}
QDoubleSpinBox* AnalysisOptionsForm::limit(const char* function, bool upper) const {
    return static_cast<QDoubleSpinBox*>(limitRows_[LimitIndex(function)][upper ? 4 : 2]);
}

void AnalysisOptionsForm::ShowValues() {
    // Skipped while Edit is writing: the session's notice would otherwise reset a number the user
    // is still typing. showing_ makes the handlers' Edit calls return while the controls are set.
    if (writing_) return;
    showing_ = true;
    const VariantSettings& v = session_.Document().settings;
    for (const auto& [s, fields] : fieldsOf_) {
        switch (s->kind) {
        case SettingKind::Number: static_cast<QDoubleSpinBox*>(fields[0])->setValue(Read(v, s->access.number)); break;
        case SettingKind::Count:
            if (auto* box = qobject_cast<QSpinBox*>(fields[0]))
                box->setValue(static_cast<int>(std::min<std::uint64_t>(s->access.count(v), INT_MAX)));
            else static_cast<QLineEdit*>(fields[0])->setText(QString::number(s->access.count(v)));
            break;
        case SettingKind::Choice: {
            auto* box = static_cast<QComboBox*>(fields[0]);
            // findData gives −1 for a value not among the items, and std::max then selects the
            // first item.
            box->setCurrentIndex(std::max(0, box->findData(s->access.choice(v))));
            break;
        }
        case SettingKind::Span:
            static_cast<QDoubleSpinBox*>(fields[0])->setValue(Read(v, s->access.number));
            static_cast<QDoubleSpinBox*>(fields[1])->setValue(Read(v, s->access.high));
            break;
        default: break;
        }
    }
    for (int n = 1; n <= analysis::kToleratedResistors; ++n) {
        const std::optional<double> own = ownSetting_->access.item(v, n);
        ownTolerance(n)->setChecked(own.has_value());
        // A resistor without its own tolerance shows the shared resistor tolerance, so checking it
        // starts from that value.
        partTolerance(n)->setValue(own.value_or(v.analysis.tolerances.resistorTolerancePercent));
        temperatureCoefficient(n)->setValue(coefficientSetting_->access.item(v, n).value_or(0));
    }
    for (const char* function : kLimitFunctions) {
        const auto set = std::ranges::find_if(v.analysis.limits, [&](const auto& l) { return l.function == function; });
        const analysis::SpecLimits limits = set == v.analysis.limits.end() ? analysis::SpecLimits{} : set->limits;
        for (bool upper : {false, true}) {
            const double bound = upper ? limits.upper : limits.lower;
            // A side is checked exactly when its bound is finite; otherwise the box shows 0. A
            // function with no entry uses default SpecLimits.
            limitEnabled(function, upper)->setChecked(std::isfinite(bound));
            limit(function, upper)->setValue(std::isfinite(bound) ? bound : 0);
        }
    }
    showing_ = false;
}

void AnalysisOptionsForm::ShowDesign() {
    const int family = session_.Family(), variant = session_.Variant();
    std::map<FormPlace, bool> used;
    for (const auto& [s, fields] : fieldsOf_) {
        // Rows follow settings::Usable for the current family and variant, and a place counts as
        // used if any of its settings is usable.
        const bool usable = settings::Usable(*s, family, variant);
        for (QWidget* w : fields) formOf_[s]->setRowVisible(w, usable);
        used[s->place] = used[s->place] || usable;
    }
    // operator[] yields false for a place none of whose fields were seen, which hides its group.
    for (const auto& [place, group] : groups_) group->setVisible(used[place]);
    for (int n = 1; n <= analysis::kToleratedResistors; ++n)
        for (QWidget* w : partRows_[n - 1]) w->setVisible(settings::Usable(*ownSetting_, family, variant, n));
    const bool secondBlock = std::any_of(std::begin(partRows_) + kPartRowsPerBlock, std::end(partRows_),
                                         [](QWidget* const(&row)[4]) { return !row[0]->isHidden(); });
    for (QWidget* header : secondHeaders_) header->setVisible(secondBlock);
    const std::vector<std::string> points = settings::LimitKeys(family, variant);
    const VariantFormulas* formulas = FindFormulas(family, variant);
    const QString unit = formulas ? u' ' + UnitText(formulas->unit) : QString();
    for (const char* function : kLimitFunctions) {
        // A function's limit row shows only when its LimitKey is among the variant's LimitKeys.
        const bool shown = std::ranges::find(points, settings::LimitKey(function)) != points.end();
        for (QWidget* w : limitRows_[LimitIndex(function)]) w->setVisible(shown);
        // The unit gets a leading space; with no formulas for the variant, the suffix is empty.
        for (bool upper : {false, true}) limit(function, upper)->setSuffix(unit);
    }
    // Any refusal message belonged to the previous design, so it is cleared.
    problem_->hide();
    ShowValues();
}

}  // namespace zerandi
