#pragma once

#include <array>
#include <functional>
#include <map>

#include <QWidget>

#include "engine/settings/setting_table.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace zerandi {

class DesignSession;

// The analysis settings of the session's design, made from the settings'
// descriptors on three pages: Monte Carlo, spreads, thermistor and fan
// curve; each resistor's own tolerance and temperature coefficient, the
// operating temperature and the reference's drift; the limits of each point
// and of the hysteresis. A view of the session: it shows what the session
// holds and writes each edit through it, after the check every entry point
// makes; an edit that check refuses is undone and its reason shown. Only the
// settings the variant can use are offered.
class AnalysisOptionsForm : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisOptionsForm(DesignSession& session, QWidget* parent = nullptr);

    QSpinBox* samples() const;
    // The whole range of seeds, 0 to 2^64 − 1, as typed digits.
    QLineEdit* seed() const { return seed_; }
    QComboBox* distribution() const;
    // A number by its option's name without the dashes ("rtol", "vbe-spread");
    // the two ends of the operating temperature are "temp-low" and "temp-high".
    QDoubleSpinBox* field(const char* name) const;
    QSpinBox* count(const char* name) const;  // "samples", "fan-steps"
    QTabWidget* pages() const { return pages_; }
    // Why the last edit was refused; hidden while none was.
    QLabel* problem() const { return problem_; }

    // Resistor Rn (1 … 7): whether it has a tolerance of its own, that
    // tolerance, its temperature coefficient.
    QCheckBox* ownTolerance(int n) const;
    QDoubleSpinBox* partTolerance(int n) const;
    QDoubleSpinBox* temperatureCoefficient(int n) const;
    // Limits of a function ("", "recovery", "shutdown", "hysteresis").
    QCheckBox* limitEnabled(const char* function, bool upper) const;
    QDoubleSpinBox* limit(const char* function, bool upper) const;

signals:
    // The user changed a setting, and the session took it.
    void optionsEdited();

private:
    QWidget* BuildSpreadPage();
    QWidget* BuildPartPage();
    QWidget* BuildLimitPage();
    // The field of a setting in `form`, shown and edited through the session.
    void AddField(const settings::Setting& setting, QFormLayout* form);
    // Shows the variant's settings and which of them it uses.
    void ShowDesign();
    void ShowValues();
    // Applies the change to a copy of the session's settings and gives it
    // to the session when the check passes.
    void Edit(bool typing, const std::function<void(VariantSettings&)>& change);
    void EditLimit(std::size_t function);

    DesignSession& session_;
    QLineEdit* seed_ = nullptr;
    QLabel* problem_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::map<const settings::Setting*, QFormLayout*> formOf_;  // where a setting's rows are
    std::map<const settings::Setting*, std::vector<QWidget*>> fieldsOf_;
    std::map<settings::FormPlace, QGroupBox*> groups_;
    const settings::Setting* ownSetting_ = nullptr;
    const settings::Setting* coefficientSetting_ = nullptr;
    QWidget* partRows_[analysis::kToleratedResistors][4] = {};  // label, check, tolerance, coefficient
    std::array<QWidget*, 2> secondHeaders_ = {};                // over R5 … R7
    QWidget* limitRows_[4][5] = {};                             // label, lower check, lower, upper check, upper
    bool showing_ = false;  // while the controls are filled from the session
    bool writing_ = false;  // while an edit goes to the session
    bool refused_ = false;  // the last edit was refused: a field left shows the session's value again
};

}  // namespace zerandi
