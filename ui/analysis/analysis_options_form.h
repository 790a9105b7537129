#pragma once

#include <array>

#include <QWidget>

#include "engine/analysis/design_analysis.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTabWidget;

namespace zerandi {

// The settings of an analysis run, on three pages: samples, seed,
// distribution, spreads, and the thermistor and fan-curve settings of the
// families that use them; each resistor's own tolerance and temperature
// coefficient, the operating temperature and the reference's drift; the
// lower and upper limits of each point and of the hysteresis.
class AnalysisOptionsForm : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisOptionsForm(QWidget* parent = nullptr);

    analysis::AnalysisOptions options() const;
    // Shows the settings in the controls; optionsEdited stays quiet meanwhile.
    void SetOptions(const analysis::AnalysisOptions& options);
    // Shows the thermistor and fan-curve groups, and the VBE and VD1 spreads,
    // only for the variants that read them.
    void ShowDesign(int family, int variant);

    QSpinBox* samples() const { return samples_; }
    QSpinBox* seed() const { return seed_; }
    QComboBox* distribution() const { return distribution_; }
    QDoubleSpinBox* field(const char* name) const;  // by the names of the option table
    QTabWidget* pages() const { return pages_; }

    // Resistor Rn (1 … 7): whether it has a tolerance of its own, that
    // tolerance, its temperature coefficient.
    QCheckBox* ownTolerance(int n) const;
    QDoubleSpinBox* partTolerance(int n) const;
    QDoubleSpinBox* temperatureCoefficient(int n) const;
    // Limits of a function ("", "recovery", "shutdown", "hysteresis").
    QCheckBox* limitEnabled(const char* function, bool upper) const;
    QDoubleSpinBox* limit(const char* function, bool upper) const;

signals:
    // The user changed a setting.
    void optionsEdited();

private:
    QWidget* BuildSpreadPage();
    void ReportEdits();
    QWidget* BuildPartPage();
    QWidget* BuildLimitPage();

    QSpinBox* samples_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QSpinBox* fanSteps_ = nullptr;
    QComboBox* distribution_ = nullptr;
    QFormLayout* spreadForm_ = nullptr;
    QGroupBox* thermistorGroup_ = nullptr;
    QGroupBox* fanGroup_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* partRows_[analysis::kToleratedResistors][4] = {};  // label, check, tolerance, coefficient
    std::array<QWidget*, 2> secondHeaders_ = {};                // over R5 … R7
    QWidget* limitRows_[4][5] = {};                             // label, lower check, lower, upper check, upper
    bool showing_ = false;                                      // while SetOptions fills the controls
};

}  // namespace zerandi
